// SPDX-License-Identifier: GPL-3.0-or-later
// Levels 50 films through the app's queue against a local subtitle add-on with film-sized
// files: wall time against the floor the 400 ms pacing of subtitle lists sets, and the CPU
// time of parsing and scoring one title.

#include "bench_data.h"
#include "platform/block_on.h"
#include "services/freq_load.h"
#include "services/store.h"
#include "support/fake_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>

int main(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    QTemporaryDir home;
    qputenv("MIRSA_HOME", home.path().toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    constexpr int titles = 50;

    bool real = false;
    const QString list = bench::listText(QStringLiteral("de"), &real);
    const QString file = bench::srt(bench::cues(bench::lines(list, 1500)));
    FakeServer server;
    server.route("/freq/de/de_50k.txt", FakeServer::text(list.toUtf8()));
    server.route("/files/*", FakeServer::text(file.toUtf8()));
    server.route("/os/subtitles/movie/*", [&](const FakeServer::Request& r) {
        const QString id = QFileInfo(r.path()).baseName();
        return FakeServer::json(
            {{"subtitles",
              {{{"url", server.url("/files/" + id + ".srt").toStdString()}, {"lang", "deu"}}}}});
    });
    qputenv("MIRSA_FREQ_BASE", server.url("/freq").toUtf8());
    qputenv("MIRSA_OPENSUBTITLES_BASE", server.url("/os").toUtf8());

    AppState state;
    blockOn(state.init());
    state.langCode = QStringLiteral("de");
    blockOn(loadFreq(langById(QStringLiteral("de")))); // the list loads once per run, not per title

    // CPU time of one title's parse and score, the work the event loop does per title.
    FreqList freq = FreqList::parse(list, langById(QStringLiteral("de")));
    const std::clock_t c0 = std::clock();
    for (int i = 0; i < 10; ++i)
        scoreCueList(parseSubtitles(file), langById(QStringLiteral("de")), freq, "subtitles");
    const double cpuMs = double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC / 10;

    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QObject::connect(&state, &AppState::changed, &loop, [&] {
        if (state.levellingLeft(QStringLiteral("de")) == 0) loop.quit();
    });
    for (int i = 0; i < titles; ++i) {
        Meta m;
        m.id = QStringLiteral("tt%1").arg(1000 + i);
        m.type = QStringLiteral("movie");
        state.queueScore(m);
    }
    loop.exec();
    const double seconds = double(wall.elapsed()) / 1000.0;
    const double floor = (titles - 1) * 0.4;
    QTextStream(stdout) << "levelling: " << titles << " films (" << (real ? "real" : "made-up")
                        << " German list, 1500-cue files) in " << seconds << " s; pacing floor "
                        << floor << " s; ratio " << seconds / floor << "\n"
                        << "levelling: parse + score per title " << cpuMs << " ms CPU\n";
    return state.scoredCount == titles ? 0 : 1;
}
