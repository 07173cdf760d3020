// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A word list for views, made from words in rank order (the first has rank 1).

#include "ui/study/word_list.h"

#include <QStringList>

inline WordList* wordListOf(const QString& langId, const QStringList& words, QObject* parent)
{
    QString text;
    for (const QString& w : words)
        text += w + QStringLiteral(" 1\n");
    const Lang& lang = langById(langId);
    return new WordList(lang, std::make_shared<FreqList>(FreqList::parse(text, lang)), parent);
}
