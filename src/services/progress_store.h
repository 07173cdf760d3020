// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ProgressStore: each profile's progress in each language (level, known and saved words,
// minutes), saved 400 ms after the last change.

#include "services/debounced_save.h"
#include "services/records.h"
#include "services/scoring.h"

#include <QHash>
#include <QObject>

class StateFile;

// The share of the title's word occurrences that the learner knows, 0 to 1.
double knownShare(const Score& score, const Progress& progress);
// Up to 12 words to learn first, most frequent first.
QStringList newWords(const Score& score, const Progress& progress);
// Tunes the base rank and level from how much of a title the learner says they followed (0
// to 1); false when the title has too little text to judge.
bool adjustToCheck(Progress& progress, const Score& score, double followed);

class ProgressStore : public QObject {
    Q_OBJECT

public:
    explicit ProgressStore(StateFile& file);

    void load();
    // Every profile's, by "<profile id>|<language id>".
    const QHash<QString, Progress>& all() const { return _all; }
    // Made on first use.
    Progress& of(const QString& profileId, const QString& langId);
    // Saves soon and tells listeners, after `of()` was changed in place.
    void commit(const QString& profileId, const QString& langId);

    void markKnown(const QString& profileId, const QString& langId, const QString& word);
    void saveWord(const QString& profileId, const QString& langId, const SavedWord& word);
    void unsave(const QString& profileId, const QString& langId, const QString& word);
    void setLevel(const QString& profileId, const QString& langId, const QString& level);
    void addMinutes(const QString& profileId, const QString& langId, qint64 n);
    // False when the title has too little text to judge: nothing changed.
    bool recordCheck(const QString& profileId, const QString& langId, const Score& score,
                     double followed);
    // Adds what another installation knows; nothing known here is dropped. Saved at once.
    void merge(const QString& profileId, const QString& langId, const Progress& incoming);
    // Writes what is still waiting to be saved.
    void flush() { _save.flush(); }

Q_SIGNALS:
    void changed(const QString& profileId, const QString& langId);

private:
    friend struct StateTestSeam; // tests/support/state_seam.h
    void write();

    StateFile& _file;
    QHash<QString, Progress> _all;
    DebouncedSave _save{std::chrono::milliseconds(400), [this] { write(); }};
};
