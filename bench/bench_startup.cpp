// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-process cold start to the first frame: the app (the window program the menu entry starts)
// in a fresh support directory, against the demo catalogue served by another process
// (demo_app.h), and a bare Qt Quick window holding one rectangle; also `mirsa` as typed. Both are
// spawned in turn and timed from the spawn to their "first frame" log line; one unmeasured run of
// each warms the file cache first. They draw as x_display.h says. Whole-process timings: no Google
// Benchmark flags beyond the repetitions.
#include "demo_app.h"
#include "x_display.h"

#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray platform = bench::useDisplay(argc, argv);
    QGuiApplication gui(argc, argv);
    // Spawns of each, taken in turn: at 7 the median moved by 0.08 between hours here.
    int runs = 21;
    for (const QString& a : gui.arguments())
        if (a.startsWith(QLatin1String("--benchmark_repetitions=")))
            runs = std::max(1, a.section(u'=', 1).toInt());

    bench::DemoServer server;
    if (!server.ok()) {
        QTextStream(stdout) << "bench_startup: the demo catalogue did not start\n";
        return 1;
    }
    const QProcessEnvironment env = bench::demoEnv(server);
    auto start = [&](const QString& program) {
        const QTemporaryDir home;
        QProcessEnvironment fresh = env;
        fresh.insert(QStringLiteral("MIRSA_HOME"), home.path());
        return bench::Child(program, fresh).firstFrame();
    };
    auto app = [&] { return start(QStringLiteral(MIRSA_BINARY)); };
    auto front = [&] { return start(QStringLiteral(MIRSA_FRONT)); };
    auto bare = [&] { return bench::Child(QStringLiteral(BARE_WINDOW), env).firstFrame(); };

    QTextStream out(stdout);
    if (!app() || !bare() || !front()) return 1;
    QList<double> ours, floor, typed;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> a = app();
        const std::optional<double> b = bare();
        const std::optional<double> c = front();
        if (!a || !b || !c) return 1;
        ours << *a;
        floor << *b;
        typed << *c;
    }
    auto line = [&](const QString& what, double ms) {
        out << what.leftJustified(58) << QString::number(ms, 'f', 1) << " ms\n";
    };
    out << "medians of " << runs << " runs each, spawn to first frame, on " << platform << "\n";
    line("mirsa, fresh support directory, demo catalogue", median(ours));
    line("bare Qt Quick window, one rectangle", median(floor));
    out << QStringLiteral("ratio mirsa / bare window").leftJustified(58)
        << QString::number(median(ours) / median(floor), 'f', 2) << " (goal <= 1.5)\n";
    line("`mirsa` typed in a terminal (hands over to the window)", median(typed));
    return 0;
}
