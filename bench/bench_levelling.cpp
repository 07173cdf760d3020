// SPDX-License-Identifier: GPL-3.0-or-later
// Levels 50 films through the app's queue against a local subtitle add-on with film-sized
// files: wall time against the floor the 400 ms pacing of subtitle lists sets, and the CPU
// time of parsing and scoring one title. The pacing hides the work, so the CPU time per title
// is also measured on the real subtitle files of the data folder, each with its language's
// real list: different files, so a slower step in any of them shows.

#include "bench_data.h"
#include "platform/block_on.h"
#include "services/freq_load.h"
#include "services/store.h"
#include "support/fake_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <map>

namespace {

// ms of CPU per call of f, over `repeats` calls.
template <class F> double cpuMs(int repeats, F&& f)
{
    const std::clock_t c0 = std::clock();
    for (int i = 0; i < repeats; ++i)
        f();
    return double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC / repeats;
}

// Every subtitle file of the data folder whose name starts with the id of a language that has
// a real list; each scored once first, as earlier titles warm a list in a real run.
void realTitles(QTextStream& out, double goalMs)
{
    const QString dir = qEnvironmentVariable("MIRSA_DATA_DIR");
    const QStringList names = QDir(dir + QStringLiteral("/fixtures/subs")).entryList(QDir::Files);
    if (dir.isEmpty() || names.isEmpty()) {
        out << "levelling: no real subtitle files (set MIRSA_DATA_DIR)\n";
        return;
    }
    std::map<QString, FreqList> lists;
    std::vector<double> perTitle;
    for (const QString& name : names) {
        const QString id = name.section(u'_', 0, 0);
        const Lang& lang = id == englishLang().id ? englishLang() : langById(id);
        bool real = false;
        const QString listText = bench::listText(lang.freqCode, &real);
        if (lang.id != id || !real) continue;
        FreqList& freq =
            lists.try_emplace(lang.freqCode, FreqList::parse(listText, lang)).first->second;
        QFile f(dir + QStringLiteral("/fixtures/subs/") + name);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        const QString text = decodeText(bytes);
        if (parseSubtitles(text).size() < 500) continue; // films and episodes, not samples
        scoreCueList(parseSubtitles(text), lang, freq, "subtitles");
        const double decode = cpuMs(10, [&] { decodeText(bytes); });
        const double score =
            cpuMs(10, [&] { scoreCueList(parseSubtitles(text), lang, freq, "subtitles"); });
        perTitle.push_back(decode + score);
        out << "levelling: " << name << " " << QString::number(decode + score, 'f', 2)
            << " ms CPU: decoding " << QString::number(decode, 'f', 2) << ", parse + score "
            << QString::number(score, 'f', 2) << "\n";
    }
    if (perTitle.empty()) return;
    std::sort(perTitle.begin(), perTitle.end());
    out << "levelling: decode + parse + score per title, median of " << perTitle.size()
        << " real films " << QString::number(perTitle[perTitle.size() / 2], 'f', 2)
        << " ms CPU (goal <= " << goalMs << " ms)\n";
}

} // namespace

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
    state.setLang(QStringLiteral("de"));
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
    QObject::connect(&state, &AppState::queueChanged, &loop, [&] {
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
    // 40 files levelled in one process within 150 ms leave 3.75 ms for each.
    constexpr double goalMs = 3.75;
    QTextStream out(stdout);
    out << "levelling: " << titles << " films (" << (real ? "real" : "made-up")
        << " German list, 1500-cue files) in " << seconds << " s; pacing floor " << floor
        << " s; ratio " << seconds / floor << " (goal <= 1.05: the pacing sets the time)\n"
        << "levelling: parse + score per title " << cpuMs << " ms CPU (goal <= " << goalMs
        << " ms)\n";
    realTitles(out, goalMs);
    return state.scoredCount() == titles ? 0 : 1;
}
