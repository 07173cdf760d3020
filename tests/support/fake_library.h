// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The services behind the Read tab on one local server: Gutenberg (its OPDS search, texts and
// covers), one Newznab indexer, TorBox and the word lists, each under its own path.
//
// Gutenberg lists `books` for any search and serves book N as `paragraphs[N]` paragraphs of
// German sentences. The indexer finds `hits` for any search. TorBox accepts any NZB link and
// reports the download as `items[id]`; requestdl gives a new link to /files/<file id> each time
// (`linksGiven` counts them), served from `files`.
// Word lists (of the same German words for every language) are served while `freqUp` is set.

#include "support/fake_server.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class FakeLibrary {
public:
    // Points the app's endpoints here: make it before the first request.
    FakeLibrary();

    struct Hit {
        QString title;
        QString link;
        qint64 size = 0;
    };
    struct File {
        qint64 id = 0;
        QString name;
        qint64 size = 0;
    };
    struct Item {
        qint64 id = 0;
        bool usenet = true;
        QString name;
        QString state = QStringLiteral("downloading");
        double progress = 0;
        bool finished = false;
        QList<File> files;
    };

    // A paragraph of German sentences, the same for the same index.
    static QString paragraph(int index);

    FakeServer server;
    QList<std::pair<QString, QString>> books; // id, title
    QHash<QString, int> paragraphs;           // id to paragraph count
    QList<Hit> hits;
    QHash<qint64, Item> items;
    qint64 nextId = 100; // the id a new usenet download gets
    QHash<qint64, QByteArray> files;
    int linksGiven = 0;
    // While set, every TorBox call fails with this detail.
    QString torboxDown;
    bool freqUp = true;

private:
    FakeServer::Response opds() const;
    FakeServer::Response text(const FakeServer::Request& request) const;
    FakeServer::Response newznab() const;
    FakeServer::Response torbox(const FakeServer::Request& request);
};
