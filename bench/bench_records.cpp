// SPDX-License-Identifier: GPL-3.0-or-later
// A learner's years of data: support folders made through the app's own record store (5000 and
// 50000 saved and known words, 5000 history entries) against an empty one, each with the same
// levels of the titles the Watch tab shows. The program runs
// itself once per folder and measure ("--screens <folder>"), so each run starts cold:
// - start to first frame of the whole app (the mirsa binary, against the demo catalogue), and
//   AppState.init in process, and until the progress records are read;
// - the Words tab and then its Known list, each to its first drawn frame;
// - memory (RSS) after both, against the empty folder;
// - one history update: UI-thread time of the call and bytes handed to write() to store it;
// - a swipe that removes a saved word, to the frame that draws it.
// Medians of the repetitions; each ratio in one run. "--make-home <folder> <words>" makes such a
// folder alone, to run the app in under a profiler.
#include "data/curated.h"
#include "demo_app.h"
#include "services/record_store.h"
#include "services/score_store.h"
#include "services/state_file.h"
#include "services/store.h"
#include "ui/shell/engine.h"
#include "ui/shell/theme.h"
#include "ui/words/words_controller.h"
#include "x_display.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <optional>

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty()    ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The Watch tab's curated rows in German, as resolved titles (so the rows fill on the first
// frame without asking the catalogue).
QList<Meta> shownTitles()
{
    QList<Meta> titles;
    for (const Pick& pick : curatedPicks(QStringLiteral("de")) + familyPicks()) {
        Meta m;
        m.id = QStringLiteral("tt7%1").arg(titles.size(), 6, 10, QChar(u'0'));
        m.type = pick.type;
        m.name = pick.title;
        titles << m;
    }
    return titles;
}

// The same level for each title, so each tile tells the share known.
void storeScores(const QString& dir, const QList<Meta>& titles)
{
    qputenv("MIRSA_HOME", dir.toLocal8Bit());
    StateFile file;
    file.open(false);
    ScoreStore scores(file);
    scores.prepare();
    Score score;
    score.level = QStringLiteral("B1");
    score.r95 = 4000;
    score.tokens = 6000;
    score.uniques = 300;
    // Half the words known in the fuller folders, half known in none.
    for (int i = 0; i < 300; ++i) {
        const QString word =
            i % 2 ? QStringLiteral("neu%1").arg(i) : QStringLiteral("kennt%1").arg(i * 13);
        score.words.append({word, 300 - i});
        score.ranks.insert(word, 100 + i * 10);
    }
    for (const Meta& m : titles)
        scores.store(QStringLiteral("de"), m.scoreId(), score);
    qunsetenv("MIRSA_HOME");
}

// A support folder with `words` saved and `words` known German words and, unless empty, 5000
// history entries (40 in each of 125 keys), written through the record store; in every folder
// the same resolved and levelled titles of the Watch tab's rows, as a learner's folder holds.
void makeHome(const QString& dir, int words)
{
    RecordStore store(QDir(dir).filePath(RecordStore::fileName()), false);
    store.hold();
    store.setSetting(QStringLiteral("lang"), QStringLiteral("de"));
    if (words > 0) {
        Progress p;
        p.level = QStringLiteral("B1");
        for (int i = 0; i < words; ++i)
            p.saved.append({QStringLiteral("wort%1").arg(i), QStringLiteral("a meaning"),
                            QStringLiteral("Die Zeile, in der das Wort vorkam, ist ein Satz."),
                            QStringLiteral("Dark S01E01"), 1700000000000 - i});
        for (int i = 0; i < words; ++i)
            p.known.insert(QStringLiteral("kennt%1").arg(i));
        store.setProgress(QStringLiteral("p1|de"), p);
        for (int key = 0; key < 125; ++key) {
            QList<WatchEntry> list;
            for (int i = 0; i < 40; ++i) {
                WatchEntry e;
                e.k = QStringLiteral("tt%1:1:%2").arg(key).arg(i);
                e.t = QStringLiteral("A title");
                e.p = 60000;
                e.d = 3000000;
                e.ts = 1700000000000 - i;
                list << e;
            }
            store.setHistory(key == 0 ? QStringLiteral("p1|de") : QStringLiteral("p%1|de").arg(key),
                             list);
        }
    }
    const QList<Meta> titles = shownTitles();
    for (const Meta& m : titles)
        store.setMeta(m.type + u'|' + m.name, m);
    store.markPopulated();
    store.release();
    if (store.flush()) qFatal("the home could not be written");
    storeScores(dir, titles);
}

double rssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
    return 0;
}

// Milliseconds from `change` to the end of the next frame of `view`.
double toFrame(QQuickView& view, const std::function<void()>& change)
{
    QEventLoop loop;
    QElapsedTimer clock;
    const auto done =
        QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    clock.start();
    change();
    view.update();
    loop.exec();
    QObject::disconnect(done);
    return double(clock.nsecsElapsed()) / 1e6;
}

