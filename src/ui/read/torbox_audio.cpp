// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/read/torbox_audio.h"

#include <algorithm>

// Builds the player's arguments for a TorBox audio file, with the file's key as history key;
// resumeTorboxAudio() parses that key back into item and file and takes the same path to a new
// link.
QCoro::Task<PlayerArgs> torboxAudio(QString apiKey, TbItem item, TbFile file, QString title,
                                    QString label, Lang lang, std::optional<qint64> startAt)
{
    PlayerArgs args;
    args.url = co_await TorBox(apiKey).link(item, file);
    args.title = std::move(title);
    args.label = std::move(label);
    args.lang = std::move(lang);
    args.audio = true;
    args.startAt = startAt;
    args.historyKey = torboxKey(item, file);
    co_return args;
}

bool isTorboxEntry(const WatchEntry& entry)
{
    return fromTorboxKey(entry.k).has_value();
}

QCoro::Task<PlayerArgs> resumeTorboxAudio(QString apiKey, WatchEntry entry, Lang lang)
{
    const auto parts = fromTorboxKey(entry.k);
    if (!parts) throw TorBoxError(QStringLiteral("This isn’t a file in your TorBox"));
    // Steps back 5000 from the stored position but not below 0: 65000 gives 60000, 3000 gives 0.
    const std::optional<qint64> startAt =
        entry.nearlyDone() ? std::nullopt : std::optional(std::max<qint64>(0, entry.p - 5000));
    co_return co_await torboxAudio(std::move(apiKey), parts->first, parts->second, entry.t, entry.s,
                                   std::move(lang), startAt);
}
