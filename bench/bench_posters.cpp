// SPDX-License-Identifier: GPL-3.0-or-later
// Memory of the app at rest with 100 posters shown. The window is built as the app builds it,
// in a fresh support directory, against the demo catalogue (in a process of its own, so its
// memory is not counted) and with a TMDB key so the shelves fill. The Watch tab is scrolled
// until the image cache holds 100 posters, left to settle for 3 s, and the resident set read.
// It draws as x_display.h says.
#include "platform/block_on.h"
#include "platform/heap.h"
#include "platform/image_cache.h"
#include "platform/mpv_item.h"
#include "services/store.h"
#include "ui/shell/engine.h"
#include "ui/shell/fonts.h"
#include "ui/shell/theme.h"
#include "x_display.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(MirsaPlugin)

namespace {

constexpr int posters = 100;

// Points the app at a demo catalogue of its own; false when it did not start.
bool startCatalogue(QProcess& server)
{
    server.start(QStringLiteral(DEMO_SERVER), {});
    int bases = 0;
    while (bases < 6 && server.waitForReadyRead(10000))
        while (server.canReadLine()) {
            const QString line = QString::fromUtf8(server.readLine()).trimmed();
            const QString assignment = line.section(u' ', 1);
            qputenv(assignment.section(u'=', 0, 0).toUtf8(), assignment.section(u'=', 1).toUtf8());
            ++bases;
        }
    return bases == 6;
}

// The list of the Watch tab: the first vertical Flickable under the first page of the tabs.
QQuickItem* watchList(QQuickItem* root)
{
    QQuickItem* tabs = nullptr;
    QList<QQuickItem*> queue{root};
    while (!queue.isEmpty() && !tabs) {
        QQuickItem* item = queue.takeFirst();
        if (item->objectName() == QLatin1String("tabPages")) tabs = item;
        queue += item->childItems();
    }
    queue = tabs ? tabs->childItems().mid(0, 1) : QList<QQuickItem*>{};
    while (!queue.isEmpty()) {
        QQuickItem* item = queue.takeFirst();
        const int direction = item->property("flickableDirection").toInt();
        if (item->inherits("QQuickFlickable") &&
            (direction & 2 ||
             (direction == 0 && item->property("contentHeight").toDouble() > item->height())))
            return item;
        queue += item->childItems();
    }
    return nullptr;
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Builds the window as the app does, scrolls and measures; the exit status.
int measure(QTextStream& out, const QByteArray& platform)
{
    loadFonts();
    useStyle();
    ImageCache::instance().setLimits(2000, 419430400);
    QQmlApplicationEngine engine;
    prepareEngine(engine);
    blockOn(app().init());
    Profile profile = app().profile();
    profile.tmdb = QStringLiteral("demo-key");
    app().updateProfile(profile);
    engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        out << "bench_posters: the window did not show\n";
        return 1;
    }
    QQuickItem* list = watchList(window->contentItem());
    if (!list) {
        out << "bench_posters: no vertical list on the Watch tab\n";
        return 1;
    }

    const double atStart = residentMb();
    // Half a screen at a time, each step once the posters in view have come in (a tile scrolled
    // away before its poster arrives drops it), until enough are in or two minutes have passed.
    QElapsedTimer clock;
    clock.start();
    while (ImageCache::instance().count() < posters && clock.elapsed() < 120000) {
        for (qsizetype before = -1; before != ImageCache::instance().count();) {
            before = ImageCache::instance().count();
            QTest::qWait(500);
        }
        const double y = list->property("contentY").toDouble();
        const double last = list->property("originY").toDouble() +
                            list->property("contentHeight").toDouble() - list->height();
        if (y < last) list->setProperty("contentY", std::min(last, y + list->height() / 2));
    }
    const qsizetype shown = ImageCache::instance().count();
    const double scrolled = double(clock.elapsed()) / 1000;
    QTest::qWait(3000);
    out << "on " << platform << ", " << shown << " posters in the image cache after " << scrolled
        << " s of scrolling ("
        << QString::number(double(ImageCache::instance().bytes()) / 1048576, 'f', 1)
        << " MiB decoded)\n"
        << "resident set: " << QString::number(atStart, 'f', 1)
        << " MiB when the window showed; 3 s after the posters "
        << QString::number(residentMb(), 'f', 1) << " MiB (goal <= 250 MB)\n";
    return shown >= posters ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    mapLargeBlocksApart();
    const QByteArray platform = bench::useDisplay(argc, argv);
    // No session bus: the key given below stays in memory, the user's keyring is never asked.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QTemporaryDir home;
    qputenv("MIRSA_HOME", home.path().toUtf8());
    initVideoOutput();
    QGuiApplication gui(argc, argv);
    QTextStream out(stdout);
    QProcess server;
    int status = 1;
    if (startCatalogue(server))
        status = measure(out, platform);
    else
        out << "bench_posters: the demo catalogue did not start\n";
    server.kill();
    server.waitForFinished();
    return status;
}
