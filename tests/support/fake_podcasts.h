// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The podcast directory and the shows' feeds on one local server: iTunes search, charts and
// lookups, RSS feeds, artwork, and SubRip transcripts whose lines are the German sentences of
// FakeLibrary (so a word list of FakeLibrary levels them).
//
// `searches` lists the shows a term finds and `charts` a country's chart, both by show id; a
// show's feed lists its `episodes`, newest first as most feeds do. It starts with German shows
// for three learner terms (two of them found twice), German, French and Dutch charts and two
// French learner shows; show 101 has episodes with transcripts of 12 and 5 lines, a trailer and
// an hour-long one with 14 lines.

#include "support/fake_server.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class FakePodcasts {
public:
    // Points the app's directory here: make it before the first request.
    FakePodcasts();

    struct Episode {
        QString title;
        QString duration;
        int cues = 0; // lines of its SubRip transcript; 0: none
    };
    struct Show {
        QString name;
        QString artist;
        bool artwork = true;
        QList<Episode> episodes; // oldest first; the feed lists them newest first
    };

    QString feedUrl(const QString& id) const;
    QString artworkUrl(const QString& id) const;
    // Episode `n` (0 the oldest) of a show.
    QString audioUrl(const QString& id, int n) const;
    QString transcriptUrl(const QString& id, int n) const;

    FakeServer server;
    QHash<QString, Show> shows;           // by id (the directory's collectionId)
    QHash<QString, QStringList> searches; // term to show ids
    QHash<QString, QStringList> charts;   // country to show ids
    // While set, the charts answer with this status.
    int chartStatus = 200;
    // How long transcripts take to arrive.
    int transcriptDelayMs = 0;

private:
    nlohmann::ordered_json record(const QString& id) const;
    FakeServer::Response feed(const QString& id) const;
    FakeServer::Response transcript(const QString& id, int n) const;
};
