// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A SQLite file of records (WAL journal), written behind the caller's back: writes are queued,
// and a thread of the file's own applies everything queued in one transaction after a short
// pause, so a change costs the UI thread no disk time. A transaction the disk refuses stays
// queued and is tried again with the next write and at every flush: while the disk is full
// nothing is lost, and what was written before stays as it was.

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class RecordDb : public QObject {
    Q_OBJECT

public:
    struct Statement {
        QString sql;
        QVariantList values;
    };
    // Statements applied together or not at all.
    using Unit = QList<Statement>;

    // Opens the file, making it (with `schema`) when missing, unless `readOnly`, which never
    // writes it. `pause` is how long the writer gathers writes before it applies them.
    RecordDb(QString path, const QStringList& schema, bool readOnly,
             std::chrono::milliseconds pause);
    // Applies what is queued (for as long as the disk takes it) and stops the writer.
    ~RecordDb() override;
    RecordDb(const RecordDb&) = delete;
    RecordDb& operator=(const RecordDb&) = delete;

    QString path() const { return _path; }
    // Why the file could not be opened; empty when it is open.
    QString openError() const { return _openError; }

    // A query on the caller's own connection, which reads what the writer has committed.
    QSqlQuery read(const QString& sql, const QVariantList& values = {}) const;

    // Queues a unit; nothing happens when the file is read-only or not open.
    void write(Unit unit);
    // Waits until everything queued is written, or the writer's try at it failed; gives the
    // failure, or none.
    std::optional<QString> flush();
    // Called on the caller's thread after each try of the writer, with its failure or none.
    void onOutcome(std::function<void(const std::optional<QString>&)> report)
    {
        _report = std::move(report);
    }

private:
    void run();
    // Applies `units` in one transaction; gives the failure, or none.
    std::optional<QString> apply(const QList<Unit>& units);
    void deliver(quint64 attempt, const std::optional<QString>& outcome);

    QString _path;
    QString _readName;
    QString _writeName;
    QString _openError;
    bool _writable = false;
    std::chrono::milliseconds _pause;
    std::function<void(const std::optional<QString>&)> _report;
    quint64 _delivered = 0; // the last try whose outcome was reported

    // Shared with the writer, under _lock.
    std::mutex _lock;
    std::condition_variable _wake;
    std::condition_variable _done;
    QList<Unit> _queue;
    bool _fresh = false; // units came since the last try
    bool _stopping = false;
    bool _idle = true; // the writer holds no units
    quint64 _started = 0;
    quint64 _finished = 0;
    quint64 _wantTry = 0; // a flush waits for the try of this number
    std::optional<QString> _lastOutcome;
    std::thread _writer;
};
