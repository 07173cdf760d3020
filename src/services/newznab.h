// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Usenet search through the learner's Newznab indexers.

#include "services/books.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>

// A Newznab indexer of a profile: its display name, base address and the learner's key, and an
// id that stays when the indexer is renamed and tells it from others of the same name (its key
// is kept in the keyring under it).
struct Indexer {
    QString name;
    QString url;
    QString key;
    QString id;
    bool operator==(const Indexer&) const = default;

    // The API address: the base trimmed, without a trailing "/", ending in "/api".
    QString apiUrl() const;
};

// The built-in indexers a new profile starts with, each without a key.
QList<Indexer> indexerPresets();

// One search hit. `link` carries the indexer's key (the NZB cannot be fetched without it), so a
// hit is only ever handed to TorBox: it is never logged, stored, synced or exported.
struct NzbResult {
    QString title;
    QString link;
    qint64 size = 0; // bytes, 0 when unknown
    QString indexer;

    // "EPUB", "AZW3", "MOBI", "PDF", "M4B", "MP3" or "FLAC" from the title, else empty.
    QString format() const;
};

// The hits of one indexer in its order. Fails as the text fetch does, and with XmlFail when
// the reply is not well-formed XML.
QCoro::Task<QList<NzbResult>>
searchIndexer(Indexer indexer, QString query, BookKind kind,
              std::chrono::milliseconds timeout = std::chrono::seconds(30));
// Every indexer with a key at once, merged in the profile's order without repeated titles.
// A failing indexer contributes nothing; this never fails.
QCoro::Task<QList<NzbResult>>
searchAllIndexers(QList<Indexer> indexers, QString query, BookKind kind,
                  std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The hits of one indexer's reply, as searchIndexer reads them (XmlFail when the reply is not
// well-formed XML).
QList<NzbResult> _readResults(const QString& xml, const Indexer& indexer);

// "512 B", "1.5 KB", "15 MB"; empty below 1 byte.
QString fmtSize(qint64 bytes);
