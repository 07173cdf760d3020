// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text work of the reader: which paragraphs level a book, how an overlong paragraph is cut
// for display, and the sentence a tapped word stands in.

#include <QString>
#include <QStringList>

// The paragraphs that level a book: from the 21st on when it has more than 60 (front matter
// says little about the text), at most 400 of them.
QStringList levelSample(const QStringList& paragraphs);

// Paragraphs of at most a few hundred words: longer ones (a text file without blank lines is
// one paragraph) are cut at sentence ends into pieces of about splitWords words, and at a space
// where no sentence ends for maxWords words. Short paragraphs stay as they are.
inline constexpr int splitWords = 300;
inline constexpr int maxWords = 400;
QStringList displayParagraphs(const QStringList& paragraphs);

// The first sentence of the paragraph that holds the word as it was seen, else the whole
// paragraph; trimmed.
QString sentenceAround(const QString& paragraph, const QString& seen);
