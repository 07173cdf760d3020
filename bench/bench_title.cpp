// SPDX-License-Identifier: GPL-3.0-or-later
// The road to Play in the app itself, against the demo catalogue and its stream add-on served by
// mirsa-demo-server in a process of its own: a tap on a title tile to the title screen's first
// frame (warm: the page's types loaded by one tap before), and Play to the first video frame on
// screen, against two baselines on the same film from the same server: the mpv command, its whole
// run with --frames=1 (process start-up and quitting included), and the least libmpv client in
// this process (bare_player.h: loadfile to first picture, its core and render context made
// before). Ours includes the add-on's answer, the page and its player's start-up (a new core and
// render context per page), so against the bare client it carries more than the film's opening. Needs an X display; without one it runs itself
// under xvfb-run.
#include "bare_player.h"
#include "demo_app.h"
#include "loop_until.h"
#include "platform/mpv_item.h"
#include "platform/mpv_player.h"
#include "services/store.h"
#include "ui/common/title_list.h"
#include "ui/player/player_screen_controller.h"
#include "ui/shell/engine.h"
#include "ui/shell/fonts.h"
#include "ui/shell/theme.h"
#include "x_display.h"

#include "platform/block_on.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QtQml/QQmlExtensionPlugin>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

#include <algorithm>

// Drives the app's own QML window with synthetic clicks and keys and reads the clock when the
// awaited frame arrives. The helpers find what to click by walking the live item tree, since
// nothing here holds pointers to the app's pages. Two loops share that window: the first opens and
// closes the title screen and leaves it open at the end, which is where the second starts pressing
// Play. Round 0 of both is a warm-up whose figures are dropped. The second loop also takes the
// film's address from the player page and hands it to the two baselines.
Q_IMPORT_QML_PLUGIN(MirsaPlugin)

namespace {

// Takes a copy, so sorting leaves the caller's list in order. An even count gives the mean of the
// middle two: 10, 1, 3, 2 sorts to 1, 2, 3, 10 and yields 2.5. An empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The item comes first, then each child's whole subtree, so searches over this list return a
// parent before its descendants. `item` must not be null.
QList<QQuickItem*> itemsUnder(QQuickItem* item)
{
    QList<QQuickItem*> out{item};
    for (QQuickItem* child : item->childItems())
        out += itemsUnder(child);
    return out;
}

bool shown(const QQuickItem* item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible()) return false;
    return true;
}

QQuickItem* stackOf(QQuickWindow* window)
{
    for (QQuickItem* item : itemsUnder(window->contentItem()))
        if (item->inherits("QQuickStackView")) return item;
    return nullptr;
}

QQuickItem* page(QQuickWindow* window)
{
    QQuickItem* stack = stackOf(window);
    return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
}

// False while a page transition runs and also while there is no stack yet, so it can be polled
// from start-up on.
bool settled(QQuickWindow* window)
{
    QQuickItem* stack = stackOf(window);
    return stack && !stack->property("busy").toBool();
}

QQuickItem* filmTile(QQuickWindow* window)
{
    for (QQuickItem* item : itemsUnder(window->contentItem())) {
        // Items without a `titles` property of this type give null here and are skipped.
        auto* titles = item->property("titles").value<TitleList*>();
        if (!titles || !shown(item) || item->width() < 50) continue;
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // click() aims at the centre, so the centre is what has to be inside the window: at
        // 1280x800 that means x from 100 to 1220 and y no greater than 740.
        if (c.x() < 100 || c.x() > window->width() - 60 || c.y() > window->height() - 60) continue;
        if (titles->metaAt(item->property("index").toInt()).type == QLatin1String("movie"))
            return item;
    }
    return nullptr;
}

// `under` itself is a candidate too; null when nothing below it has that object name.
QQuickItem* named(QQuickItem* under, const char* name)
{
    for (QQuickItem* item : itemsUnder(under))
        if (item->objectName() == QLatin1String(name)) return item;
    return nullptr;
}

