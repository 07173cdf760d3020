// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Audiobooks and audio files from the learner's TorBox, in the player. TorBox's download links
// expire and grant the download to whoever holds them, so one is asked for each time a file
// opens and is never kept: the player remembers the file by its key (torboxKey), and Continue
// listening asks for a new link from that key.

#include "services/records.h"
#include "services/torbox.h"
#include "ui/player/player_args.h"

#include <QCoroTask>

#include <optional>

// The player's arguments for one audio file, with a link asked for now. Raises the client's
// failures.
QCoro::Task<PlayerArgs> torboxAudio(QString apiKey, TbItem item, TbFile file, QString title,
                                    QString label, Lang lang,
                                    std::optional<qint64> startAt = std::nullopt);

// A history entry of a TorBox file (kept under its key).
bool isTorboxEntry(const WatchEntry& entry);
// That file again, a few seconds before where it stopped, or from the start once it was nearly
// done. Raises the client's failures, and TorBoxError for an entry of another kind.
QCoro::Task<PlayerArgs> resumeTorboxAudio(QString apiKey, WatchEntry entry, Lang lang);
