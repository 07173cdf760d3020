// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record_db.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>

#include <atomic>
#include <future>

namespace {

// Keeps records in SQLite over two connections: one for reads on the caller's thread, one owned by
// a writer thread. write() puts units in _queue; run() takes the whole queue, has apply() commit
// it in one transaction, and puts it back when that fails. flush() hurries the writer and waits
// for it. The tries are numbered, so that flush() knows which one to wait for and deliver() can
// drop outcomes that come late.
QString connectionName(const char* role)
{
    // Qt keeps connections by name for the whole process, so two stores must not share one. The
    // first store gets records-read-0 and records-write-1.
    static std::atomic<int> next{0};
    return QStringLiteral("records-%1-%2").arg(QLatin1String(role)).arg(next++);
}

QString failureOf(const QSqlError& error)
{
    const QString text = error.databaseText();
    return text.isEmpty() ? error.text() : text;
}

} // namespace

RecordDb::RecordDb(QString path, const QStringList& schema, bool readOnly,
                   std::chrono::milliseconds pause)
    : _path(std::move(path))
    , _readName(connectionName("read"))
    , _writeName(connectionName("write"))
    , _pause(pause)
{
    if (!readOnly) {
        // SQLite gives its journal files the mode of the database file: the owner's only.
        if (!QFileInfo::exists(_path)) {
            // An empty file is a valid empty database. Making it here lets the permissions be set
            // before SQLite writes any record or journal.
            QFile made(_path);
            if (made.open(QIODevice::WriteOnly)) made.close();
        }
        QFile::setPermissions(_path, QFile::ReadOwner | QFile::WriteOwner);
        std::promise<QString> opened;
        // A QSqlDatabase connection belongs to the thread that made it, so the writer adds its own
        // here. The constructor waits for the result, which keeps the borrowed `schema` alive
        // while it is used.
        _writer = std::thread([this, &opened, &schema] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _writeName);
                db.setDatabaseName(_path);
                QString error;
                if (!db.open()) {
                    error = failureOf(db.lastError());
                } else {
                    QSqlQuery q(db);
                    // WAL: a commit appends the changed pages, readers never wait for writers.
                    // NORMAL: a power cut may lose the last commits, never the file.
                    // secure_delete: what a row held does not stay behind in free pages.
                    for (const char* pragma :
                         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                          "PRAGMA secure_delete=ON"})
                        if (error.isEmpty() && !q.exec(QLatin1String(pragma)))
                            error = failureOf(q.lastError());
                    // The schema runs as one unit at every writable open, also on a file that has
                    // it already, so its statements must stand being repeated.
                    Unit made;
                    for (const QString& sql : schema)
                        made.append({sql, {}});
                    if (error.isEmpty()) error = apply({made}).value_or(QString());
                }
                opened.set_value(error);
                if (error.isEmpty()) run();
                db.close();
            }
            // The inner block has ended by now, and with it `db` and its queries; Qt wants no
            // handle left when a connection is removed.
            QSqlDatabase::removeDatabase(_writeName);
        });
        _openError = opened.get_future().get();
        _writable = _openError.isEmpty();
    } else if (!QFileInfo::exists(_path)) {
        _openError = QStringLiteral("there is no record file");
    }
    // The reader opens second, when the writer has already made the file and its tables.
    if (_openError.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _readName);
        db.setDatabaseName(_path);
        if (readOnly) db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) _openError = failureOf(db.lastError());
    }
}

RecordDb::~RecordDb()
{
    if (_writer.joinable()) {
        {
            // Set under the lock, or the writer could test its condition, miss the notification
            // and sleep on while join() waits.
            std::lock_guard lk(_lock);
            _stopping = true;
        }
        _wake.notify_all();
        _writer.join();
    }
    if (QSqlDatabase::contains(_readName)) {
        QSqlDatabase::database(_readName, false).close();
        QSqlDatabase::removeDatabase(_readName);
    }
}

