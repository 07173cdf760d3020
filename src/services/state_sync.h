// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// StateSync: when the account sync runs (20 s after the last change, at most 2 minutes after the
// first of a run of changes), and the document that keeps installations of one account in step:
// a few settings of the profile, its progress and its history.

#include "services/json_read.h"
#include "services/records.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class ProgressStore;
class StateFile;
class WatchHistory;
struct TimerPace;

// The synced document of a profile.
Json syncDocument(const Profile& profile, const ProgressStore& progress,
                  const WatchHistory& history);
// Merges a synced document into a profile's progress and history; `first` also adopts its
// settings into `profile`. What cannot be read is skipped, one record at a time.
void mergeSyncDocument(const Json& document, bool first, Profile& profile, ProgressStore& progress,
                       WatchHistory& history);

class StateSync : public QObject {
    Q_OBJECT

public:
    StateSync(StateFile& file, const TimerPace& pace);

    // The account sync, registered by the account service.
    void setRunner(std::function<QCoro::Task<void>()> runner) { _runner = std::move(runner); }
    // Asks for a sync after the changes settle.
    void soon();
    // Runs the sync without waiting; a failure is logged.
    void runInBackground();

private:
    QCoro::Task<void> runLogged();

    StateFile& _file;
    const TimerPace& _pace;
    std::function<QCoro::Task<void>()> _runner;
    QTimer _timer;
    QDeadlineTimer _by; // the latest moment for the sync of the changes made so far
};
