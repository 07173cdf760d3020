// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Word-frequency lists: how common a word is, 1 being the most frequent and `notFoundRank` for a
// word the list does not hold, also through stems, compound parts, Arabic affixes and OCR
// damage. Each list is loaded once per run, downloaded on first use and kept on disk.

#include "data/languages.h"
#include "services/failure.h"
#include "services/rank.h"
#include "services/word_table.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <span>

class FreqList {
public:
    FreqList() = default;
    // A list whose entries were already put in the order of their words (an index file):
    // `byText` lives as long as `keeper`.
    FreqList(FixedWordTable ranks, std::span<const quint32> byText,
             std::shared_ptr<const void> keeper);

    static FreqList parse(QStringView text, const Lang& lang);

    // Normalised word → rank, from the list file.
    FixedWordTable ranks;

    // ranks[word], or for a word that the list keeps only in pieces split at its apostrophes
    // (c' est, don 't), the rank of its pieces; when neither, for Arabic, arabicRank(word);
    // otherwise notFoundRank.
    int rankOf(QStringView word, const Lang& lang);
    // A better rank for a long word through a listed word sharing most of its beginning.
    int stemRank(QStringView word, int rank);
    // A better rank for a compound through a listed head and tail.
    int compoundRank(QStringView word, int rank);
    // The rank of an Arabic word through its attached prefixes and suffixes.
    int arabicRank(QStringView word);
    static QString arNorm(QStringView text);
    // The listed word that an OCR'd word meant (l read as i), or none.
    std::optional<QString> ocrFix(QStringView word) const;

    // Every entry of ranks (its index) in the code-unit order of the words, for prefix search;
    // sorted on first use unless the list came with it.
    std::span<const quint32> byText();

private:
    // ranks[word], or the rank of its apostrophe pieces; notFoundRank when neither.
    int listedRank(QStringView word) const;
    int piecesRank(QStringView word) const;

    WordTable _stemCache;
    WordTable _compoundCache; // the best split of each word asked about
    std::optional<WordTable> _arRanks;
    WordTable _arCache;
    std::span<const quint32> _byText;
    std::shared_ptr<const void> _byTextKeeper; // none until byText is known
};

// There is no public list for this language.
class NoListFail : public Failure {
public:
    explicit NoListFail(const Lang& lang)
        : Failure(QStringLiteral("No word-frequency list for %1").arg(lang.name))
    {}
};

// Where the list of the language is published, or none when there is no list.
std::optional<QString> freqUrl(const Lang& lang);

// The list of the language's `freqCode`. Callers that ask while it loads share the one load and
// its outcome; a failed load is forgotten, so a later call tries again.
QCoro::Task<std::shared_ptr<FreqList>> loadFreq(Lang lang);

// The list in a file the learner names, decoded as subtitle files are. Its index is kept in the
// support folder; a failure to read the file names it.
std::shared_ptr<FreqList> loadFreqFile(const QString& path, const Lang& lang);
