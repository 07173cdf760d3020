// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/difficulty_strip.h"

#include "services/freq_load.h"
#include "services/scoring.h"
#include "services/store.h"
#include "ui/study/progress_watch.h"

#include <QHash>

// Counts the words of each cue and how many of them the learner does not know, and keeps the
// counts for drawing and for jumps. New lines and a change in the learner's progress both lead to
// count(), which rebuilds the whole list and then emits changed(). Entry i belongs to cue i, so a
// cue without words still gets an entry of zeros.
QList<LineWords> countLineWords(const QList<Cue>& cues, const Lang& lang, FreqList& freq,
                                const Progress& progress)
{
    // Films repeat their words: each is ranked and judged once.
    QHash<QString, bool> unknown;
    QList<LineWords> out;
    out.reserve(cues.size());
    for (const Cue& cue : cues) {
        LineWords line;
        for (const Token& t : tokenize(cleanCueText(cue.text), lang)) {
            auto it = unknown.constFind(t.word);
            if (it == unknown.cend())
                it = unknown.insert(t.word, !progress.knows(t.word, freq.rankOf(t.word, lang)));
            ++line.words;
            line.unknown += *it ? 1 : 0;
        }
        out << line;
    }
    return out;
}

DifficultyStrip::DifficultyStrip(QObject* parent)
    : QObject(parent)
{
    onProgressChanged(this, [this] {
        if (!_lines.isEmpty()) count();
    });
}

void DifficultyStrip::setLines(const std::optional<QList<Cue>>& cues, const Lang& lang,
                               std::shared_ptr<FreqList> freq)
{
    _cues = cues.value_or(QList<Cue>());
    _lang = lang;
    _freq = std::move(freq);
    count();
}

void DifficultyStrip::count()
{
    // Without a word list the counts are emptied rather than left from the previous lines, and
    // changed() still goes out so that views clear.
    _lines = _freq ? countLineWords(_cues, _lang, *_freq, app().progressFor(_lang.id))
                   : QList<LineWords>();
    Q_EMIT changed();
}

int DifficultyStrip::nextEasy(int from, int step) const
{
    // The search begins one step away, so `from` itself is not returned. With unknown counts 1, 3,
    // 1, going from 0 by step 1 gives 2. The step must not be 0, or the index would stand still.
    for (int i = from + step; i >= 0 && i < _lines.size(); i += step)
        if (_lines[i].unknown == 1) return i;
    return -1;
}
