// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How far a learner is from following a title: the fewest of its unknown words, most frequent
// first, whose occurrences lift the known share of its words to 95 %. From the stored score
// alone, so it costs no download and changes as soon as a word is learnt.

#include "services/records.h"
#include "services/scoring.h"

struct FollowCount {
    enum Kind { Already, Reached, Unreachable };
    Kind kind = Already;
    // Reached: words to learn; Unreachable: the unknown words the stored score holds.
    int words = 0;

    // "Learn 23 words to know 95 % of it", "You know 95 % of it already", "More than N words".
    QString line() const;
    // The same beside an episode's "% of words known": "23 words to 95 %" and so on.
    QString brief() const;
};

FollowCount followCount(const Score& score, const Progress& progress);
