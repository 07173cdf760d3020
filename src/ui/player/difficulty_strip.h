// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How hard each line of the film is for this learner: how many of its words the learner does
// not know yet, counted once per list of lines (and again when the learner's words change), for
// the heat strip under the seek bar and the jumps to the lines with one new word.

#include "data/languages.h"
#include "services/subs.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>

#include <memory>
#include <optional>

class FreqList;
struct Progress;

struct LineWords {
    int words = 0;
    int unknown = 0;
    // The share of the line's words the learner does not know, 0 to 1 (0 for a line of none).
    double share() const { return words > 0 ? double(unknown) / double(words) : 0.0; }
};

// Each line's words as the study lines mark them: unknown is a word the learner does not know
// at its rank in the list.
QList<LineWords> countLineWords(const QList<Cue>& cues, const Lang& lang, FreqList& freq,
                                const Progress& progress);

class DifficultyStrip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the player session keeps its strip")

public:
    explicit DifficultyStrip(QObject* parent = nullptr);

    // The lines to count (none: nothing) and the list to rank them with (none until it loads).
    void setLines(const std::optional<QList<Cue>>& cues, const Lang& lang,
                  std::shared_ptr<FreqList> freq);
    // One entry per line of cues(), or none before the word list is there.
    const QList<LineWords>& lines() const { return _lines; }
    const QList<Cue>& cues() const { return _cues; }
    // The first line after `from` (step 1) or before it (step −1) with exactly one unknown
    // word; −1 when there is none.
    int nextEasy(int from, int step) const;

Q_SIGNALS:
    void changed();

private:
    void count();

    QList<Cue> _cues;
    Lang _lang;
    std::shared_ptr<FreqList> _freq;
    QList<LineWords> _lines;
};
