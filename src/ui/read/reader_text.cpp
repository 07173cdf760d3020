// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/read/reader_text.h"

#include <QRegularExpression>

namespace {

// White space after a sentence end: ".", "!", "?", "…" or the Arabic question mark. \s written
// out, since the engine's own is ASCII only and books use no-break spaces.
const QRegularExpression& sentenceBreak()
{
    static const QRegularExpression re(
        QStringLiteral("(?<=[.!?…؟])[\\s\\x{00A0}\\x{2028}\\x{2029}]+"));
    return re;
}

int wordCount(QStringView text)
{
    return int(text.count(QLatin1Char(' '))) + (text.isEmpty() ? 0 : 1);
}

// Appends `text` (words separated by single spaces) in pieces of at most maxWords words.
void appendCut(QStringList& out, const QString& text)
{
    qsizetype from = 0;
    int words = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(' ') || ++words < maxWords) continue;
        out.append(text.mid(from, i - from));
        from = i + 1;
        words = 0;
    }
    if (from < text.size()) out.append(text.mid(from));
}

void split(QStringList& out, const QString& paragraph)
{
    QString piece;
    int words = 0;
    auto flush = [&] {
        if (!piece.isEmpty()) appendCut(out, piece);
        piece.clear();
        words = 0;
    };
    for (const QString& sentence : paragraph.split(sentenceBreak(), Qt::SkipEmptyParts)) {
        if (!piece.isEmpty()) piece += QLatin1Char(' ');
        piece += sentence;
        words += wordCount(sentence);
        if (words >= splitWords) flush();
    }
    flush();
}

} // namespace

QStringList levelSample(const QStringList& paragraphs)
{
    const qsizetype from = paragraphs.size() > 60 ? 20 : 0;
    return paragraphs.mid(from, 400);
}

QStringList displayParagraphs(const QStringList& paragraphs)
{
    QStringList out;
    out.reserve(paragraphs.size());
    for (const QString& p : paragraphs) {
        if (wordCount(p) <= maxWords)
            out.append(p);
        else
            split(out, p);
    }
    return out;
}

QString sentenceAround(const QString& paragraph, const QString& seen)
{
    for (const QString& sentence : paragraph.split(sentenceBreak()))
        if (sentence.contains(seen)) return sentence.trimmed();
    return paragraph.trimmed();
}
