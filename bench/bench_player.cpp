// SPDX-License-Identifier: GPL-3.0-or-later
// The player layer on a generated 1080p H.264 file, each figure against a baseline in the same
// run: the first picture on screen after open, against the least libmpv client that shows one
// with the same options (bare_player.h), the two interleaved, both with sound as the app plays a
// film (on a machine without a sound device, that is the probe of its outputs); and CPU time while
// playing with software decoding, against `mpv --vo=gpu` (OpenGL through EGL, the only X11 OpenGL
// context Debian's mpv has). Needs an X display; without one it runs itself under xvfb-run.
// Whole-process and wall-clock timings, so it takes no Google Benchmark flags beyond the repetition
// count: each repetition is four pairs of first pictures (short and noisy), and the CPU is measured
// at most three times. The CPU is measured twice for ours: the video view alone, and the player
// screen's session with its view (what a viewing runs); the session's memory is its peak (VmHWM)
// above the same window left idle without a player.
#include "bare_player.h"
#include "loop_until.h"
#include "platform/block_on.h"
#include "platform/mpv_item.h"
#include "platform/mpv_player.h"
#include "process_cost.h"
#include "services/store.h"
#include "support/test_media.h"
#include "ui/player/player_session.h"
#include "x_display.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int playSeconds = 6;
constexpr QSize screenSize(1920, 1080);

struct Startup {
    double toPlaying = 0;
    double toFrame = 0;
};

// The player as the player screen makes it for a film.
constexpr MpvPlayer::Options filmPlayer{.video = true, .audio = true};

// One open in a fresh 1080p view already on screen, its player made and settled first.
std::optional<Startup> openOnce(const QString& file)
{
    QQuickWindow window;
    window.resize(screenSize);
    auto* view = new MpvItem(window.contentItem());
    view->setSize(screenSize);
    MpvPlayer player(filmPlayer);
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

// The children of the CPU and memory measurements: play seconds of the file in a 1080p window,
// through the video view alone ("view"), through a player session ("session"), or show the
// window with its view and play nothing for as long ("idle"); then quit.
// The resident memory of this process at its largest so far, in MB. (The rusage a parent gets
// would count the parent's own memory in: Linux keeps that figure across fork and exec.)
double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Writes the child's peak memory where its parent reads it, as it quits.
void reportPeak(const QString& path)
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [path] {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) out.write(QByteArray::number(peakMb()));
    });
}

double readPeak(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll().toDouble() : 0;
}

