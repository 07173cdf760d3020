// SPDX-License-Identifier: GPL-3.0-or-later
// The difficulty strip of a film: the new words of each of its 2,000 lines counted for a
// learner at B1 with a few hundred words of their own, as the player counts them once per list
// of lines and again whenever the learner's words change.
#include "bench_data.h"
#include "services/freq_load.h"
#include "services/records.h"
#include "ui/player/difficulty_strip.h"

#include <benchmark/benchmark.h>

namespace {

void countStrip(benchmark::State& state)
{
    const Lang lang = langById("de");
    bool real = false;
    const QString text = bench::listText(lang.freqCode, &real);
    FreqList list = FreqList::parse(text, lang);
    const QList<Cue> cues = bench::cues(bench::lines(text, 2000));
    Progress progress;
    progress.level = QStringLiteral("B1");
    const QStringList words = bench::lines(text, 300);
    for (const QString& line : words)
        progress.known.insert(line.section(u' ', 1, 1).toLower());
    for (auto _ : state)
        benchmark::DoNotOptimize(countLineWords(cues, lang, list, progress));
    state.SetLabel(std::string(real ? "real list" : "made-up list") + "; goal <= 5 ms");
}

} // namespace

BENCHMARK(countStrip)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
