// SPDX-License-Identifier: GPL-3.0-or-later
// The audio player with its window hidden, as when the learner listens with the window out of
// the way: a generated MP3 episode served over HTTP from this process, opened in the player page
// with a line of transcript every 3 s (the lyrics follow it, with nothing drawn). The CPU it
// takes over 10 s of playing, against `mpv --no-video` on the same URL. Neither side's start-up
// is counted: ours measures itself from a second after its window was hidden, and mpv's figure
// is the difference between playing 12 s and 2 s. No sound device on either side (null audio
// output, still paced in real time). Needs an X display; without one it runs itself under
// xvfb-run. Each repetition is one of ours and one pair of mpv runs, interleaved.
#include "platform/mpv_player.h"
#include "process_cost.h"
#include "services/store.h"
#include "stack_window.h"
#include "support/fake_server.h"
#include "support/test_media.h"
#include "ui/player/player_screen_controller.h"
#include "x_display.h"

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <sys/resource.h>

Q_IMPORT_QML_PLUGIN(MirsaPlugin)

namespace {

constexpr int playSeconds = 10;

double cpuMsNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

QList<Cue> transcript()
{
    QList<Cue> cues;
    for (int i = 0; i < 40; ++i)
        cues << Cue{std::chrono::milliseconds(i * 3000), std::chrono::milliseconds(i * 3000 + 2800),
                    QStringLiteral("Satz %1: Heute fahren wir mit dem Zug nach Hamburg.").arg(i)};
    return cues;
}

// The child: the player page on the episode; once it plays, the window is hidden, and the CPU
// of the next playSeconds of playing is written to `out` (in ms).
int listenChild(const QString& url, const QString& out)
{
    QTemporaryDir home;
    qputenv("MIRSA_HOME", home.path().toLocal8Bit());
    QCoro::waitFor(app().init());
    app().setLang(QStringLiteral("de"));
    PlayerSession::makePlayer = [](bool video) {
        return std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = video, .audio = false});
    };
    bench::StackWindow window("Item {}",
                              "function openPlayer(args) { Nav.openPlayer(args, false); }");
    if (!window.problem().isEmpty()) return 2;
    QQuickItem* const root = window.stack();
    PlayerArgs args;
    args.title = QStringLiteral("Langsam gesprochen");
    args.label = QStringLiteral("Folge 12");
    args.url = url;
    args.lang = langById(QStringLiteral("de"));
    args.audio = true;
    args.cues = transcript();
    QMetaObject::invokeMethod(root, "openPlayer", Q_ARG(QVariant, QVariant::fromValue(args)));
    auto* page = root->property("currentItem").value<QQuickItem*>();
    if (!page) return 4;
    MediaPlayer* player = page->property("controller").value<PlayerScreenController*>()->player();
    // Hidden once the page has slid in and plays, as the learner would hide it.
    if (!QTest::qWaitFor([&] { return player->playing() && !root->property("busy").toBool(); },
                         20000))
        return 5;
    window.view().hide();
    QTest::qWait(1000);
    // Waited for without polling, so that the wait itself costs nothing.
    const double before = cpuMsNow();
    const qint64 from = player->position();
    QEventLoop played;
    QObject::connect(player, &MediaPlayer::positionChanged, &played, [&](qint64 ms) {
        if (ms >= from + playSeconds * 1000) played.quit();
    });
    QTimer::singleShot(30000, &played, [&] { played.exit(1); });
    if (played.exec() != 0) return 6;
    const double cpu = cpuMsNow() - before;
    QFile result(out);
    if (!result.open(QIODevice::WriteOnly)) return 7;
    result.write(QByteArray::number(cpu));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::useDisplay(argc, argv);
    QGuiApplication gui(argc, argv);
    initMediaPlayer();
    const QStringList args = gui.arguments();
    if (args.value(1) == QLatin1String("--child-listen"))
        return listenChild(args.value(2), args.value(3));

    const int reps = bench::repetitions(args);
    QTextStream out(stdout);
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty()) {
        out << "bench_audio: the mpv command is not installed (scripts/install-deps)\n";
        return 1;
    }
    QTemporaryDir dir;
    const testmedia::Made made =
        testmedia::makeAudio(dir.path(), QStringLiteral("episode.mp3"), 60);
    if (made.path.isEmpty()) {
        out << "bench_audio: " << made.error << "\n";
        return 1;
    }
    QFile episode(made.path);
    if (!episode.open(QIODevice::ReadOnly)) return 1;
    FakeServer server;
    server.route("/episode.mp3", FakeServer::ranged(episode.readAll()));
    const QString url = server.url(QStringLiteral("/episode.mp3"));
    auto theirs = [&](int seconds) {
        return bench::runServed({mpv, "--no-config", "--no-video", "--ao=null",
                                 QStringLiteral("--length=%1").arg(seconds), url});
    };

    const int runs = reps;
    QList<double> ours, mpvCpu, ratios;
    const QString result = dir.filePath(QStringLiteral("cpu"));
    for (int i = 0; i < runs; ++i) {
        QFile::remove(result);
        const bench::ProcessCost child =
            bench::runServed({args.value(0), "--child-listen", url, result});
        const bench::ProcessCost shortRun = theirs(2);
        const bench::ProcessCost longRun = theirs(2 + playSeconds);
        QFile f(result);
        if (!child.ok || !shortRun.ok || !longRun.ok || !f.open(QIODevice::ReadOnly)) {
            out << "bench_audio: a playback run failed (ours ok=" << child.ok
                << ", mpv ok=" << shortRun.ok << "/" << longRun.ok << ")\n";
            return 1;
        }
        const double mine = f.readAll().toDouble();
        const double reference = longRun.cpuMs - shortRun.cpuMs;
        ours << mine;
        mpvCpu << reference;
        ratios << mine / reference;
    }
    auto line = [&](const QString& what, const QString& figure) {
        out << what.leftJustified(58) << figure << "\n";
    };
    auto ms = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral(" ms"); };
    out << "CPU for " << playSeconds << " s of a 64 kb/s MP3 episode served over HTTP, medians of "
        << runs << " interleaved runs\n";
    line("ours, audio player page, window hidden: CPU time", ms(bench::median(ours)));
    line("mpv --no-video: CPU time", ms(bench::median(mpvCpu)));
    line("ratio CPU ours / mpv",
         QStringLiteral("%1x (goal <= 1.20x)").arg(bench::median(ratios), 0, 'f', 2));
    return 0;
}
