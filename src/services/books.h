// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Public-domain books of Project Gutenberg: its OPDS search and its plain texts.

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

struct Book {
    QString id; // Gutenberg's book number, digits only
    QString title;
    QString content;
    bool operator==(const Book&) const = default;
};

enum class BookKind { ebook, audiobook };

// The books of a language (its `bookCode`) for a search, most downloaded first; an empty query
// lists the language's most downloaded books. A reply that is not XML fails with XmlFail.
QCoro::Task<QList<Book>> listBooks(QString langCode, QString query);
// The paragraphs of a book, without Gutenberg's header and licence.
QCoro::Task<QStringList> fetchBookText(QString id);

// The search text sent for a language and query ("l.de" for German without a query), encoded
// for the query string.
QString bookSearchQuery(const QString& langCode, const QString& query);
// The entries of an OPDS search reply (XmlFail when it is not well-formed XML).
QList<Book> parseOpds(const QString& xml);
// A Gutenberg plain text to paragraphs: the licence frame cut, italics marks dropped.
QStringList gutenbergParagraphs(QString text);
