// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the real mirsa binary (MIRSA_BINARY, defined by each command-line test) with extra
// environment, while this process's event loop keeps turning so its fake servers answer. A heap
// cap (RLIMIT_DATA) shows that a run stays within it: past it, allocation fails and mirsa aborts.

#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <sys/resource.h>

struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

inline CliRun runMirsa(const QStringList& args, const QHash<QString, QString>& env = {},
                       int timeoutMs = 60000, rlim_t heapCap = RLIM_INFINITY)
{
    QProcess p;
    if (heapCap != RLIM_INFINITY)
        p.setChildProcessModifier([heapCap] {
            const rlimit cap{heapCap, heapCap};
            setrlimit(RLIMIT_DATA, &cap);
        });
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    p.start(QStringLiteral(MIRSA_BINARY), args);
    if (p.waitForStarted()) loop.exec();
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