// The in-process figures of one folder, printed as "<name> <value>" lines.
int screens()
{
    QElapsedTimer loading;
    loading.start();
    bool ready = false;
    [&]() -> QCoro::Task<void> {
        co_await app().init();
        ready = true;
    }();
    while (!ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTextStream(stdout) << "init " << double(loading.nsecsElapsed()) / 1e6 << "\n";
    // The words are read on a thread of their own meanwhile; a learner opens the tab later.
    app().allProgress();
    QTextStream(stdout) << "loaded " << double(loading.nsecsElapsed()) / 1e6 << "\n";
    useStyle();
    QQuickView view;
    prepareEngine(*view.engine());
    view.resize(1280, 800);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport Mirsa\nWordsScreen { width: 1280; height: 800 }",
                      QUrl(QStringLiteral("qrc:/Mirsa/bench_words.qml")));
    QTextStream out(stdout);
    QQuickItem* screen = nullptr;
    view.show();
    out << "words " << toFrame(view, [&] {
        screen = qobject_cast<QQuickItem*>(component.create());
        if (!screen) qFatal("%s", qPrintable(component.errorString()));
        screen->setParentItem(view.contentItem());
    }) << "\n";
    auto* words = screen->property("controller").value<WordsController*>();
    out << "known " << toFrame(view, [&] { words->setListTab(1); }) << "\n";
    toFrame(view, [&] { words->setListTab(0); });
    out << "memory " << rssMb() << "\n";

    WatchEntry e;
    e.k = QStringLiteral("tt0:1:0");
    e.d = 3000000;
    app().recordWatch(QStringLiteral("de"), e);
    app().flush();
    e.p = 75000;
    const qint64 bytes = bytesWritten();
    QElapsedTimer clock;
    clock.start();
    app().recordWatch(QStringLiteral("de"), e);
    const double uiMs = double(clock.nsecsElapsed()) / 1e6;
    app().flush();
    out << "history_ms " << uiMs << "\nhistory_bytes " << bytesWritten() - bytes << "\n";
    if (words->savedCount() > 0) {
        const QString first = app().progress().saved[0].w;
        out << "swipe " << toFrame(view, [&] { words->unsave(first); }) << "\n";
    }
    app().flush();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--make-home") == 0 && i + 2 < argc) {
            // A home to profile the app in: --make-home <folder> <words>.
            QCoreApplication core(argc, argv);
            makeHome(QString::fromLocal8Bit(argv[i + 1]), QByteArray(argv[i + 2]).toInt());
            return 0;
        }
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--screens") == 0) {
            qputenv("MIRSA_HOME", argv[i + 1]);
            qputenv("QT_QUICK_BACKEND", "software");
            QGuiApplication gui(argc, argv);
            return screens();
        }
    const QByteArray platform = bench::useDisplay(argc, argv);
    QGuiApplication gui(argc, argv);
    int runs = 5;
    for (const QString& a : gui.arguments())
        if (a.startsWith(QLatin1String("--benchmark_repetitions=")))
            runs = std::max(1, a.section(u'=', 1).toInt());
    QTextStream out(stdout);
    bench::DemoServer server;
    if (!server.ok()) {
        out << "bench_records: the demo catalogue did not start\n";
        return 1;
    }
    const QProcessEnvironment env = bench::demoEnv(server);

    struct Figures {
        QHash<QString, QList<double>> runs;
        double get(const QString& name) const { return median(runs.value(name)); }
    };
    QHash<int, Figures> at;
    const QList<int> sizes{0, 5000, 50000};
    std::map<int, QTemporaryDir> homes;
    for (const int words : sizes) {
        makeHome(homes[words].path(), words);
        QProcessEnvironment own = env;
        own.insert(QStringLiteral("MIRSA_HOME"), homes[words].path());
        bench::Child(QStringLiteral(MIRSA_BINARY), own).firstFrame(); // warms the file cache
    }
    // The sizes in turn within each repetition, so a machine that gets busier meanwhile weighs on
    // every size alike.
    for (int r = 0; r < runs; ++r)
        for (const int words : sizes) {
            QProcessEnvironment own = env;
            own.insert(QStringLiteral("MIRSA_HOME"), homes[words].path());
            if (const auto ms = bench::Child(QStringLiteral(MIRSA_BINARY), own).firstFrame())
                at[words].runs[QStringLiteral("start")] << *ms;
            QProcess child;
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(),
                        {"--screens", homes[words].path()});
            child.waitForFinished(300000);
            for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
                if (const QList<QByteArray> f = line.split(' '); f.size() == 2)
                    at[words].runs[QString::fromUtf8(f[0])] << f[1].toDouble();
        }

    out << "medians of " << runs << " runs, on " << platform
        << "; homes of 0, 5000 and 50000 saved and known words (5000 history entries)\n";
    const auto row = [&](const QString& what, const QString& name, const QString& unit) {
        out << what.leftJustified(44);
        for (const int words : sizes)
            out << QString::number(at[words].get(name), 'f', 2).rightJustified(12);
        out << " " << unit << "\n";
    };
    out << QString().leftJustified(44) << "       empty          5k         50k\n";
    row("start to first frame", "start", "ms");
    row("AppState.init", "init", "ms");
    row("AppState.init to the progress read", "loaded", "ms");
    row("Words tab opened to drawn", "words", "ms");
    row("Known list opened to drawn", "known", "ms");
    row("memory after Words and Known (RSS)", "memory", "MB");
    row("one history update, UI thread", "history_ms", "ms");
    row("one history update, bytes written", "history_bytes", "B");
    row("swipe removing a saved word to drawn", "swipe", "ms");
    const auto ratio = [&](const QString& what, double value, const QString& goal) {
        out << what.leftJustified(56) << QString::number(value, 'f', 2) << "  (goal " << goal
            << ")\n";
    };
    ratio("start 50k / empty", at[50000].get("start") / at[0].get("start"), "<= 1.2");
    ratio("Words tab 50k / 5k", at[50000].get("words") / at[5000].get("words"), "<= 1.3");
    ratio("Known list 50k / 5k", at[50000].get("known") / at[5000].get("known"), "<= 1.3");
    ratio("memory 50k minus empty, MB", (at[50000].get("memory") - at[0].get("memory")), "<= 60");
    ratio("history bytes 50k / 5k", at[50000].get("history_bytes") / at[5000].get("history_bytes"),
          "1, <= 64 KB");
    return 0;
}
