// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/state_file.h"

#include "platform/private_files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

// Picks at start-up where the state is read from: a populated record file comes first, then the
// older preferences, and with neither a writable record file is marked as populated. That choice
// sets _stored or _prefs, where contains() and value() look after the values set in this run.
// State loaded from preferences goes through moveIn(), and the old file is renamed once a flush
// succeeds. Writes go through records(), which is null when read-only or when opening was refused,
// so callers check it.
void StateFile::open(bool readOnly)
{
    _readOnly = readOnly;
    _dir = QDir(prefs::supportDir());
    _hasDir = true;
    makePrivateDir(_dir.path());
    openRecords();
    if (_records && _records->populated()) {
        _wordCounts = RecordStore::readAside(_records->path(),
                                             [](const RecordStore& s) { return s.countWords(); });
        // The signal goes out before the lambda returns, so a receiver that takes the future at
        // once may still wait a moment for it.
        _words =
            RecordStore::readAside(_records->path(), [this, texts = _records.get(),
                                                      held = _wordsHeld](const RecordStore& s) {
                if (held.valid()) held.wait();
                auto words = s.loadWords(texts);
                Q_EMIT wordsRead();
                return words;
            });
        _stored = _records->load();
        noteDropped(_stored->dropped);
        retirePrefs(); // moved at an earlier start whose last step did not get done
    } else if (const QFileInfo old(prefs::filePath()); old.exists() || old.isSymLink()) {
        // A symbolic link whose target is missing does not count as existing, hence the second
        // test: it still leads here and not to the first-start branch, which would mark the record
        // file as populated.
        openPrefs();
    } else if (RecordStore* r = records()) {
        r->markPopulated(); // nothing to move: a first start
    }
}

void StateFile::openRecords()
{
    const QString path = _dir.filePath(RecordStore::fileName());
    // Opening nothing leaves _records null, and open() goes on to the preferences.
    if (_readOnly && !QFileInfo::exists(path)) return; // an older version's preferences alone
    _records = std::make_unique<RecordStore>(path, _readOnly);
    if (const QString error = _records->openError(); !error.isEmpty()) {
        // Never written while it cannot be read: what it holds stays for the next start.
        const QString refusal = QStringLiteral("the record file can't be opened (%1)").arg(error);
        logLine(QStringLiteral("start-up: %1: %2").arg(path, refusal));
        if (!_readOnly) setSaveProblem(refusal);
        // With _records null, open() falls through to the older preferences if there are any, and
        // moveIn() and setValue() write nothing to disk.
        _records.reset();
        return;
    }
    // The outcome is empty when a write worked, which clears an earlier save problem.
    _records->onOutcome([this](const std::optional<QString>& failure) { setSaveProblem(failure); });
}

void StateFile::openPrefs()
{
    _prefs = std::make_unique<prefs::Store>(prefs::filePath());
    // Replacing a file that could not be read, or of which no copy is kept, would lose it.
    QString refusal;
    if (const QString error = _prefs->readError(); !error.isEmpty()) {
        refusal = QStringLiteral("the preferences file can't be read (%1)").arg(error);
    } else if (const QByteArray damaged = _prefs->damaged(); !damaged.isEmpty()) {
        // When the copy succeeds, refusal stays empty: the learner gets a note, and the readable
        // rest can still be moved in.
        const QString copy =
            keepCopy(QStringLiteral("preferences"), QStringLiteral("ini"), damaged);
        logLine(QStringLiteral("start-up: %1 is not a preferences file; %2")
                    .arg(_prefs->path(), copy.isEmpty() ? QStringLiteral("could not keep a copy")
                                                        : QStringLiteral("copy kept in ") + copy));
        if (copy.isEmpty())
            refusal = QStringLiteral("the preferences file can't be read and no copy of it can "
                                     "be kept");
        else
            _startupNotes << QStringLiteral("The preferences file could not be read whole. A "
                                            "copy is in %1.")
                                 .arg(copy);
    }
    if (!refusal.isEmpty()) {
        // Nothing is written: a record file made now would stand in for the old file's records.
        _records.reset();
        // A read-only run has nothing to save, so the refusal is not told as a save problem.
        if (!_readOnly) setSaveProblem(refusal);
    }
}

void StateFile::moveIn(const std::function<void(RecordStore&)>& writeAll)
{
    RecordStore* r = records();
    // Contents loaded from the record file mean the move was already done; writing again would be
    // needless.
    if (_stored || !r) return;
    r->hold();
    writeAll(*r);
    // Marked before release(), so the mark belongs to the same transaction as the rows and a
    // half-done move is not taken for a finished one at the next start.
    r->markPopulated();
    r->release();
    // When the disk refuses it, the move stays queued and is tried again with every write; the
    // old file stays where it is until a start finds the move done.
    if (flush()) retirePrefs();
}

