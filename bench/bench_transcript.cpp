// SPDX-License-Identifier: GPL-3.0-or-later
// The transcript of a 2,000-line film beside the picture, following playback for 30 s in a
// 1280×800 player page drawn as x_display.h says (Mesa's software OpenGL under xvfb-run when
// there is no display): the time of every frame, a frame asked for every vsync as a playing
// video asks for them, with the player reporting its position before each frame. The player is
// a stand-in that reports what the benchmark says; the lines come in one every 2.5 s, so the
// panel slides on a dozen times and jumps once, from its start to the middle of the film.
// `--without-transcript` measures the same page with the panel turned off.
#include "platform/block_on.h"
#include "services/store.h"
#include "stack_window.h"
#include "support/fake_player.h"
#include "ui/player/player_screen_controller.h"
#include "ui/shell/fonts.h"
#include "x_display.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(MirsaPlugin)

namespace {

QList<Cue> film(int lines)
{
    static const QStringList words{"ich", "weiß", "nicht", "was", "du", "meinst", "aber",
                                   "wir", "müssen", "jetzt", "gehen", "bevor", "es", "dunkel",
                                   "wird", "und", "der", "Zug", "fährt", "ohne", "uns"};
    QList<Cue> cues;
    for (int i = 0; i < lines; ++i) {
        QStringList line;
        for (int k = 0; k < 4 + i % 7; ++k)
            line << words[(i * 7 + k * 3) % words.size()];
        const auto start = std::chrono::milliseconds(2500LL * i);
        cues << Cue{start, start + std::chrono::milliseconds(2000), line.join(u' ') + u'.'};
    }
    return cues;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray platform = bench::useDisplay(argc, argv);
    // Frames drawn on the GUI thread, one after another: a frame's time is its whole cost.
    qputenv("QSG_RENDER_LOOP", "basic");
    QTemporaryDir home;
    qputenv("MIRSA_HOME", home.path().toUtf8());
    // Nothing to fetch: the word list and the translations stay away.
    qputenv("MIRSA_FREQ_BASE", "http://127.0.0.1:9");
    QGuiApplication gui(argc, argv);
    QTextStream out(stdout);
    blockOn(app().init());
    app().setLang(QStringLiteral("de"));
    loadFonts();
    FakePlayer* player = nullptr;
    PlayerSession::makePlayer = [&](bool) {
        auto p = std::make_unique<FakePlayer>();
        player = p.get();
        return p;
    };

    bench::StackWindow window("Item {}",
                              "function openPlayer(args) { Nav.openPlayer(args, false); }");
    if (!window.problem().isEmpty()) {
        out << "bench_transcript: " << window.problem() << '\n';
        return 1;
    }
    QQuickItem* const root = window.stack();
    QQuickView& view = window.view();

    PlayerArgs args;
    args.title = QStringLiteral("Der lange Film");
    args.url = QStringLiteral("https://cdn.example/film.mkv");
    args.lang = langById("de");
    QMetaObject::invokeMethod(root, "openPlayer", Q_ARG(QVariant, QVariant::fromValue(args)));
    if (!QTest::qWaitFor([&] { return player && !root->property("busy").toBool(); }))
        qFatal("bench_transcript: the player page did not open");
    auto* page = root->property("currentItem").value<QQuickItem*>();
    PlayerSession* session = page->property("controller").value<PlayerScreenController*>()->session();
    const QList<Cue> cues = film(2000);
    player->lasting(2500LL * cues.size());
    session->useCues(cues, QStringLiteral("Online German subtitles"));
    player->plays(true);
    QTest::qWait(500);
    if (!page->property("transcriptShown").toBool()) qFatal("bench_transcript: no transcript");
    // The same page without the panel, for what the rest of the page costs.
    const bool without = gui.arguments().contains(QStringLiteral("--without-transcript"));
    if (without) QMetaObject::invokeMethod(page, "toggleTranscript");

    // From the middle of the film, playing on for 30 s; the first frame after the jump is
    // counted too.
    const qint64 from = 2500LL * 1000 + 1200;
    QList<double> frames;
    QElapsedTimer playing;
    QElapsedTimer frameClock;
    double reporting = 0;
    bool running = true;
    const auto begin = QObject::connect(&view, &QQuickWindow::beforeFrameBegin, [&] {
        if (running) frameClock.start();
    });
    const auto step = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
        if (!running) return;
        if (frameClock.isValid()) frames << reporting + double(frameClock.nsecsElapsed()) / 1e6;
        if (playing.elapsed() >= 30000) {
            running = false;
            return;
        }
        QElapsedTimer report;
        report.start();
        player->at(from + playing.elapsed());
        reporting = double(report.nsecsElapsed()) / 1e6;
        view.update();
    });
    playing.start();
    player->seek(from);
    view.update();
    if (!QTest::qWaitFor([&] { return !running; }, 60000)) qFatal("bench_transcript: stalled");
    QObject::disconnect(step);
    QObject::disconnect(begin);

    std::sort(frames.begin(), frames.end());
    const double worst = frames.isEmpty() ? 0 : frames.last();
    const double p99 = frames.isEmpty() ? 0 : frames[qsizetype(double(frames.size()) * 0.99)];
    const qsizetype over =
        std::count_if(frames.cbegin(), frames.cend(), [](double ms) { return ms > 16; });
    auto line = [&](const QString& what, double value, const QString& goal) {
        out << what.leftJustified(58) << QString::number(value, 'f', 2) << " ms" << goal << '\n';
    };
    out << "on " << platform << (without ? ", without the transcript" : "") << ", "
        << cues.size() << " lines, line " << session->cueIdx()
        << " at the end, " << frames.size() << " frames in 30 s\n";
    line("frame time following playback, median", median(frames), "");
    line("frame time following playback, 99th percentile", p99, "");
    line("frame time following playback, slowest", worst, " (goal <= 16)");
    out << "frames over 16 ms: " << over << " of " << frames.size() << '\n';
    return over == 0 ? 0 : 1;
}
