// SPDX-License-Identifier: GPL-3.0-or-later
// The player layer against the mpv command on the same generated 1080p H.264 file, in the
// same run: time from open to `playing` and to the first drawn picture (against
// `mpv --vo=null --ao=null --frames=1`), and CPU time while playing with software decoding
// (against `mpv --vo=gpu`, OpenGL through EGL, the only X11 OpenGL context Debian's mpv has). Needs
// an X display; without one it runs itself under xvfb-run. Whole-process timings, so it takes no
// Google Benchmark flags beyond the repetition count.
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

// One open in a fresh 1080p view already on screen. With `create`, the clock also covers making
// the player (mpv_create, its start and the render context), as a whole mpv process would.
std::optional<Startup> openOnce(const QString& file, bool create)
{
    QQuickWindow window;
    window.resize(1920, 1080);
    auto* view = new MpvItem(window.contentItem());
    view->setSize(QSizeF(1920, 1080));
    std::unique_ptr<MpvPlayer> player;
    auto make = [&] {
        player = std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = true, .audio = false});
        view->setPlayer(player.get());
    };
    if (!create) make();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return std::nullopt;
    QTest::qWait(300); // settled; without `create` the render context exists now
    Startup s;
    QElapsedTimer clock;
    clock.start();
    if (create) make();
    QObject::connect(player.get(), &MediaPlayer::playingChanged, [&](bool on) {
        if (on && s.toPlaying == 0) s.toPlaying = double(clock.nsecsElapsed()) / 1e6;
    });
    QObject::connect(view, &MpvItem::frameRendered, [&] {
        if (s.toFrame == 0) s.toFrame = double(clock.nsecsElapsed()) / 1e6;
    });
    player->openFile(file);
    if (!QTest::qWaitFor([&] { return s.toFrame > 0 && s.toPlaying > 0; }, 20000))
        return std::nullopt;
    return s;
}

// The child of the CPU measurement: play seconds of the file in a 1080p window, then quit.
int playChild(const QString& file, int seconds)
{
    QQuickWindow window;
    window.resize(1920, 1080);
    auto* view = new MpvItem(window.contentItem());
    view->setSize(QSizeF(1920, 1080));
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

    const QStringList once{mpv, "--no-config", "--vo=null", "--ao=null", "--frames=1"};
    // The same without audio: with an audio track the command drains its audio buffer in real
    // time before it exits, which is most of its run.
    const QStringList silent = once + QStringList{"--aid=no"};
    // Warm the file cache and both programs once, unmeasured.
    run(once + QStringList{made.path});
    if (!openOnce(made.path, true)) {
        out << "bench_player: no picture within 20 s\n";
        return 1;
    }
    QList<double> frame, playing, frameCreate, cmd, cmdSilent;
    for (int i = 0; i < reps; ++i) {
        const std::optional<Startup> a = openOnce(made.path, false);
        const std::optional<Startup> b = openOnce(made.path, true);
        if (!a || !b) {
            out << "bench_player: no picture within 20 s\n";
            return 1;
        }
        frame << a->toFrame;
        playing << a->toPlaying;
        frameCreate << b->toFrame;
        cmd << run(once + QStringList{made.path}).wallMs;
        cmdSilent << run(silent + QStringList{made.path}).wallMs;
    }
    auto line = [&](const QString& what, double ms) {
        out << what.leftJustified(62) << QString::number(ms, 'f', 1) << " ms\n";
    };
    out << "medians of " << reps << " runs, 1080p H.264, software decoding\n";
    line("ours: open to playing", median(playing));
    line("ours: open to first picture drawn", median(frame));
    line("ours: new player + open to first picture drawn", median(frameCreate));
    line("mpv --vo=null --ao=null --frames=1 (whole process)", median(cmd));
    line("mpv --vo=null --ao=null --frames=1 --aid=no (whole process)", median(cmdSilent));
    auto ratio = [&](const QString& what, double r, const QString& goal) {
        out << what.leftJustified(62) << QString::number(r, 'f', 2) << goal << "\n";
    };
    ratio("ratio open to first picture / mpv", median(frame) / median(cmd), " (goal <= 1.3)");
    ratio("ratio open to playing / mpv", median(playing) / median(cmd), "");
    ratio("ratio new player + open to picture / mpv --aid=no",
          median(frameCreate) / median(cmdSilent), "");

    QList<double> ourCpu, theirCpu;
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
    }
    const double oc = median(ourCpu), tc = median(theirCpu);
    out << QStringLiteral("CPU for %1 s of 1080p, whole process (median of %2): ours %3 ms, "
                          "mpv --vo=gpu %4 ms\n")
               .arg(playSeconds)
               .arg(cpuRuns)
               .arg(oc, 0, 'f', 0)
               .arg(tc, 0, 'f', 0);
    out << QStringLiteral("ratio CPU ours / mpv:       %1 (goal <= 1.2)\n").arg(oc / tc, 0, 'f', 2);
    return 0;
}
