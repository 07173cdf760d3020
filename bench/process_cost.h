// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Programs run to their end as children, with their own wall-clock and CPU time, while this
// process keeps serving (the media the children play is served from here); and medians.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

extern char** environ;

namespace bench {

// The repetitions asked for with --benchmark_repetitions=N, else `fallback`.
inline int repetitions(const QStringList& args, int fallback = 5)
{
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--benchmark_repetitions=")))
            return std::max(1, a.section('=', 1).toInt());
    return fallback;
}

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty()    ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct ProcessCost {
    double wallMs = 0;
    double cpuMs = 0;
    bool ok = false;
};

// Runs a program to its end, its output to /dev/null; its own wall-clock and CPU time (user +
// system, all threads).
inline ProcessCost run(const QStringList& args)
{
    QList<QByteArray> bytes;
    for (const QString& a : args)
        bytes << a.toLocal8Bit();
    QList<char*> argv;
    for (QByteArray& b : bytes)
        argv << b.data();
    argv << nullptr;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {double(clock.nsecsElapsed()) / 1e6, ms(usage.ru_utime) + ms(usage.ru_stime),
            WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// run() on a thread of its own, while this thread's event loop waits on (serving the child).
inline ProcessCost runServed(const QStringList& args)
{
    ProcessCost cost;
    QEventLoop loop;
    std::thread t([&] {
        cost = run(args);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    t.join();
    return cost;
}

} // namespace bench
