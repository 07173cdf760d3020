// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for bench_startup: a Qt Quick window of the app's size holding one rectangle, which
// logs its first frame as the app does.
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcStartup, "mirsa.startup", QtWarningMsg)

int main(int argc, char** argv)
{
    QGuiApplication gui(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { width: 1280; height: 800; visible: true\n"
                    "    Rectangle { anchors.fill: parent; color: \"#111318\" } }\n");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [] { qCInfo(lcStartup) << "first frame"; },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    return QGuiApplication::exec();
}
