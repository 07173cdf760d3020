// SPDX-License-Identifier: GPL-3.0-or-later
// The reader with big books, in a 1280 by 800 window drawn as x_display.h says: the time from
// opening a 1 MB EPUB of one's own to its first drawn page (the word list already loaded, the
// book levelled as at its first opening), the memory a 5 MB book adds to the idle app, and the
// time of each frame while scrolling through it. Word lists come from a local server (the real
// German list when MIRSA_DATA_DIR holds it).
#include "platform/heap.h"
#include "services/store.h"
#include "stack_window.h"
#include "support/fake_library.h"
#include "support/zip_maker.h"
#include "ui/read/read_screen_controller.h"
#include "ui/read/reader_controller.h"
#include "x_display.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(MirsaPlugin)

namespace {

// German words in their list's order when the real list is at hand, else the fake's.
QStringList vocabulary()
{
    QFile list(qEnvironmentVariable("MIRSA_DATA_DIR") + QStringLiteral("/data/freq/de_50k.txt"));
    QStringList words;
    if (list.open(QIODevice::ReadOnly))
        for (const QByteArray& line : list.readAll().split('\n'))
            if (const QString w = QString::fromUtf8(line.split(' ').value(0)); !w.isEmpty())
                words << w;
    if (words.isEmpty())
        for (int i = 0; i < 200; ++i)
            words << FakeLibrary::paragraph(i).split(u' ');
    return words.mid(0, 20000);
}

// An EPUB of chapters of paragraphs of words drawn with the list's skew, of at least `bytes`.
QByteArray makeEpub(qint64 bytes, const QStringList& words)
{
    QRandomGenerator random(7);
    zipmaker::Members members{{"mimetype", "application/epub+zip"},
                              {"META-INF/container.xml", zipmaker::container("OEBPS/book.opf")}};
    QList<std::pair<QString, QString>> items;
    QStringList spine;
    qint64 text = 0;
    // Deflate shrinks such text about twofold.
    for (int c = 0; text < bytes * 2; ++c) {
        QStringList paragraphs;
        for (int p = 0; p < 60; ++p) {
            QStringList sentence;
            const int n = 20 + int(random.bounded(100));
            for (int k = 0; k < n; ++k) {
                const double r = random.generateDouble();
                sentence << words[qsizetype(r * r * r * double(words.size() - 1))];
                if (k % 12 == 11) sentence.last() += u'.';
            }
            paragraphs << sentence.join(u' ') + u'.';
            text += paragraphs.last().size();
        }
        const QString id = QStringLiteral("c%1").arg(c);
        members.append({"OEBPS/" + id + ".xhtml", zipmaker::chapter(paragraphs)});
        items.append({id, id + ".xhtml"});
        spine << id;
    }
    members.append({"OEBPS/book.opf", zipmaker::package(items, spine)});
    QByteArray epub = zipmaker::zip(members);
    return epub;
}

double rssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    mapLargeBlocksApart(); // as the app does
    const QByteArray platform = bench::useDisplay(argc, argv);
    // Frames drawn on the GUI thread, one after another: a frame's time is its whole cost.
    qputenv("QSG_RENDER_LOOP", "basic");
    QTemporaryDir home;
    qputenv("MIRSA_HOME", home.path().toUtf8());
    QGuiApplication gui(argc, argv);
    QTextStream out(stdout);
    FakeLibrary library;
    const QStringList words = vocabulary();
    if (QFile real(qEnvironmentVariable("MIRSA_DATA_DIR") +
                   QStringLiteral("/data/freq/de_50k.txt"));
        real.open(QIODevice::ReadOnly))
        library.server.route("/de/de_50k.txt", FakeServer::text(real.readAll()));
    QCoro::waitFor(app().init());
    app().setLang(QStringLiteral("de"));

    bench::StackWindow window("ReadScreen {}", "function leave() { Nav.back(); }");
    if (!window.problem().isEmpty()) {
        out << "bench_reader: " << window.problem() << '\n';
        return 1;
    }
    QQuickItem* const root = window.stack();
    QQuickView& view = window.view();