int playChild(const QString& mode, const QString& file, int seconds, const QString& peakFile)
{
    reportPeak(peakFile);
    QQuickWindow window;
    window.resize(screenSize);
    auto* view = new MpvItem(window.contentItem());
    view->setSize(screenSize);
    PlayerSession::makePlayer = [](bool video) {
        return std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = video, .audio = false});
    };
    if (mode == QLatin1String("idle")) {
        window.show();
        QTimer::singleShot(seconds * 1000, [] { QGuiApplication::quit(); });
        return QGuiApplication::exec();
    }
    std::unique_ptr<MpvPlayer> player;
    std::unique_ptr<PlayerSession> session;
    MediaPlayer* playing = nullptr;
    // A session keeps the learner's state: a fresh one, in a home of its own.
    QTemporaryDir home;
    if (mode == QLatin1String("session")) {
        qputenv("MIRSA_HOME", home.path().toLocal8Bit());
        blockOn(app().init());
        session = std::make_unique<PlayerSession>();
        session->setWindow(&window);
        PlayerArgs args;
        args.title = QStringLiteral("Bench");
        args.label = QStringLiteral("1080p");
        args.url = file;
        args.lang = langById(QStringLiteral("de"));
        session->open(args);
        playing = session->player();
    } else {
        player = std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = true, .audio = false});
        playing = player.get();
    }
    view->setPlayer(playing);
    QObject::connect(playing, &MediaPlayer::positionChanged, [&](qint64 ms) {
        if (ms >= seconds * 1000) QGuiApplication::quit();
    });
    QObject::connect(playing, &MediaPlayer::errorOccurred, [] { QGuiApplication::exit(1); });
    window.show();
    if (player) player->openFile(file);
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
        return playChild(args.value(2), args.value(3), args.value(4).toInt(), args.value(5));

    const int reps = bench::repetitions(args);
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
    if (!openOnce(made.path) || !bench::barePlayerFirstFrame(made.path, screenSize, filmPlayer)) {
        out << "bench_player: no picture within 20 s\n";
        return 1;
    }
    const int pairs = 4 * reps;
    QList<double> frame, playing, bare, ratios;
    for (int i = 0; i < pairs; ++i) {
        // Alternate which goes first, so that neither always meets a warmer machine.
        std::optional<Startup> ours;
        std::optional<double> floor;
        if (i % 2) floor = bench::barePlayerFirstFrame(made.path, screenSize, filmPlayer);
        ours = openOnce(made.path);
        if (!(i % 2)) floor = bench::barePlayerFirstFrame(made.path, screenSize, filmPlayer);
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
        << " interleaved pairs, 1080p H.264, software decoding, with sound\n";
    line("ours: open to playing", ms(bench::median(playing)));
    line("ours: open to first picture on screen", ms(bench::median(frame)));
    line("bare libmpv client: loadfile to first picture on screen", ms(bench::median(bare)));
    line("ratio first picture ours / bare client",
         QStringLiteral("%1x (goal <= 1.30x)").arg(bench::median(ratios), 0, 'f', 2));

    // The session opens web addresses only: the file is served over HTTP on this machine.
    QTcpServer http;
    const QByteArray film = [&] {
        QFile f(made.path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    http.listen(QHostAddress::LocalHost);
    QObject::connect(&http, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = http.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &film] {
                if (!socket->readAll().contains("\r\n\r\n")) return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/x-matroska\r\n"
                              "Content-Length: " +
                              QByteArray::number(film.size()) + "\r\nConnection: close\r\n\r\n");
                socket->write(film);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/1080p.mkv").arg(http.serverPort());

    QList<double> viewCpu, sessionCpu, theirCpu, viewRatios, sessionRatios, idleMb, viewMb,
        playingMb;
    const int cpuRuns = std::min(reps, 3);
    for (int i = 0; i < cpuRuns; ++i) {
        const QString secs = QString::number(playSeconds);
        const QString peak = dir.filePath(QStringLiteral("peak"));
        const bench::ProcessCost a =
            bench::run({args.value(0), "--child-play", "view", made.path, secs, peak});
        const double viewPeak = readPeak(peak);
        const bench::ProcessCost b =
            bench::runServed({args.value(0), "--child-play", "session", url, secs, peak});
        const double sessionPeak = readPeak(peak);
        const bench::ProcessCost idle =
            bench::run({args.value(0), "--child-play", "idle", made.path, secs, peak});
        const double idlePeak = readPeak(peak);
        const bench::ProcessCost c = bench::run(
            {mpv, "--no-config", "--vo=gpu", "--gpu-context=x11egl", "--hwdec=no", "--ao=null",
             "--geometry=1920x1080", QStringLiteral("--length=%1").arg(playSeconds), made.path});
        if (!a.ok || !b.ok || !idle.ok || !c.ok) {
            out << "bench_player: a playback run failed (view ok=" << a.ok
                << ", session ok=" << b.ok << ", idle ok=" << idle.ok << ", mpv ok=" << c.ok
                << ")\n";
            return 1;
        }
        viewCpu << a.cpuMs;
        sessionCpu << b.cpuMs;
        theirCpu << c.cpuMs;
        viewRatios << a.cpuMs / c.cpuMs;
        sessionRatios << b.cpuMs / c.cpuMs;
        idleMb << idlePeak;
        viewMb << viewPeak;
        playingMb << sessionPeak;
    }
    out << "CPU for " << playSeconds << " s of 1080p, whole process, medians of " << cpuRuns
        << " interleaved runs\n";
    line("ours, video view alone: CPU time", ms(bench::median(viewCpu)));
    line("ours, player session and view (served over HTTP): CPU", ms(bench::median(sessionCpu)));
    line("mpv --vo=gpu: CPU time", ms(bench::median(theirCpu)));
    line("ratio CPU video view / mpv",
         QStringLiteral("%1x (goal <= 1.20x)").arg(bench::median(viewRatios), 0, 'f', 2));
    line("ratio CPU player session / mpv",
         QStringLiteral("%1x (goal <= 1.20x)").arg(bench::median(sessionRatios), 0, 'f', 2));
    auto mb = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral(" MB"); };
    line("peak memory, window with the view, idle", mb(bench::median(idleMb)));
    line("peak memory, video view alone playing 1080p", mb(bench::median(viewMb)));
    line("peak memory, player session playing 1080p", mb(bench::median(playingMb)));
    line("memory of a playing session above idle",
         QStringLiteral("%1 (goal <= 150 MB)")
             .arg(mb(bench::median(playingMb) - bench::median(idleMb))));
    return 0;
}
