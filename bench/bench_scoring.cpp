// SPDX-License-Identifier: GPL-3.0-or-later
// Word lists and scoring: a 50k list parsed, and opened from its index, and a 1,500-cue
// subtitle file scored with a list that earlier titles have warmed, for German (compounds),
// French and Arabic (affixes). Each label gives the goal of its figure, or says there is none.
#include "bench_data.h"
#include "services/freq_load.h"
#include "services/scoring.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const std::string noGoal = "; no goal";
const std::string scoringGoal = "; goal <= 3 ms";

constexpr int cueCount = 1500;

struct Input {
    explicit Input(const QString& langId)
        : lang(langById(langId))
    {
        bool real = false;
        text = bench::listText(lang.freqCode, &real);
        list = FreqList::parse(text, lang);
        cues = bench::cues(bench::lines(text, cueCount));
        subtitleFile = bench::srt(cues);
        label = real ? "real list" : "made-up list";
        scoreCueList(cues, lang, list, "subtitles"); // warms the list's caches
    }
    Lang lang;
    QString text;
    FreqList list;
    QList<Cue> cues;
    QString subtitleFile;
    std::string label;
};

Input& input(const QString& langId)
{
    static std::map<QString, Input> inputs;
    return inputs.try_emplace(langId, langId).first->second;
}

void parseList(benchmark::State& state, const char* langId)
{
    Input& in = input(langId);
    for (auto _ : state)
        benchmark::DoNotOptimize(FreqList::parse(in.text, in.lang));
    state.SetLabel(in.label + "; no goal: a run parses only when the index is missing or stale");
}

void scoreWarm(benchmark::State& state, const char* langId)
{
    Input& in = input(langId);
    for (auto _ : state)
        benchmark::DoNotOptimize(scoreCueList(in.cues, in.lang, in.list, "subtitles"));
    state.SetLabel(in.label + scoringGoal);
}

// What opening a title costs once the list is loaded: the file parsed, then scored.
void parseAndScoreWarm(benchmark::State& state, const char* langId)
{
    Input& in = input(langId);
    for (auto _ : state) {
        const QList<Cue> cues = parseSubtitles(in.subtitleFile);
        benchmark::DoNotOptimize(scoreCueList(cues, in.lang, in.list, "subtitles"));
    }
    state.SetLabel(in.label + noGoal);
}

// A real French film's subtitles, repeated to 1,500 cues, when the data folder is there.
void scoreRealFile(benchmark::State& state)
{
    Input& in = input("fr");
    const QList<Cue> cues = bench::realCues(QStringLiteral("fr_film_cp1252_crlf.srt"), cueCount);
    if (cues.isEmpty()) {
        state.SkipWithError("needs MIRSA_DATA_DIR with fixtures/subs");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scoreCueList(cues, in.lang, in.list, "subtitles"));
    state.SetLabel(in.label + scoringGoal);
}

// The first title of a run: the caches of a freshly parsed list fill while scoring.
void parseListAndScoreCold(benchmark::State& state, const char* langId)
{
    Input& in = input(langId);
    for (auto _ : state) {
        FreqList fresh = FreqList::parse(in.text, in.lang);
        benchmark::DoNotOptimize(scoreCueList(in.cues, in.lang, fresh, "subtitles"));
    }
    state.SetLabel(in.label + noGoal);
}

// What a run pays for a list named on the command line once its index is kept: a look at the
// text and the index mapped, checked and summed.
void loadIndexedFile(benchmark::State& state, const char* langId)
{
    Input& in = input(langId);
    QTemporaryDir dir;
    qputenv("MIRSA_HOME", dir.path().toUtf8());
    QFile text(dir.filePath("list.txt"));
    if (!text.open(QIODevice::WriteOnly) || text.write(in.text.toUtf8()) < 0 || !text.flush() ||
        !text.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                          QFileDevice::FileModificationTime)) {
        state.SkipWithError("cannot write the list");
        return;
    }
    text.close();
    loadFreqFile(text.fileName(), in.lang); // parses and keeps the index
    for (auto _ : state)
        benchmark::DoNotOptimize(loadFreqFile(text.fileName(), in.lang));
    state.SetLabel(in.label + "; goal <= 0.1 ms");
}

} // namespace

BENCHMARK_CAPTURE(parseList, de, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseList, fr, "fr")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseList, ar, "ar")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadIndexedFile, fr, "fr")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scoreWarm, de, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scoreWarm, fr, "fr")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scoreWarm, ar, "ar")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseAndScoreWarm, de, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseAndScoreWarm, fr, "fr")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseAndScoreWarm, ar, "ar")->Unit(benchmark::kMillisecond);
BENCHMARK(scoreRealFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseListAndScoreCold, de, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseListAndScoreCold, ar, "ar")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
