// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ProgressStore: each profile's progress in each language (level, known and saved words,
// minutes). Each change writes its own rows: a word its row, a level the progress record's.

#include "services/record_store.h"
#include "services/records.h"
#include "services/scoring.h"

#include <QHash>
#include <QObject>

#include <future>

class StateFile;

// The share of the title's word occurrences that the learner knows, 0 to 1.
double knownShare(const Score& score, const Progress& progress);
// Up to 12 words to learn first, most frequent first.
QStringList newWords(const Score& score, const Progress& progress);
// Tunes the base rank and level from how much of a title the learner says they followed (0
// to 1); false when the title has too little text to judge.
bool adjustToCheck(ProgressFields& progress, const Score& score, double followed);

class ProgressStore : public QObject {
    Q_OBJECT

public:
    explicit ProgressStore(StateFile& file);

    void load();
    // Writes everything loaded from the older preferences into the record file.
    void moveIn(RecordStore& records) const;
    // Every profile's, by "<profile id>|<language id>".
    const QHash<QString, Progress>& all() const { return loaded(); }
    // Made on first use.
    Progress& of(const QString& profileId, const QString& langId);
    // The words are read: of() and all() no longer wait for them.
    bool wordsReady() const;
    // Without waiting for the words to be read.
    ProgressSummary summary(const QString& profileId, const QString& langId) const;
    // Saves the record's own fields (level, base rank, checks, minutes) and tells listeners,
    // after `of()` was changed in place; words are saved by the operations that change them.
    void commit(const QString& profileId, const QString& langId);

    void markKnown(const QString& profileId, const QString& langId, const QString& word);
    void forgetKnown(const QString& profileId, const QString& langId, const QString& word);
    void saveWord(const QString& profileId, const QString& langId, const SavedWord& word);
    void unsave(const QString& profileId, const QString& langId, const QString& word);
    void setLevel(const QString& profileId, const QString& langId, const QString& level);
    void addMinutes(const QString& profileId, const QString& langId, qint64 n);
    // False when the title has too little text to judge: nothing changed.
    bool recordCheck(const QString& profileId, const QString& langId, const Score& score,
                     double followed);
    // Adds what another installation knows; nothing known here is dropped.
    void merge(const QString& profileId, const QString& langId, const Progress& incoming);

Q_SIGNALS:
    void changed(const QString& profileId, const QString& langId);
    // A word joined or left the known or the saved list of "<profile id>|<language id>", at
    // `row`.
    void knownInserted(const QString& key, int row);
    void knownRemoved(const QString& key, int row);
    void savedInserted(const QString& key, int row);
    void savedRemoved(const QString& key, int row);
    // The lists of "<profile id>|<language id>" changed all at once (a merged sync document).
    void wordsReset(const QString& key);
    // The words read at start-up arrived; sent once, on the window's thread.
    void wordsRead();

private:
    friend struct StateTestSeam; // tests/support/state_seam.h
    // Take the word out of the list, telling where it was.
    void dropSaved(const QString& key, const QString& word);
    void dropKnown(const QString& key, const QString& word);

    // The records, once their words have been read.
    QHash<QString, Progress>& loaded() const;
    // The record's own fields, which need no words.
    ProgressFields& fields(const QString& key) { return _all[key]; }

    StateFile& _file;
    // Until the words are read, the records' fields alone.
    mutable QHash<QString, Progress> _all;
    mutable std::future<QHash<QString, RecordStore::Words>> _words;
    // How many words there are, counted while the words are being read.
    mutable std::future<RecordStore::WordCounts> _counting;
    mutable RecordStore::WordCounts _counts;
};
