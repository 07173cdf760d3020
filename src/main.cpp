// SPDX-License-Identifier: GPL-3.0-or-later
// The entry routine: prepare the toolkit, load the state, then show the window.

#include "cli/cli.h"
#include "services/store.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("mirsa"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MIRSA_VERSION));
}

QCoro::Task<void> start(QQmlApplicationEngine& engine)
{
    co_await app().init();
    engine.load(QUrl(QStringLiteral("qrc:/Mirsa/Main.qml")));
    if (engine.rootObjects().isEmpty())
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (!args.isEmpty()) {
        QCoreApplication core(argc, argv);
        nameApplication();
        return *cli::run(args);
    }

    QGuiApplication gui(argc, argv);
    nameApplication();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("mirsa"));
    QQmlApplicationEngine engine;
    auto started = start(engine);
    return QGuiApplication::exec();
}
