// SPDX-License-Identifier: GPL-3.0-or-later
// Subtitle files: a 1,500-cue SRT parsed, and two 1,500-cue lists aligned.
#include "bench_data.h"

#include <benchmark/benchmark.h>

namespace {

// Times two subtitle jobs, parsing one file and finding the offset between two cue lists, on input
// built from one cached set of French lines before each timed loop, so building it is not
// measured.
constexpr int cueCount = 1500;

const QStringList& texts()
{
    // Filled on the first call only; later calls reuse the same lines.
    static const QStringList lines = bench::lines(bench::listText(QStringLiteral("fr")), cueCount);
    return lines;
}

void parseSrt(benchmark::State& state)
{
    const QString file = bench::srt(bench::cues(texts()));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSubtitles(file));
}

void bestOffset(benchmark::State& state)
{
    using namespace std::chrono_literals;
    const QList<Cue> reference = bench::cues(texts());
    const QList<Cue> other = bench::cues(texts(), 1400ms);
    for (auto _ : state)
        benchmark::DoNotOptimize(bestOffsetMs(reference, other));
}

} // namespace

BENCHMARK(parseSrt)->Unit(benchmark::kMillisecond);
BENCHMARK(bestOffset)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
