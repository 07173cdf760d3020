// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TMDB: shelves of titles made in a language, and episode texts of a series. Titles come back
// as catalogue records under their IMDb identifiers; those without one are left out.

#include "data/languages.h"
#include "services/meta.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct Shelf {
    QString key;   // e.g. tv_pop
    QString title; // shown above the row
    QString type;  // "series" or "movie"
    QString sortBy;
    std::optional<QString> withGenres; // TMDB genre numbers joined by "|", any of them
};

// One episode of a season, in the language asked for.
struct SeasonEpisode {
    QString name;
    QString overview;
    std::optional<QString> still; // image URL
};

// Episode number → TMDB's texts for it.
using SeasonInfo = QMap<int, SeasonEpisode>;

class Tmdb {
public:
    // Up to 40 characters an API key, longer a read-access token.
    explicit Tmdb(QString apiKey)
        : apiKey(std::move(apiKey))
    {}

    // Page n (from 1) of a shelf, in TMDB's order.
    QCoro::Task<QList<Meta>> page(Shelf shelf, Lang lang, int n);
    // The IMDb identifier of a TMDB title, or none; never fails.
    QCoro::Task<std::optional<QString>> _imdbId(bool isSeries, QString tmdbId);
    // Episode number → texts; empty when TMDB does not know the series.
    QCoro::Task<SeasonInfo> season(QString imdbId, int seasonNumber, Lang lang);

    QString apiKey;

private:
    struct Param {
        QString key;
        QString value;
    };
    QCoro::Task<Json> _get(QString path, QList<Param> query = {}) const;
};

// The readers of TMDB's answers, as the calls above use them (FormatError for an answer not in
// its form): a discover page's titles under their TMDB numbers, still without their IMDb
// identifiers, in TMDB's order; and a season's episodes by number.
QList<std::pair<QString, Meta>> _readPage(const Json& answer, const QString& type);
SeasonInfo _readSeason(const Json& answer);

// A season's texts in `lang`, each episode's empty ones filled from English; asked once per
// series, season and language for the run (callers at the same time share one request). Never
// fails: empty when TMDB does not answer, and a season that failed stays so until the next run.
QCoro::Task<SeasonInfo> seasonTexts(Tmdb tmdb, QString imdbId, int seasonNumber, Lang lang);