void click(QQuickWindow* window, QQuickItem* item)
{
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        bench::rerunUnderXvfb(argc, argv, "1280x800x24");
        QTextStream(stderr) << "bench_title: needs an X display or xvfb-run\n";
        return 1;
    }
    // The platform plugin is chosen when QGuiApplication is constructed, so this has to be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QTextStream out(stdout);
    QTemporaryDir home;
    bench::DemoServer server({QStringLiteral("--home"), home.path()});
    if (!server.ok()) {
        out << "bench_title: the demo server did not start\n";
        return 1;
    }
    for (const QString& line : server.env())
        qputenv(line.section(u'=', 0, 0).toUtf8(), line.section(u'=', 1).toUtf8());
    qputenv("MIRSA_HOME", home.path().toUtf8());
    initVideoOutput();
    QGuiApplication gui(argc, argv);
    initMediaPlayer();
    loadFonts();
    useStyle();
    blockOn(app().init());
    app().setLang(QStringLiteral("de"));

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window || !QTest::qWaitForWindowExposed(window)) return 1;
    window->resize(1280, 800);
    if (!waitFor([&] { return filmTile(window) != nullptr; }, 30000)) {
        out << "bench_title: no film tile\n";
        return 1;
    }
    QTest::qWait(2000);

    // Tap to the first frame drawn with the title screen on the stack.
    QList<double> taps;
    const int tapReps = 12;
    // Runs 13 rounds for 12 figures.
    for (int i = 0; i <= tapReps; ++i) {
        QQuickItem* tile = filmTile(window);
        if (!tile) return 1;
        QElapsedTimer clock;
        double ms = 0;
        bench::LoopUntil drawn([&] { return ms > 0; });
        // The signal can come from the render thread. The queued connection with the window as
        // context runs the lambda on the GUI thread, where the item tree and `ms` may be touched;
        // the wait in the event queue is part of the figure.
        const auto swapped = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&] {
                if (ms == 0 && page(window) && page(window)->objectName() == QLatin1String("titleScreen"))
                    ms = double(clock.nsecsElapsed()) / 1e6;
                drawn.check();
            },
            Qt::QueuedConnection);
        clock.start();
        click(window, tile);
        if (!drawn.run(10000)) return 1;
        QObject::disconnect(swapped);
        if (i > 0) taps << ms; // the first loads the page's types: not warm
        // The first frame comes while the push may still be animating, so the transition is left
        // to end before Escape is sent.
        waitFor([&] { return settled(window); }, 5000);
        // The last round stays on the title screen, which the Play loop needs.
        if (i < tapReps) {
            QTest::keyClick(window, Qt::Key_Escape);
            waitFor([&] { return settled(window) && page(window)->objectName() != QLatin1String("titleScreen"); }, 5000);
            QTest::qWait(200);
        }
    }
    out << "tap on a tile to the title screen's first frame, median of " << taps.size()
        << " warm taps: " << QString::number(median(taps), 'f', 1) << " ms (goal <= 100 ms)\n";

    // Play to the first picture, against mpv on the same URL.
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    QList<double> ours, theirs, bare, pages;
    QString url;
    const int playReps = 5;
    for (int i = 0; i <= playReps; ++i) {
        waitFor([&] { return settled(window) && named(page(window), "playButton"); }, 10000);
        QQuickItem* play = named(page(window), "playButton");
        QObject* flick = named(page(window), "titlePage");
        if (!play || !flick) return 1;
        // Scrolls the button to 400 px below the top of the view, so the click can reach it: at
        // content y 900, contentY becomes 500.
        flick->setProperty("contentY", play->mapToItem(flick->property("contentItem").value<QQuickItem*>(), QPointF()).y() - 400);
        QTest::qWait(300);
        QElapsedTimer clock;
        double ms = 0, pageMs = 0;
        MpvItem* video = nullptr;
        bench::LoopUntil first([&] { return ms > 0; });
        QMetaObject::Connection framed;
        // Asks for a frame as soon as the page changes. The signal is named as a string because
        // the stack is held as a plain QQuickItem.
        const auto pushed = QObject::connect(stackOf(window), SIGNAL(currentItemChanged()), window, SLOT(requestUpdate()));
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Once `video` is set, later ticks return here, so frameRendered is connected once a
            // round. The page's time is noted on the first tick that sees it, to about a
            // millisecond, even if its video item turns up later.
            if (video || !page(window) || page(window)->objectName() != QLatin1String("playerScreen")) return;
            if (pageMs == 0) pageMs = double(clock.nsecsElapsed()) / 1e6;
            for (QQuickItem* item : itemsUnder(page(window)))
                if (auto* v = qobject_cast<MpvItem*>(item)) video = v;
            if (!video) return;
            framed = QObject::connect(video, &MpvItem::frameRendered, [&] {
                if (ms == 0) ms = double(clock.nsecsElapsed()) / 1e6;
                first.check();
            });
        });
        poll.start();
        clock.start();
        click(window, play);
        if (!first.run(20000)) {
            out << "bench_title: no picture within 20 s\n";
            return 1;
        }
        // The timer's and the signals' lambdas hold this round's locals by reference, so they are
        // cut off before the round ends.
        poll.stop();
        QObject::disconnect(framed);
        QObject::disconnect(pushed);
        // Read before Escape, while the player page is still the current one.
        url = page(window)->property("controller").value<PlayerScreenController*>()->args().url;
        if (i > 0) {
            ours << ms;
            pages << pageMs;
        }
        QTest::keyClick(window, Qt::Key_Escape);
        waitFor([&] { return settled(window) && page(window)->objectName() == QLatin1String("titleScreen"); }, 5000);
        QTest::qWait(300);
        if (i > 0 && !mpv.isEmpty()) {
            QProcess p;
            QElapsedTimer c;
            c.start();
            p.start(mpv, {"--no-config", "--vo=gpu", "--gpu-context=x11egl", "--hwdec=no", "--ao=null",
                          "--geometry=1280x668", "--frames=1", "--really-quiet", url});
            p.waitForFinished(30000);
            // Process creation to exit; a run with a non-zero exit code adds no figure, so this
            // list can be shorter than `ours`.
            if (p.exitCode() == 0) theirs << double(c.nsecsElapsed()) / 1e6;
        }
        // A run that yields no picture adds nothing to `bare`.
        if (i > 0)
            if (const auto floor = bench::barePlayerFirstFrame(url, QSize(1280, 668), {})) bare << *floor;
    }
    out << "Play to the first video frame (" << url << "), median of " << ours.size()
        << ": " << QString::number(median(ours), 'f', 1) << " ms, of which "
        << QString::number(median(pages), 'f', 1)
        << " ms to the player page (the add-on's answer and the page made)\n";
    // The check for an empty list also keeps the ratio from dividing by a median of 0. With
    // medians of 260 and 200 ms it prints 1.30x, just within the goal.
    if (!theirs.isEmpty())
        out << "mpv --frames=1 on the same URL, whole run, median of " << theirs.size() << ": "
            << QString::number(median(theirs), 'f', 1) << " ms; ratio "
            << QString::number(median(ours) / median(theirs), 'f', 2) << "x (goal <= 1.30x)\n";
    else
        out << "mpv command not installed: no comparison\n";
    if (!bare.isEmpty())
        out << "bare libmpv client, loadfile to first picture, median of " << bare.size() << ": "
            << QString::number(median(bare), 'f', 1) << " ms; ratio "
            << QString::number(median(ours) / median(bare), 'f', 2) << "x\n";
    // The goals are printed, not enforced: a slow result still exits with 0, and 1 means that a
    // step could not be carried out.
    return 0;
}
