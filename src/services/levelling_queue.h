// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// LevellingQueue: titles waiting for a level. With a shared-levels server they are asked of it
// in batches; otherwise (or when it cannot help) they are levelled here from their subtitles,
// three at once, newest first. A passing failure of the subtitle site pauses the queue for
// three minutes.

#include "data/languages.h"
#include "services/meta.h"
#include "services/scoring.h"
#include "services/subs.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QTimer>

class ScoreStore;
class StateFile;
struct TimerPace;

// None for fewer than 10 cues or a language that cannot be levelled.
QCoro::Task<std::optional<Score>> scoreCues(QList<Cue> cues, Lang lang, QString source);

class LevellingQueue : public QObject {
    Q_OBJECT

public:
    LevellingQueue(ScoreStore& scores, StateFile& file, const TimerPace& pace);

    // Where titles are levelled: the shared-levels server (empty: here) and the session sent
    // to it (empty: none).
    void setServer(const QString& server, const QString& session);
    // While held, titles wait without being asked for or levelled: where they go is not known
    // yet. Releasing sends them on.
    void setHeld(bool held);

    // Queues a title unless it is queued or levelled (a level from English subtitles is tried
    // again); `urgent` asks the server to level it first.
    void queue(const Meta& meta, const Lang& lang, bool urgent = false);
    bool isScoring(const QString& key) const { return _scoring.contains(key); }
    bool paused() const;
    int left(const QString& langId) const;
    bool onServer() const { return !_server.isEmpty(); }
    // Titles levelled (or found to have none) since start.
    int scoredCount() const { return _scoredCount; }

Q_SIGNALS:
    // Titles joined or left the queue, or it paused or resumed.
    void countsChanged();
    // Levelling a title on this device failed in a way that pauses the queue.
    void levellingPaused(const QString& key, const QString& failure);

private:
    struct Job {
        Meta meta;
        Lang lang;
        QString key;
    };
    void send(const Job& job);
    void queueLocal(const Job& job);
    void pump();
    QCoro::Task<void> runLocal(Job job);
    QCoro::Task<std::optional<Score>> scoreFromSubs(Meta meta, Lang lang, QString source);
    QCoro::Task<void> askShared();
    std::optional<Job> takePending(const QString& key);

    ScoreStore& _scores;
    StateFile& _file;
    const TimerPace& _pace;
    QString _server;
    QString _session;
    bool _held = false;
    QList<Job> _waiting; // held
    QSet<QString> _scoring;
    QList<Job> _queue;
    int _running = 0;
    int _scoredCount = 0;
    QList<Job> _pending; // asked of the server, in the order they were asked for
    QSet<QString> _urgent;
    QTimer _askTimer;
    bool _serverBusy = false;
    QDateTime _pausedUntil = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    QTimer _resumeTimer;
};
