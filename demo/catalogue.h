// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A made-up catalogue on 127.0.0.1 standing in for the services of the Watch tab, so the app can
// be tried and timed without them: the catalogue and subtitles add-ons, TMDB, the word lists,
// painted posters, a stream add-on whose streams are the demo's films (demo_films.h) and a podcast
// directory (demo_podcasts.h), each under a path of its own on one local HTTP server. Besides its
// own titles it answers every curated pick by name, so those rows fill too. Posters are painted: it
// needs a QGuiApplication.

#include "demo_texts.h"
#include "support/fake_server.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>

class DemoCatalogue {
public:
    // `films`: the folder of the demo's films; without it the stream add-on offers none.
    explicit DemoCatalogue(QString films = {});
    DemoCatalogue(const DemoCatalogue&) = delete;
    DemoCatalogue& operator=(const DemoCatalogue&) = delete;

    // MIRSA_<NAME>_BASE=<address> for each service it stands in for.
    QStringList env() const;
    // The stream add-on's manifest link, as a learner would paste it into their profile.
    QString addonLink() const;
    // Posters sent so far.
    int postersServed() const { return _posters; }

private:
    struct Title {
        QString id; // catalogue id, tt…
        int tmdbId = 0;
        QString type; // "series" or "movie"
        QString name;
        QDate released;
        QList<int> genres; // TMDB genre numbers
        double popularity = 0;
        double vote = 0;
        QString overview;
        bool shelved = false; // on the TMDB shelves; the curated picks are found by name only
    };
    using Request = FakeServer::Request;
    using Response = FakeServer::Response;
    using Json = nlohmann::ordered_json;

    void makeTitles();
    const Title* byId(const QString& id) const;
    const Title* byTmdb(const QString& number, const QString& type) const;
    QString posterUrl(const Title& t) const;
    Json catalogueEntry(const Title& t, bool withEpisodes) const;
    Json tmdbEntry(const Title& t, const QString& lang) const;

    Response search(const Request& r) const;
    Response meta(const Request& r) const;
    Response subtitleList(const Request& r) const;
    Response subtitleFile(const Request& r) const;
    Response discover(const Request& r, const QString& type) const;
    Response tmdbTitle(const Request& r, const QString& type) const;
    Response find(const Request& r) const;
    Response poster(const Request& r);
    static Response library(const Request& r);
    Response streams(const Request& r) const;
    Response film(const Request& r);

    FakeServer _server;
    QList<Title> _titles;
    QHash<QString, qsizetype> _byId;
    QHash<int, qsizetype> _byTmdb;
    QList<demo::SubtitleFile> _realSubs;
    int _posters = 0;
    QString _films;
    QHash<QString, QByteArray> _filmBytes; // read once, on the first request
};