bool StateFile::flush()
{
    RecordStore* r = records();
    // RecordStore::flush() gives a value on failure, hence the negation. Without a store to write
    // to nothing is pending, which counts as success.
    return !r || !r->flush();
}

void StateFile::retirePrefs() const
{
    const QString old = prefs::filePath();
    if (_readOnly || !QFileInfo::exists(old)) return;
    const QString kept = old + QStringLiteral(".bak");
    // QFile::rename() does not replace an existing file, so a .bak from before has to go first.
    QFile::remove(kept);
    // A failed rename is only logged: the records are already moved, and open() tries again at the
    // next start.
    if (!QFile::rename(old, kept))
        logLine(QStringLiteral("could not rename %1 to %2").arg(old, kept));
    else
        QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner);
}

bool StateFile::contains(const QString& key) const
{
    // The same order as in value(): this run's settings, then the stored contents, and the
    // preferences only when nothing was stored.
    if (_setThisRun.contains(key)) return true;
    if (_stored) return _stored->settings.contains(key);
    return _prefs && _prefs->contains(key);
}

QString StateFile::value(const QString& key, const QString& fallback) const
{
    if (const auto set = _setThisRun.constFind(key); set != _setThisRun.cend()) return *set;
    if (_stored) return _stored->settings.value(key, fallback);
    return _prefs ? _prefs->value(key, fallback) : fallback;
}

void StateFile::setValue(const QString& key, const QString& value)
{
    // Kept in memory even when there is no store to write to, so value() gives the new setting for
    // the rest of the run.
    _setThisRun.insert(key, value);
    if (RecordStore* r = records()) r->setSetting(key, value);
}

void StateFile::noteDropped(int dropped) const
{
    if (dropped > 0 && _records)
        logLine(QStringLiteral("start-up: %1 record(s) of %2 could not be read and were left out")
                    .arg(dropped)
                    .arg(_records->path()));
}

// Whether saving is failing is told by _saveProblem being non-empty. A second failure with another
// reason therefore changes nothing: the first reason stands until a save works.
void StateFile::setSaveProblem(const std::optional<QString>& failure)
{
    // Told once when saving starts failing, and again only after it has worked in between.
    if (failure.has_value() == !_saveProblem.isEmpty()) return;
    if (failure) {
        logLine(QStringLiteral("could not save the records (%1): %2")
                    .arg(_records ? _records->path() : QString(), *failure));
        // Only an ordinary capitalised word is lowered: "No space" becomes "no space", while "I/O
        // error" keeps its capital because its second character is not a lowercase letter.
        QString reason = *failure;
        // The system's "No space left on device" reads on after the colon.
        if (reason.size() > 1 && reason[1].isLower()) reason[0] = reason[0].toLower();
        // The fixed beginning keeps the text non-empty even for an empty reason, so the failure
        // still registers.
        _saveProblem = QStringLiteral("mirsa can't save your changes: ") + reason;
    } else {
        _saveProblem.clear();
    }
    Q_EMIT saveProblemChanged();
}

void StateFile::logLine(const QString& message) const
{
    // Before open() has set the directory, the path would point into the working directory.
    if (!_hasDir) return;
    QFile log(_dir.filePath(QStringLiteral("player.log")));
    // Past 200000 bytes the whole log is emptied before the new line is added, which bounds its
    // size.
    if (log.size() > 200000) log.resize(0);
    if (!log.open(QIODevice::Append | QIODevice::Text, QFile::ReadOwner | QFile::WriteOwner))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODate).left(19);
    log.write((stamp + QLatin1Char(' ') + message + QLatin1Char('\n')).toUtf8());
}

QString StateFile::keepCopy(const QString& name, const QString& suffix, const QByteArray& bytes)
{
    // Hyphens stand in the time because a colon is not allowed in file names on Windows.
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    const QString path =
        _dir.filePath(QStringLiteral("recovered/%1-%2.%3").arg(name, stamp, suffix));
    // The directory must exist before the write. writeWhole() gives a value on failure, so its
    // result is negated.
    const bool kept =
        makePrivateDir(_dir.filePath(QStringLiteral("recovered"))) && !writeWhole(path, bytes);
    return kept ? path : QString();
}

void StateFile::recover(const QString& key, const QString& raw, const QString& what)
{
    // The copy is made first because both messages below depend on whether it was kept. The log
    // says so when it was not; the learner's note then just leaves the copy out.
    const QString copy = keepCopy(key, QStringLiteral("json"), raw.toUtf8());
    logLine(QStringLiteral("start-up: preferences key \"%1\": %2; %3")
                .arg(key, what,
                     !copy.isEmpty() ? QStringLiteral("copy kept in ") + copy
                                     : QStringLiteral("could not keep a copy")));
    _startupNotes << QStringLiteral("Some saved data (%1) could not be read: %2.%3")
                         .arg(key, what,
                              !copy.isEmpty() ? QStringLiteral(" A copy is in ") + copy + '.'
                                              : QString());
}
