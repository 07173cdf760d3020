// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One hand-picked title: the English catalogue title to search for and its kind.
struct Pick {
    QString title;
    QString type; // "series" or "movie"
};

// Titles made in the language, series first then films; empty for a code with none.
const QList<Pick>& curatedPicks(const QString& langCode);
// Family titles that are often dubbed, the same for every language.
const QList<Pick>& familyPicks();
