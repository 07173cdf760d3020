// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/title/follow_count.h"

#include "services/rank.h"

#include <QLocale>

namespace {

// Adds up word occurrences to find how many unknown words must be learnt before the known ones
// make up the goal share, and words the result in a long and a short form. followCount() splits
// the score's words into known and unknown in one pass, then adds the unknown counts in the
// score's own order until the goal is met.
constexpr double goal = 0.95;

QString number(int n)
{
    return QLocale(QLocale::English).toString(n);
}

} // namespace

FollowCount followCount(const Score& score, const Progress& progress)
{
    qint64 total = 0, known = 0;
    QList<int> unknown; // occurrences of the words that could be learnt, most frequent first
    for (const auto& [word, count] : score.words) {
        total += count;
        // An unknown word of one character counts in the total but is not offered for learning, so
        // the goal can stay out of reach even with all the others learnt.
        if (progress.knows(word, score.ranks.value(word, notFoundRank)))
            known += count;
        else if (word.size() >= 2)
            unknown << count;
    }
    // An empty score must not pass as known; it ends as Unreachable with 0 words.
    const auto reached = [&] { return total > 0 && double(known) >= goal * double(total); };
    if (reached()) return {FollowCount::Already, 0};
    // With 50 of 100 occurrences known and unknown counts of 30, 10, 6 and 4, the sum goes 80, 90,
    // 96: Reached with 3 words.
    for (qsizetype i = 0; i < unknown.size(); ++i) {
        known += unknown[i];
        if (reached()) return {FollowCount::Reached, int(i + 1)};
    }
    return {FollowCount::Unreachable, int(unknown.size())};
}

QString FollowCount::line() const
{
    switch (kind) {
    case Already: return QStringLiteral("You know 95 % of it already");
    case Reached:
        return words == 1 ? QStringLiteral("Learn 1 word to know 95 % of it")
                          : QStringLiteral("Learn %1 words to know 95 % of it").arg(number(words));
    case Unreachable: return QStringLiteral("More than %1 words").arg(number(words));
    }
    return {};
}

QString FollowCount::brief() const
{
    switch (kind) {
    case Already: return QStringLiteral("95 % known");
    case Reached:
        return words == 1 ? QStringLiteral("1 word to 95 %")
                          : QStringLiteral("%1 words to 95 %").arg(number(words));
    case Unreachable: return QStringLiteral("over %1 words to 95 %").arg(number(words));
    }
    return {};
}