// Values go to the placeholders in order. A failure is left in the returned query's lastError(),
// and the rows can be walked only once, forwards.
QSqlQuery RecordDb::read(const QString& sql, const QVariantList& values) const
{
    QSqlQuery q(QSqlDatabase::database(_readName, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return q;
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
    return q;
}

void RecordDb::write(Unit unit)
{
    if (!_writable || unit.isEmpty()) return;
    {
        std::lock_guard lk(_lock);
        _queue.append(std::move(unit));
        _fresh = true;
    }
    _wake.notify_all();
}

std::optional<QString> RecordDb::flush()
{
    if (!_writable) return std::nullopt;
    std::unique_lock lk(_lock);
    if (_queue.isEmpty() && _idle) return std::nullopt;
    // At least one try that begins from now on.
    _wantTry = _started + 1;
    _wake.notify_all();
    _done.wait(lk, [this] { return (_queue.isEmpty() && _idle) || _finished >= _wantTry; });
    const std::optional<QString> outcome = _queue.isEmpty() ? std::nullopt : _lastOutcome;
    const quint64 attempt = _finished;
    // Released before the report runs, because a report that calls write() takes this same lock.
    lk.unlock();
    deliver(attempt, outcome);
    return outcome;
}

void RecordDb::run()
{
    std::unique_lock lk(_lock);
    for (;;) {
        const auto urgent = [this] { return _stopping || _started < _wantTry; };
        _wake.wait(lk, [&] { return urgent() || _fresh; });
        // A few writes in a row (a swipe, a history update and the minutes) go in one commit.
        if (!urgent()) _wake.wait_for(lk, _pause, urgent);
        if (_queue.isEmpty()) {
            if (_stopping) return;
            _fresh = false;
            continue;
        }
        // The queue is emptied so that write() need not wait for the disk; _idle = false tells
        // flush() that an empty queue is not yet a written one.
        const QList<Unit> units = std::exchange(_queue, {});
        _fresh = false;
        _idle = false;
        ++_started;
        lk.unlock();
        const std::optional<QString> outcome = apply(units);
        lk.lock();
        // Failed units go in front to keep the order of writing: A and B failed while C came in
        // gives A, B, C.
        if (outcome) _queue = units + _queue; // tried again with the next write or flush
        _lastOutcome = outcome;
        _idle = true;
        const quint64 attempt = ++_finished;
        _done.notify_all();
        QMetaObject::invokeMethod(
            this, [this, attempt, outcome] { deliver(attempt, outcome); }, Qt::QueuedConnection);
        // While stopping, a failure ends the thread, but units that arrived during a successful
        // try get one more.
        if (_stopping && (outcome || _queue.isEmpty())) return;
    }
}

std::optional<QString> RecordDb::apply(const QList<Unit>& units)
{
    QSqlDatabase db = QSqlDatabase::database(_writeName, false);
    if (!db.transaction()) return failureOf(db.lastError());
    // Prepared once per text for the whole transaction: most writes repeat a few statements.
    QHash<QString, QSqlQuery> prepared;
    for (const Unit& unit : units) {
        for (const Statement& s : unit) {
            auto it = prepared.find(s.sql);
            if (it == prepared.end()) {
                QSqlQuery q(db);
                if (!q.prepare(s.sql)) {
                    // The reason is taken before the rollback.
                    const QString failure = failureOf(q.lastError());
                    db.rollback();
                    return failure;
                }
                it = prepared.insert(s.sql, q);
            }
            for (qsizetype i = 0; i < s.values.size(); ++i)
                it->bindValue(int(i), s.values[i]);
            if (!it->exec()) {
                const QString failure = failureOf(it->lastError());
                prepared.clear();
                db.rollback();
                return failure;
            }
        }
    }
    for (QSqlQuery& q : prepared)
        q.finish();
    prepared.clear();
    if (!db.commit()) {
        const QString failure = failureOf(db.lastError());
        // A refused commit can leave the transaction open, and the next try could not begin its
        // own.
        db.rollback();
        return failure;
    }
    return std::nullopt;
}

// Runs on the caller's thread only, so _delivered needs no lock. After flush() has told the
// outcome of try 5, the queued calls for 4 and 5 find _delivered at 5 and do nothing.
void RecordDb::deliver(quint64 attempt, const std::optional<QString>& outcome)
{
    if (attempt <= _delivered) return; // a later outcome was told already
    _delivered = attempt;
    if (_report) _report(outcome);
}
