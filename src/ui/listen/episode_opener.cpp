// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listen/episode_opener.h"

#include "services/net.h"
#include "services/store.h"
#include "services/torbox.h"

#include <QPointer>

QString podcastScoreKey(const QString& audioUrl)
{
    // Qt's own hash is seeded afresh in every process; stored levels need the same key each run.
    quint64 hash = 14695981039346656037ull;
    for (const char c : audioUrl.toUtf8()) {
        hash ^= quint8(c);
        hash *= 1099511628211ull;
    }
    return QStringLiteral("pod_") + QString::number(hash);
}

qint64 podcastStart(const std::optional<WatchEntry>& entry)
{
    if (!entry || entry->nearlyDone()) return 0;
    return std::max<qint64>(0, entry->p - 5000);
}

void EpisodeOpener::open(const QString& image, const QString& episodeTitle, const QString& langId,
                         const QString& podcastName, const QString& transcriptUrl,
                         const QString& audioUrl)
{
    if (!_openingUrl.isEmpty() || audioUrl.isEmpty()) return;
    PlayerArgs args;
    args.title = podcastName;
    args.label = episodeTitle;
    args.url = audioUrl;
    args.lang = langById(langId);
    args.audio = true;
    if (!image.isEmpty()) args.image = image;
    if (!transcriptUrl.isEmpty()) args.transcriptUrl = transcriptUrl;
    // A TorBox file's address is its key, turned into a link only as it plays: it has no
    // transcript, and the subtitle maker could not reach it by the key.
    if (!fromTorboxKey(audioUrl)) args.scoreKey = podcastScoreKey(audioUrl);
    _openingUrl = audioUrl;
    Q_EMIT openingChanged();
    prepare(std::move(args));
}

QCoro::Task<void> EpisodeOpener::prepare(PlayerArgs args)
{
    const QPointer<EpisodeOpener> alive(this);
    QList<Cue> cues;
    // Any failure leaves the episode with the cues read so far, or as plain audio (the HTTP
    // helpers fetch web addresses only).
    if (args.transcriptUrl) {
        try {
            cues = parseSubtitles(co_await net::getText(*args.transcriptUrl, net::cap::subtitles));
            if (!alive) co_return;
            if (!cues.isEmpty() && args.scoreKey && !app().scoreOf(*args.scoreKey, args.lang.id)) {
                const auto score =
                    co_await app().scoreCues(cues, args.lang, QStringLiteral("podcast transcript"));
                if (!alive) co_return;
                if (score) co_await app().storeScore(args.lang.id, *args.scoreKey, score);
            }
        } catch (const std::exception& e) {
            app().logLine(QStringLiteral("Podcast transcript: ") + QString::fromUtf8(e.what()));
        }
    }
    if (!alive) co_return;
    if (!cues.isEmpty()) args.cues = cues;
    args.startAt = podcastStart(app().watchEntry(args.url, args.lang.id));
    _openingUrl.clear();
    Q_EMIT openingChanged();
    Q_EMIT playerReady(args);
}
