// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small frequency lists built in the tests.

#include "services/freq_load.h"

#include <QStringList>

// A list file holding these words, most frequent first.
inline QString listText(const QStringList& words)
{
    QString text;
    int count = 1000000;
    for (const QString& w : words)
        text += QStringLiteral("%1 %2\n").arg(w).arg(count--);
    return text;
}

inline FreqList listOf(const QStringList& words, const QString& langId = QStringLiteral("de"))
{
    return FreqList::parse(listText(words), langById(langId));
}

// n distinct letter-only words starting with "q", to push the words a test cares about down
// the list.
inline QStringList filler(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i) {
        QString w = QStringLiteral("q");
        for (int k = i; k > 0 || w.size() == 1; k /= 26)
            w += QChar(u'a' + k % 26);
        out << w;
    }
    return out;
}
