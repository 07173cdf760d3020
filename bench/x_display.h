// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole-app benchmarks draw through OpenGL as the app does on a desktop. Without an X
// display the program runs itself again under xvfb-run (Mesa's software OpenGL); without
// xvfb-run it draws offscreen. Call first in main.

#include <QByteArray>
#include <QList>
#include <QStandardPaths>
#include <QString>

#include <unistd.h>

namespace bench {

// Without an X display, runs this program again under xvfb-run with a screen of `screen`
// ("WxHxD"); returns only when that cannot be done (no xvfb-run, or already re-run).
inline void rerunUnderXvfb(int argc, char** argv, const char* screen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty() || qEnvironmentVariableIsSet("MIRSA_BENCH_XVFB")) return;
    qputenv("MIRSA_BENCH_XVFB", "1");
    QList<QByteArray> args{xvfb.toLocal8Bit(), "-a", "-s", QByteArray("-screen 0 ") + screen};
    for (int i = 0; i < argc; ++i)
        args << argv[i];
    QList<char*> raw;
    for (QByteArray& a : args)
        raw << a.data();
    raw << nullptr;
    execv(raw[0], raw.data());
}

// The Qt platform to draw on, "xcb" or "offscreen", set for this process and its children.
inline QByteArray useDisplay(int argc, char** argv)
{
    QByteArray platform = "xcb";
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        rerunUnderXvfb(argc, argv, "1280x800x24");
        platform = "offscreen";
    }
    qputenv("QT_QPA_PLATFORM", platform);
    return platform;
}

} // namespace bench
