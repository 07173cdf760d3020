// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The podcast directory (iTunes search and top charts) and the episodes of a show's RSS feed.

#include "services/json_read.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct Podcast {
    QString name;
    QString artist;
    std::optional<QString> artwork;
    QString feedUrl; // also how the application tells shows apart

    // One record of a directory reply; missing keys give empty texts (never fails).
    static Podcast fromItunes(const Json& record);
    bool operator==(const Podcast&) const = default;
};

struct PodEpisode {
    int number = 0; // 0: none
    QString title;
    std::optional<QString> pubDate; // as the feed writes it
    QString url;                    // the audio file, never empty
    std::optional<QString> duration;
    std::optional<QString> transcriptUrl;
    std::optional<QString> transcriptType;

    // The chosen transcript has timings (SubRip, WebVTT or JSON), so it can be shown in sync.
    bool timedTranscript() const;
    bool operator==(const PodEpisode&) const = default;
};

// The chart of a country ("de", "br", ...): two requests, whatever its length.
QCoro::Task<QList<Podcast>> topPodcasts(QString country);
QCoro::Task<QList<Podcast>> searchPodcasts(QString term);
// The readers of the directory's answers, as the calls above use them (never failing): a
// chart's show numbers in its order, and the shows of a search that have a feed.
QStringList _chartIds(const Json& chart);
QList<Podcast> _readSearch(const Json& reply);
// The feed's episodes, oldest first where its dates allow. The parse runs off the event loop,
// since a long-running show's feed can be tens of megabytes. A body that is not well-formed XML
// fails with XmlFail.
QCoro::Task<QList<PodEpisode>> fetchEpisodes(QString feedUrl);

// The feed text to episodes, ordered and numbered as fetchEpisodes gives them (XmlFail when the
// text is not well-formed XML). No entity is ever loaded from outside the text.
QList<PodEpisode> parseFeed(const QString& text);
// A feed's date (RFC 822 style, or ISO 8601) in UTC, or none.
std::optional<QDateTime> parseFeedDate(const std::optional<QString>& text);
