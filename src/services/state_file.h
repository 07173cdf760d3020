// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// StateFile: the support directory and the record file that the state's rooms load from and
// write their rows to; at the first start, the preferences file of an older version, whose
// records then move into the record file. A value that cannot be read is kept aside as a copy
// and told once; a save that fails is told once until one works again.

#include "platform/prefs.h"
#include "services/failure.h"
#include "services/json_read.h"
#include "services/record_store.h"

#include <QDir>
#include <QObject>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>

class StateFile : public QObject {
    Q_OBJECT

public:
    // Opens the support directory and the record file (or the older preferences); `readOnly`
    // never writes.
    void open(bool readOnly);
    // What an earlier start stored; none when the rooms load from the older preferences.
    const RecordStore::Contents* stored() const { return _stored ? &*_stored : nullptr; }
    // With stored(): the words of the progress records, and first how many there are, each read
    // on a thread of its own from open() on, so the rest of start-up does not wait for them.
    std::future<QHash<QString, RecordStore::Words>> takeWords() { return std::move(_words); }
    std::future<RecordStore::WordCounts> takeWordCounts() { return std::move(_wordCounts); }
    // The record file to write to; none when read-only or when nothing may be written.
    RecordStore* records() const { return _readOnly ? nullptr : _records.get(); }
    // The record file to read from, with stored().
    const RecordStore* reader() const { return _stored ? _records.get() : nullptr; }
    // After the rooms loaded the older preferences: writes everything (through `writeAll`)
    // into the record file in one transaction, and keeps the old file as <name>.bak once done.
    void moveIn(const std::function<void(RecordStore&)>& writeAll);
    // Writes what is still on its way to the record file; gives whether all of it was taken.
    bool flush();
    bool readOnly() const { return _readOnly; }
    QDir dir() const { return _dir; }
    // One line per stored value that could not be read at start-up, to tell the learner once.
    QStringList startupNotes() const { return _startupNotes; }
    // "mirsa can't save your changes: <reason>" while the preferences cannot be saved, else empty.
    QString saveProblem() const { return _saveProblem; }

    // A setting, or a key of the older preferences.
    bool contains(const QString& key) const;
    QString value(const QString& key, const QString& fallback = {}) const;
    // Stores a setting of its own (the record file writes it a moment later).
    void setValue(const QString& key, const QString& value);
    // Appends one line to player.log; never fails, never waits.
    void logLine(const QString& message) const;
    // Logs how many rows of the record file could not be read, when any.
    void noteDropped(int dropped) const;

    // Reads the JSON list (or object) under `key` through `readAll(value, each)`, where each
    // record is read inside `each(readOne)`: a record that fails is left out and counted, and
    // the stored text is kept aside when anything was left out.
    template <typename ReadAll> void loadKey(const char* key, bool wantList, ReadAll&& readAll);

Q_SIGNALS:
    // Saving the preferences started or stopped failing.
    void saveProblemChanged();
    // The words of takeWords() are read; sent from the thread that read them.
    void wordsRead();

private:
    friend struct StateTestSeam; // tests/support/state_seam.h
    // Keeps stored bytes that cannot be read as recovered/<name>-<time>.<suffix>; gives the
    // copy's path, or empty text when none could be kept.
    QString keepCopy(const QString& name, const QString& suffix, const QByteArray& bytes);
    void recover(const QString& key, const QString& raw, const QString& what);
    void setSaveProblem(const std::optional<QString>& failure);
    void openRecords();
    void openPrefs();
    void retirePrefs() const;

    std::unique_ptr<RecordStore> _records;
    std::optional<RecordStore::Contents> _stored;
    // Settings stored by setValue() in this run, which the loaded contents do not hold.
    QHash<QString, QString> _setThisRun;
    std::future<QHash<QString, RecordStore::Words>> _words;
    std::future<RecordStore::WordCounts> _wordCounts;
    // Tests hold the words' read until they set it.
    std::shared_future<void> _wordsHeld;
    std::unique_ptr<prefs::Store> _prefs;
    QDir _dir;
    bool _hasDir = false;
    bool _readOnly = false;
    QString _saveProblem;
    QStringList _startupNotes;
};

template <typename ReadAll>
void StateFile::loadKey(const char* key, bool wantList, ReadAll&& readAll)
{
    if (!contains(QLatin1String(key))) return;
    const QString raw = _prefs->value(QLatin1String(key));
    const Json value = jsonr::parse(raw.toUtf8());
    if (value.is_discarded() || (wantList ? !value.is_array() : !value.is_object())) {
        recover(QLatin1String(key), raw, QStringLiteral("the value is not readable"));
        return;
    }
    int dropped = 0;
    const auto each = [&](auto&& readOne) {
        try {
            // A record may drop bad entries of its own, and count them.
            if constexpr (std::is_invocable_v<decltype(readOne), int&>)
                readOne(dropped);
            else
                readOne();
        } catch (const Failure&) {
            ++dropped;
        } catch (const nlohmann::json::exception&) {
            ++dropped;
        }
    };
    readAll(value, each);
    if (dropped > 0)
        recover(QLatin1String(key), raw, QStringLiteral("%1 record(s) were left out").arg(dropped));
}