    ReadScreenController* tab = nullptr;
    for (QObject* o : root->findChildren<QObject*>())
        if (auto* c = qobject_cast<ReadScreenController*>(o)) tab = c;
    auto top = [&] { return root->property("currentItem").value<QQuickItem*>(); };
    auto reader = [&]() -> ReaderController* {
        QQuickItem* page = top();
        return page && page->objectName() == QLatin1String("readerScreen")
                   ? page->property("controller").value<ReaderController*>()
                   : nullptr;
    };
    QQuickItem* list = nullptr;
    auto listOf = [&] {
        for (QQuickItem* item : top()->findChildren<QQuickItem*>())
            if (item->objectName() == QLatin1String("readerList")) return item;
        return static_cast<QQuickItem*>(nullptr);
    };
    auto leave = [&] {
        QMetaObject::invokeMethod(root, "leave");
        if (!QTest::qWaitFor([&] {
                return root->property("depth").toInt() == 1 && !root->property("busy").toBool();
            }))
            qFatal("bench_reader: the reader did not close");
    };
    // Opens a file and waits for the first frame that shows its paragraphs; gives the time.
    auto open = [&](const QString& path) {
        QElapsedTimer clock;
        clock.start();
        tab->openLocalFile(QUrl::fromLocalFile(path));
        bool drawn = false;
        const auto shown = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
            ReaderController* r = reader();
            if (!drawn && r && !r->loading()) {
                list = listOf();
                drawn = list && list->property("count").toInt() > 0;
            }
        });
        if (!QTest::qWaitFor([&] { return drawn; }, 60000))
            qFatal("bench_reader: the book was never drawn");
        QObject::disconnect(shown);
        return double(clock.nsecsElapsed()) / 1e6;
    };

    const QByteArray small = makeEpub(qint64(1) << 20, words);
    const QByteArray large = makeEpub(qint64(5) << 20, words);
    // The first opening loads the word list: not measured.
    QList<double> times;
    for (int i = 0; i < 8; ++i) {
        const QString path = QDir(home.path()).filePath(QStringLiteral("book%1.epub").arg(i));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(small);
        f.close();
        const double ms = open(path);
        if (i > 0) times << ms;
        if (!reader() || !reader()->error().isEmpty()) {
            out << "bench_reader: the book did not open: " << (reader() ? reader()->error() : "")
                << '\n';
            return 1;
        }
        leave();
    }
    QTest::qWait(2500);
    const double idle = rssMb();

    const QString bigPath = QDir(home.path()).filePath(QStringLiteral("big.epub"));
    QFile f(bigPath);
    f.open(QIODevice::WriteOnly);
    f.write(large);
    f.close();
    const double bigOpen = open(bigPath);
    const int paragraphs = list->property("count").toInt();

    // Scrolling at 1440 px a second at 60 frames a second, for 1500 frames. A frame's time is
    // the work it takes: moving the list, then preparing, drawing and swapping the frame (the
    // frames themselves are paced by the display).
    QList<double> frames;
    QElapsedTimer frameClock;
    double moving = 0;
    bool scrolling = true;
    const auto begin = QObject::connect(&view, &QQuickWindow::beforeFrameBegin, [&] {
        if (scrolling) frameClock.start();
    });
    const auto step = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
        if (!scrolling) return;
        if (frameClock.isValid()) frames << moving + double(frameClock.nsecsElapsed()) / 1e6;
        if (frames.size() >= 1500) {
            scrolling = false;
            return;
        }
        QElapsedTimer move;
        move.start();
        list->setProperty("contentY", list->property("contentY").toDouble() + 24);
        moving = double(move.nsecsElapsed()) / 1e6;
    });
    list->setProperty("contentY", list->property("contentY").toDouble() + 1);
    if (!QTest::qWaitFor([&] { return !scrolling; }, 120000))
        qFatal("bench_reader: scrolling stalled");
    QObject::disconnect(step);
    QObject::disconnect(begin);
    QTest::qWait(2500);
    const double withBook = rssMb();

    std::sort(frames.begin(), frames.end());
    const double worst = frames.isEmpty() ? 0 : frames.last();
    const double p99 = frames.isEmpty() ? 0 : frames[qsizetype(frames.size() * 0.99)];
    const qsizetype over =
        std::count_if(frames.cbegin(), frames.cend(), [](double ms) { return ms > 16; });
    auto line = [&](const QString& what, double value, const QString& unit, const QString& goal) {
        out << what.leftJustified(58) << QString::number(value, 'f', 1) << ' ' << unit << goal
            << '\n';
    };
    out << "on " << platform << ", books of "
        << QString::number(double(small.size()) / (1 << 20), 'f', 2) << " and "
        << QString::number(double(large.size()) / (1 << 20), 'f', 2) << " MiB (" << paragraphs
        << " paragraphs), " << words.size() << " words of vocabulary\n";
    line("open a 1 MB EPUB to its first drawn page, median of 7", median(times), "ms",
         " (goal <= 300)");
    line("the same, slowest of 7", *std::max_element(times.cbegin(), times.cend()), "ms", "");
    line("open the 5 MB EPUB to its first drawn page", bigOpen, "ms", "");
    line("memory with the 5 MB book open, above the idle app", withBook - idle, "MB",
         " (goal <= 80)");
    line("frame time scrolling it, median", median(frames), "ms", "");
    line("frame time scrolling it, 99th percentile", p99, "ms", "");
    line("frame time scrolling it, slowest of 1500", worst, "ms", " (goal <= 16)");
    out << "frames over 16 ms: " << over << " of " << frames.size() << '\n';
    return 0;
}
