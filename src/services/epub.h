// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The paragraphs of a downloaded book file: an EPUB (read from memory, never unpacked to disk)
// or a plain .txt. A paragraph list holds non-empty texts without line breaks, white space
// collapsed to single spaces.

#include "services/failure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// A book file that cannot be read at all: not a ZIP archive (and not named .txt), a text book
// over maxTextBookBytes, or one that unpacks to more than the limits allow.
class BookFileFail : public Failure {
public:
    using Failure::Failure;
};

// How much an EPUB may unpack to: a member, and the whole book (every read counts). Past them
// the book fails with BookFileFail rather than exhausting memory.
struct ZipLimits {
    qint64 member = qint64(64) << 20;
    qint64 book = qint64(256) << 20;
};

// Real plain-text books stay far below this; a larger one is refused rather than read.
inline constexpr qint64 maxTextBookBytes = qint64(64) << 20;

// A name ending in ".txt" (any case): the book is plain text in any common encoding.
bool isTextBook(const QString& fileName);

// A text book, or else an EPUB. Missing container, package document or spine fall back to every
// (X)HTML member in name order; missing chapters are skipped.
QStringList bookParagraphs(const QByteArray& bytes, const QString& fileName, ZipLimits limits = {});

// Plain text to paragraphs: split at blank lines, the lines of each joined with one space.
QStringList textParagraphs(QString text);

namespace epub {
// The paragraphs of one XHTML document (tags dropped, entities and character references read).
QStringList _htmlParagraphs(QString html);
// base + href with "." and ".." resolved and empty parts dropped.
QString _join(const QString& base, const QString& href);
// The named entities read, in the order they are replaced.
const QList<std::pair<QString, QString>>& _entities();
} // namespace epub
