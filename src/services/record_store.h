// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The learner's records in the record file: a row per profile, setting, progress record,
// known, unknown and saved word, history entry and resolved title, so that a change writes
// its own rows and nothing else. Every write is one transaction, or part of a held batch.

#include "platform/record_db.h"
#include "services/meta.h"
#include "services/records.h"

#include <QHash>

#include <future>

class RecordStore {
public:
    // The file in the support directory.
    static QString fileName() { return QStringLiteral("records.db"); }

    RecordStore(const QString& path, bool readOnly);

    // Gives `read(store)` of a read-only store of the file, read on a thread of its own that
    // yields to the window's threads, so the first frame does not wait for a learner's data.
    template <typename Read> static auto readAside(const QString& path, Read read)
    {
        return std::async(std::launch::async, [path, read = std::move(read)] {
            yieldToOthers();
            return read(RecordStore(path, true));
        });
    }

    QString path() const { return _db.path(); }
    QString openError() const { return _db.openError(); }
    // The file holds a whole set of records: those of an earlier start, or those moved from
    // the preferences file.
    bool populated() const;

    // What start-up needs at once: not the words, which loadWords() reads, nor the history,
    // which loadHistory() reads.
    struct Contents {
        QHash<QString, QString> settings;
        QList<Json> profiles; // in order
        QHash<QString, ProgressFields> progress;
        QHash<QString, Meta> metas;
        int dropped = 0; // rows that could not be read
    };
    Contents load();
    // The words of a progress record; saved ones without their texts, which `texts` reads
    // when they are asked for.
    struct Words {
        WordSet known;
        WordSet unknown;
        SavedList saved;
    };
    // The words of every progress record, by key; the bulk of a learner's data.
    QHash<QString, Words> loadWords(const RecordStore* texts) const;
    // The saved words of `key` among `words`, with their texts.
    QList<SavedWord> loadSaved(const QString& key, const QStringList& words) const;
    // How many known and saved words each progress record has, by key.
    using WordCounts = QHash<QString, std::pair<qsizetype, qsizetype>>;
    WordCounts countWords() const;
    struct History {
        QHash<QString, QList<WatchEntry>> entries;
        int dropped = 0; // rows that could not be read
    };
    // The history of one profile's keys, or with `others` that of every other profile; with no
    // profile id, every profile's.
    History loadHistory(const QString& profileId, bool others) const;

    // Until release(), writes gather into one transaction.
    void hold() { ++_holding; }
    void release();

    // Unchanged values are not written again.
    void setSetting(const QString& key, const QString& value);
    // The profile records in order; only the rows that changed are written.
    void setProfiles(const QList<Json>& records);
    // The progress record's own fields: level, base rank, checks and minutes.
    void setProgressFields(const QString& key, const ProgressFields& progress);
    void addKnown(const QString& key, const QString& word);
    void dropKnown(const QString& key, const QString& word);
    void dropUnknown(const QString& key, const QString& word);
    // Puts the word first in the saved list.
    void addSaved(const QString& key, const SavedWord& word);
    void dropSaved(const QString& key, const QString& word);
    // Every row of one progress record.
    void setProgress(const QString& key, const Progress& progress);
    // Puts the entry first in the history.
    void addWatch(const QString& key, const WatchEntry& entry);
    void dropWatch(const QString& key, const QString& entryKey);
    void setHistory(const QString& key, const QList<WatchEntry>& entries);
    void setMeta(const QString& key, const Meta& meta);
    // Marks the file as holding a whole set of records (in the same transaction as they).
    void markPopulated();

    std::optional<QString> flush() { return _db.flush(); }
    void onOutcome(std::function<void(const std::optional<QString>&)> report)
    {
        _db.onOutcome(std::move(report));
    }

private:
    // Lowers the calling thread's priority.
    static void yieldToOthers();
    void add(const QString& sql, QVariantList values);

    RecordDb _db;
    int _holding = 0;
    RecordDb::Unit _unit;
    QHash<QString, QString> _settings;
    QStringList _profiles; // the stored records, as written
};
