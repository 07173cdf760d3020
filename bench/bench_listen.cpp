// SPDX-License-Identifier: GPL-3.0-or-later
// The Listen tab in the app itself, against the demo's podcast directory served by
// mirsa-demo-server in a process of its own. The tab is chosen once (its screen made, German
// shelves fetched); its warm-up then fetches the shelves of the profile's other languages and
// decodes their artwork. Then, for each other language in turn, the language is chosen on the
// Watch tab and the Listen tab is chosen: the time to the first frame drawn with it, and to
// the frame by which every tile in view has its artwork drawn. Needs an X display; without
// one it runs itself under xvfb-run.
#include "demo_app.h"
#include "loop_until.h"
#include "platform/image_cache.h"
#include "platform/mpv_item.h"
#include "platform/mpv_player.h"
#include "services/store.h"
#include "ui/listen/listen_controller.h"
#include "ui/shell/engine.h"
#include "ui/shell/fonts.h"
#include "ui/shell/theme.h"
#include "x_display.h"

#include "platform/block_on.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(MirsaPlugin)

namespace {

const QStringList langs{"de", "fr", "es", "it", "pt", "nl"};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty()    ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QList<QQuickItem*> itemsUnder(QQuickItem* item)
{
    QList<QQuickItem*> out{item};
    for (QQuickItem* child : item->childItems())
        out += itemsUnder(child);
    return out;
}

QQuickItem* named(QQuickWindow* window, const char* property, const QString& value)
{
    for (QQuickItem* item : itemsUnder(window->contentItem()))
        if (item->property(property).toString() == value) return item;
    return nullptr;
}

void click(QQuickWindow* window, QQuickItem* item)
{
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

// Every picture of a tile on screen has been decoded and is drawn (the picture itself stays
// hidden: its rounded copy is what shows).
bool artworkDrawn(QQuickWindow* window, QQuickItem* screen)
{
    int pictures = 0;
    for (QQuickItem* item : itemsUnder(screen)) {
        if (!item->inherits("QQuickImage") || item->property("source").toString().isEmpty())
            continue;
        const QRectF at = item->mapRectToScene(item->boundingRect());
        if (at.top() > window->height() || at.left() > window->width()) continue;
        bool shown = true;
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
            shown = shown && up->isVisible();
        if (!shown) continue;
        if (item->property("status").toInt() != 1) return false;
        ++pictures;
    }
    return pictures > 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        bench::rerunUnderXvfb(argc, argv, "1280x800x24");
        QTextStream(stderr) << "bench_listen: needs an X display or xvfb-run\n";
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QTextStream out(stdout);
    QTemporaryDir home;
    bench::DemoServer server({QStringLiteral("--home"), home.path()});
    if (!server.ok()) {
        out << "bench_listen: the demo server did not start\n";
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
    Profile profile = app().profile();
    profile.langs = langs;
    app().updateProfile(profile);
    app().setLang(langs.first());

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window || !QTest::qWaitForWindowExposed(window)) return 1;
    window->resize(1280, 800);
    QTest::qWait(3000); // the Watch tab settles

    // Chooses a tab by its button in the rail; gives the ms to the first frame drawn after it,
    // and to the frame with every tile's artwork drawn (0 when `artwork` is false).
    const auto choose = [&](const QString& tab, bool artwork) -> std::pair<double, double> {
        QQuickItem* button = named(window, "label", tab);
        if (!button) qFatal("no %s button", qPrintable(tab));
        QElapsedTimer clock;
        double first = 0, drawn = 0;
        QQuickItem* screen = nullptr;
        bench::LoopUntil done([&] { return first > 0 && (!artwork || drawn > 0); });
        const auto swapped = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&] {
                const double ms = double(clock.nsecsElapsed()) / 1e6;
                if (first == 0) first = ms;
                if (!screen) screen = named(window, "objectName", "listenScreen");
                if (artwork && drawn == 0 && screen && artworkDrawn(window, screen)) drawn = ms;
                done.check();
            },
            Qt::QueuedConnection);
        // Frames go on while the artwork arrives.
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, window, &QQuickWindow::update);
        ticking.start(5);
        clock.start();
        click(window, button);
        if (!done.run(20000)) qFatal("bench_listen: %s was not drawn", qPrintable(tab));
        QObject::disconnect(swapped);
        return {first, drawn};
    };

    const auto [coldFirst, coldDrawn] = choose(QStringLiteral("Listen"), true);
    // The warm-up starts 2 s after the tab is made; its languages are warmed one after another.
    auto* ctl = window->findChild<ListenController*>();
    if (!ctl) return 1;
    qsizetype images = -1;
    for (int quiet = 0; quiet < 10;) {
        QTest::qWait(300);
        quiet = ImageCache::instance().count() == images ? quiet + 1 : 0;
        images = ImageCache::instance().count();
    }
    out << "the Listen tab's first choice (screen made, shelves fetched): first frame "
        << QString::number(coldFirst, 'f', 1) << " ms, artwork drawn "
        << QString::number(coldDrawn, 'f', 1) << " ms; " << images << " pictures cached\n";

    QList<double> firsts, drawns;
    for (int round = 0; round < 2; ++round)
        for (const QString& lang : langs.mid(1)) {
            choose(QStringLiteral("Watch"), false);
            app().setLang(lang);
            QTest::qWait(1500);
            const auto [first, drawn] = choose(QStringLiteral("Listen"), true);
            if (ctl->learners()->busy() || ctl->top()->busy() || ctl->learners()->count() == 0) {
                out << "bench_listen: the shelves of " << lang << " were not warmed\n";
                return 1;
            }
            firsts << first;
            drawns << drawn;
        }
    out << "the Listen tab chosen with warmed shelves, median of " << firsts.size()
        << ": first frame " << QString::number(median(firsts), 'f', 1)
        << " ms (goal <= 50 ms), every tile's artwork drawn "
        << QString::number(median(drawns), 'f', 1) << " ms; slowest first frame "
        << QString::number(*std::max_element(firsts.cbegin(), firsts.cend()), 'f', 1)
        << " ms\n";
    QStringList each;
    for (const double ms : std::as_const(firsts))
        each << QString::number(ms, 'f', 1);
    out << "each first frame, in order (" << langs.mid(1).join(u' ') << ", twice): "
        << each.join(QStringLiteral(", ")) << " ms\n";
    return 0;
}
