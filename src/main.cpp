// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: prepare the toolkit, load the state, then show the window. It also runs
// the commands that need the desktop session, which `mirsa` hands over to it.

#include "cli/cli.h"
#include "cli/level_titles.h"
#include "cli/play.h"
#include "platform/heap.h"
#include "platform/image_cache.h"
#include "platform/mpv_item.h"
#include "platform/mpv_player.h"
#include "platform/quit_signals.h"
#include "platform/single_instance.h"
#include "services/account.h"
#include "services/bg_audio.h"
#include "services/store.h"
#include "ui/player/player_session.h"
#include "ui/shell/engine.h"
#include "ui/shell/fonts.h"
#include "ui/shell/theme.h"

#include <QAccessible>
#include <QCoroTask>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(MirsaPlugin)

// Start-up milestones, for timing from outside: QT_LOGGING_RULES="mirsa.startup.info=true".
Q_LOGGING_CATEGORY(lcStartup, "mirsa.startup", QtWarningMsg)

namespace {

// What the first frame does not need: the keyring, and the session bus for the media controls.
void afterFirstFrame()
{
    static bool done = false;
    if (done) return;
    done = true;
    if (app().secretsPending()) app().loadSecrets(); // neither is waited for
    initBgAudio();
}

QCoro::Task<void> start(QQmlApplicationEngine& engine)
{
    useStyle(); // before any view is read: the controls' style is chosen as they are imported
    prepareEngine(engine);
    // While the state loads here, the first frame's views and their imports load on the engine's
    // own thread and the bundled faces on one more (the font database may be used from any
    // thread).
    const auto views = loadFirstViews(engine);
    std::jthread fonts(loadFonts);
    ImageCache::instance().setLimits(2000, 419430400);
    qCInfo(lcStartup) << "toolkit ready";
    // No key is needed to draw the Watch tab: the keyring is asked after the first frame.
    co_await app().init(AppState::ReadWrite, AppState::SecretsLater);
    qCInfo(lcStartup) << "state loaded";
    // The graphics driver loads on a thread of its own while the shell is made. Its loading
    // holds the dynamic loader, for which every new thread and library waits: so it starts once
    // the state's threads are running, and after the accessibility bridge, which starts the
    // session bus's thread the first time an item says what it is.
    QAccessible::isActive();
    std::jthread driver = openGraphicsDriver();
    // Creating the account service registers its sync; it does nothing when signed out.
    Account::instance();
    app().syncInBackground();
    fonts.join();
    QObject* const shell = makeShellAhead(engine);
    // The window asks what the driver's thread asked, and the answer is kept unguarded.
    driver.join();
    engine.setInitialProperties({{QStringLiteral("preparedShell"), QVariant::fromValue(shell)}});
    engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
    qCInfo(lcStartup) << "root component loaded";
    if (engine.rootObjects().isEmpty())
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    else if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first()))
        // Told by the thread that swapped the frame, as it is swapped.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [] {
                qCInfo(lcStartup) << "first frame";
                QMetaObject::invokeMethod(&app(), &afterFirstFrame, Qt::QueuedConnection);
            },
            Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    // A window that shows no frame (started hidden or minimised) gets them all the same.
    QTimer::singleShot(2000, &app(), &afterFirstFrame);
}

} // namespace

int main(int argc, char** argv)
{
    mapLargeBlocksApart();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!args.isEmpty()) {
        cli::setDesktopCommands({&cli::play, &cli::levelTitles});
        if (cli::needsGui(args)) {
            QGuiApplication gui(argc, argv);
            cli::nameApplication();
            initMediaPlayer();
            initVideoOutput();
            return *cli::run(args);
        }
        QCoreApplication core(argc, argv);
        cli::nameApplication();
        return *cli::run(args);
    }

    QGuiApplication gui(argc, argv);
    qCInfo(lcStartup) << "application made";
    cli::nameApplication();
    // One window per set of preferences: a later launch brings this one to the front and ends.
    if (const std::optional<int> handedOver = single_instance::claim()) return *handedOver;
    QGuiApplication::setApplicationDisplayName(QStringLiteral("mirsa"));
    // The name the desktop knows the window by (its menu entry, the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(MIRSA_APP_ID));
    // The player library, and Qt Quick on OpenGL for its picture, before any window.
    initMediaPlayer();
    initVideoOutput();
    quitOnTerminationSignals();
    // Debounced saves still pending when the window closes or the session ends are written,
    // with what an open player still has to remember.
    QObject::connect(&gui, &QCoreApplication::aboutToQuit, [] {
        PlayerSession::closeAll();
        app().flush();
    });
    QQmlApplicationEngine engine;
    auto started = start(engine);
    return QGuiApplication::exec();
}
