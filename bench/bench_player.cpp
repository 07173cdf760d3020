// SPDX-License-Identifier: GPL-3.0-or-later
// The player layer on a generated 1080p H.264 file, each figure against a baseline in the same
// run: the first picture on screen after open, against the least libmpv client that shows one
// (bare_player.h), the two interleaved; and CPU time while playing with software decoding,
// against `mpv --vo=gpu` (OpenGL through EGL, the only X11 OpenGL context Debian's mpv has).
// Needs an X display; without one it runs itself under xvfb-run. Whole-process and wall-clock
// timings, so it takes no Google Benchmark flags beyond the repetition count: each repetition is
// four pairs of first pictures (short and noisy), and the CPU is measured at most three times.
#include "bare_player.h"
#include "loop_until.h"
#include "platform/mpv_item.h"
#include "platform/mpv_player.h"
#include "support/test_media.h"
#include "x_display.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>

extern char** environ;

namespace {

constexpr int playSeconds = 6;
constexpr QSize screenSize(1920, 1080);

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty()    ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct ProcessCost {
    double wallMs = 0;
    double cpuMs = 0;
    bool ok = false;
};

// Runs a program to its end; its own wall-clock and CPU time (user + system, all threads).
ProcessCost run(const QStringList& args)
{
    QList<QByteArray> bytes;
    for (const QString& a : args)
        bytes << a.toLocal8Bit();
    QList<char*> argv;
    for (QByteArray& b : bytes)
        argv << b.data();
    argv << nullptr;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {double(clock.nsecsElapsed()) / 1e6, ms(usage.ru_utime) + ms(usage.ru_stime),
            WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

struct Startup {
    double toPlaying = 0;
    double toFrame = 0;
};

// One open in a fresh 1080p view already on screen, its player made and settled first.
std::optional<Startup> openOnce(const QString& file)
{
    QQuickWindow window;
    window.resize(screenSize);
    auto* view = new MpvItem(window.contentItem());
    view->setSize(screenSize);
    MpvPlayer player(MpvPlayer::Options{.video = true, .audio = false});
    view->setPlayer(&player);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return std::nullopt;
    QTest::qWait(300); // settled: the render context exists now
    Startup s;
    QElapsedTimer clock;
    clock.start();
    bench::LoopUntil both([&] { return s.toFrame > 0 && s.toPlaying > 0; });
    QObject::connect(&player, &MediaPlayer::playingChanged, [&](bool on) {
        if (on && s.toPlaying == 0) s.toPlaying = double(clock.nsecsElapsed()) / 1e6;
        both.check();
    });
    QObject::connect(view, &MpvItem::frameRendered, [&] {
        if (s.toFrame == 0) s.toFrame = double(clock.nsecsElapsed()) / 1e6;
        both.check();
    });
    player.openFile(file);
    if (!both.run(20000)) return std::nullopt;
    return s;
}

// The child of the CPU measurement: play seconds of the file in a 1080p window, then quit.
int playChild(const QString& file, int seconds)
{
    QQuickWindow window;
    window.resize(screenSize);
    auto* view = new MpvItem(window.contentItem());
    view->setSize(screenSize);
    MpvPlayer player(MpvPlayer::Options{.video = true, .audio = false});
    view->setPlayer(&player);
    QObject::connect(&player, &MediaPlayer::positionChanged, [&](qint64 ms) {
        if (ms >= seconds * 1000) QGuiApplication::quit();
    });
    QObject::connect(&player, &MediaPlayer::errorOccurred, [] { QGuiApplication::exit(1); });
    window.show();
    player.openFile(file);
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        bench::rerunUnderXvfb(argc, argv, "1920x1080x24");
        QTextStream(stderr) << "bench_player: needs an X display or xvfb-run\n";
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    initVideoOutput();
    QGuiApplication app(argc, argv);
    initMediaPlayer();
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child-play"))
        return playChild(args.value(2), args.value(3).toInt());

    int reps = 5;
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--benchmark_repetitions=")))
            reps = std::max(1, a.section('=', 1).toInt());
    QTextStream out(stdout);
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty()) {
        out << "bench_player: the mpv command is not installed (scripts/install-deps)\n";
        return 1;
    }
    QTemporaryDir dir;
    out << "bench_player: making 10 s of 1080p H.264 ..." << Qt::endl;
    const testmedia::Made made =
        testmedia::make(dir.path(), QStringLiteral("1080p.mkv"), QStringLiteral("1920x1080"));
    if (made.path.isEmpty()) {
        out << "bench_player: " << made.error << "\n";
        return 1;
    }

    // Warm the file cache and both clients once, unmeasured.
    if (!openOnce(made.path) || !bench::barePlayerFirstFrame(made.path, screenSize)) {
        out << "bench_player: no picture within 20 s\n";
        return 1;
    }
    const int pairs = 4 * reps;
    QList<double> frame, playing, bare, ratios;
    for (int i = 0; i < pairs; ++i) {
        // Alternate which goes first, so that neither always meets a warmer machine.
        std::optional<Startup> ours;
        std::optional<double> floor;
        if (i % 2) floor = bench::barePlayerFirstFrame(made.path, screenSize);
        ours = openOnce(made.path);
        if (!(i % 2)) floor = bench::barePlayerFirstFrame(made.path, screenSize);
        if (!ours || !floor) {
            out << "bench_player: no picture within 20 s\n";
            return 1;
        }
        frame << ours->toFrame;
        playing << ours->toPlaying;
        bare << *floor;
        ratios << ours->toFrame / *floor;
    }
    auto line = [&](const QString& what, const QString& figure) {
        out << what.leftJustified(58) << figure << "\n";
    };
    auto ms = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral(" ms"); };
    out << "first picture, medians of " << pairs
        << " interleaved pairs, 1080p H.264, software decoding\n";
    line("ours: open to playing", ms(median(playing)));
    line("ours: open to first picture on screen", ms(median(frame)));
    line("bare libmpv client: loadfile to first picture on screen", ms(median(bare)));
    line("ratio first picture ours / bare client",
         QStringLiteral("%1x (goal <= 1.30x)").arg(median(ratios), 0, 'f', 2));

    QList<double> ourCpu, theirCpu, cpuRatios;
    const int cpuRuns = std::min(reps, 3);
    for (int i = 0; i < cpuRuns; ++i) {
        const ProcessCost a =
            run({args.value(0), "--child-play", made.path, QString::number(playSeconds)});
        const ProcessCost b = run({mpv, "--no-config", "--vo=gpu", "--gpu-context=x11egl",
                                   "--hwdec=no", "--ao=null", "--geometry=1920x1080",
                                   QStringLiteral("--length=%1").arg(playSeconds), made.path});
        if (!a.ok || !b.ok) {
            out << "bench_player: a playback run failed (ours ok=" << a.ok << ", mpv ok=" << b.ok
                << ")\n";
            return 1;
        }
        ourCpu << a.cpuMs;
        theirCpu << b.cpuMs;
        cpuRatios << a.cpuMs / b.cpuMs;
    }
    out << "CPU for " << playSeconds << " s of 1080p, whole process, medians of " << cpuRuns
        << " interleaved runs\n";
    line("ours: CPU time", ms(median(ourCpu)));
    line("mpv --vo=gpu: CPU time", ms(median(theirCpu)));
    line("ratio CPU ours / mpv",
         QStringLiteral("%1x (goal <= 1.20x)").arg(median(cpuRatios), 0, 'f', 2));
    return 0;
}
