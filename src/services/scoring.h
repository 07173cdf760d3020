// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The difficulty of a text: its lines cut into words, what is not a counted word dropped, each
// word ranked in the language's frequency list, and the ranks summed up into a CEFR level.

#include "data/languages.h"
#include "services/json_read.h"
#include "services/subs.h"
#include "services/word_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

class FreqList;

struct Token {
    QString seen; // as it stands in the line
    QString word; // normalizeWord(seen)
};

struct Score {
    QString level = QStringLiteral("?");
    int r95 = 0;
    int r85 = 0;
    double unk = 0;
    std::optional<double> wpm;
    std::array<double, 4> bands{};
    int tokens = 0;
    int uniques = 0;
    double avgLine = 0;
    // The most frequent words with their counts, most frequent first.
    QList<std::pair<QString, int>> words;
    // The rank each word of `words` was counted with.
    WordTable ranks;
    QString source;

    // Measured on another language's subtitles, standing in for the real level.
    bool estimated() const;
    // English name of the language an estimate came from.
    QString estimatedFrom() const;

    // A record without a required key, or with a value of the wrong type, fails with FormatError.
    static Score fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const Score&) const = default;
};

QString normalizeWord(QStringView word, const Lang& lang);
// normalizeWord would give the word unchanged: most words are, and then need no copy.
bool isNormalWord(QStringView word, const Lang& lang);
// The language is written in Arabic script: normalizeWord drops the short vowels.
bool arabicScript(const Lang& lang);
QList<Token> tokenize(QStringView line, const Lang& lang);

Score scoreLines(const QStringList& lines, const Lang& lang, FreqList& freq, const QString& source,
                 std::optional<double> minutes = std::nullopt);
// None for fewer than 10 cues or a language that cannot be levelled.
std::optional<Score> scoreCueList(const QList<Cue>& cues, const Lang& lang, FreqList& freq,
                                  const QString& source);

// 0 to 5 (A1 to C2) for a rank already divided by the language's rank factor.
int levelIndex(int rank, std::optional<double> wpm);
// Position of a level text among A1..C2, 0 for anything else.
int cefrIndex(const QString& level);
// The level of a single word.
QString levelForRank(int rank);
