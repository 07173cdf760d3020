// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opening a podcast episode: its transcript fetched, parsed and levelled when the feed names a
// timed one, then the player in audio mode from where the learner left off. The podcast screen
// and the Continue listening shelf open episodes through it.

#include "services/records.h"
#include "ui/player/player_args.h"

#include <QCoroTask>
#include <QQmlEngine>

#include <optional>

// The key an episode's level is stored under: "pod_" and a hash of its audio address that is the
// same in every run (64-bit FNV-1a of the UTF-8 bytes, in decimal).
QString podcastScoreKey(const QString& audioUrl);
// Where an episode starts, in ms: 5 s before where it was left, or the beginning when it was
// heard (nearly) to its end or never.
qint64 podcastStart(const std::optional<WatchEntry>& entry);

class EpisodeOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The audio address of the episode being made ready, or empty: one at a time.
    Q_PROPERTY(QString openingUrl READ openingUrl NOTIFY openingChanged)

public:
    using QObject::QObject;

    QString openingUrl() const { return _openingUrl; }

    // `transcriptUrl` is empty unless the episode has a timed transcript; `image` may be empty.
    // Ignored while another episode is being made ready.
    Q_INVOKABLE void open(const QString& image, const QString& episodeTitle, const QString& langId,
                          const QString& podcastName, const QString& transcriptUrl,
                          const QString& audioUrl);

Q_SIGNALS:
    void openingChanged();
    // The player should open with these.
    void playerReady(const PlayerArgs& args);

private:
    QCoro::Task<void> prepare(PlayerArgs args);

    QString _openingUrl;
};
