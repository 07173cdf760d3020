// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop's media-keys client, run against the app's player on the session bus while this
// event loop keeps serving the bus.

#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// playerctl with `args` for the app's player; its output, trimmed.
inline QString playerctl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=mirsa")} + args);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (p.state() != QProcess::NotRunning) loop.exec();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
