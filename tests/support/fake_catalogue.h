// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The services behind the Watch tab on one local server: the catalogue, the subtitles add-on,
// TMDB and its images.
//
// The catalogue finds one title of exactly the name searched for; a search starting "many"
// finds 15 of each kind, one starting "none" nothing. TMDB serves `perPage` titles a page, the
// first of them the same on every page of a shelf; the key decides the rest: "refused" gets
// 401, "broken" 500, "empty" empty pages, "pages-N" N pages and then empty ones, "fail-N" a 500
// at page N, any other key pages without end. The subtitles add-on knows no title.

#include "support/fake_server.h"

#include <QList>
#include <QSet>
#include <QString>

class FakeCatalogue {
public:
    // Points the app's endpoints here: make it before the first request. With `posters`,
    // every title has a poster image drawn on request.
    explicit FakeCatalogue(bool posters = false);

    // The catalogue id of a title, the same for the whole run.
    static QString idOf(const QString& type, const QString& name);
    // The TMDB shelf pages asked for with a key, in the order asked.
    QList<int> pagesAsked(const QString& key) const;

    FakeServer server;
    int perPage = 3;
    // Searches for these names are answered after slowMs.
    QSet<QString> slow;
    int slowMs = 1500;
    // While set, every catalogue search fails with a 500.
    bool catalogueDown = false;
    int subsDelayMs = 0;

private:
    FakeServer::Response search(const FakeServer::Request& request) const;
    FakeServer::Response discover(const FakeServer::Request& request) const;
    QString posterOf(const QString& id) const;

    bool _posters;
};
