// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the player page is given: the media to open and what it belongs to. Videos of the
// catalogue come with their title, episode and stream; podcast episodes and audio files with
// artwork, a transcript or the key they are levelled under.

#include "data/languages.h"
#include "services/meta.h"
#include "services/stremio.h"
#include "services/subs.h"

#include <QQmlEngine>

#include <optional>

struct PlayerArgs {
    Q_GADGET
    QML_VALUE_TYPE(playerArgs)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(bool audio MEMBER audio)
    Q_PROPERTY(Lang lang MEMBER lang)
    // The artwork's address; "" for none.
    Q_PROPERTY(QString image READ imageUrl)
    // −1 when none: the beginning, unless the session decides otherwise.
    Q_PROPERTY(qint64 startAt READ startAtMs)

public:
    QString title;
    QString label; // an episode label, a film's name, a podcast episode's title, a file's name
    // The media's web address; for a file in the learner's TorBox its key (torboxKey), since its
    // links expire: the session asks for one as it opens.
    QString url;
    Lang lang;
    std::optional<QString> type; // "movie" or "series" for catalogue videos
    std::optional<QString> videoId;
    std::optional<StreamItem> stream;
    bool audio = false;
    std::optional<QString> image;
    std::optional<QList<Cue>> cues;
    std::optional<QString> scoreKey;
    std::optional<Meta> meta;
    std::optional<qint64> startAt; // ms
    std::optional<QString> transcriptUrl;

    qint64 startAtMs() const { return startAt.value_or(-1); }
    QString imageUrl() const { return image.value_or(QString()); }
    // The title, then the label unless it only repeats it (a film's label is its name).
    QString heading() const;
};
