// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a learner's shell runs it, whole processes from spawn to exit: `mirsa
// --version` against a program on Qt Core alone (core_only) and the window program, and `mirsa
// level --freq` on one film and on 40 in one run, in the film's Windows code page and in UTF-8.
// The film and its list are the real French ones of MIRSA_DATA_DIR; the list's index is made by
// an unmeasured run first, in a support directory of this run. The programs run in turn, so the
// ratios hold on a busy machine. Whole-process timings: no Google Benchmark flags beyond the
// repetitions.
#include "services/text_decode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Run {
    QString label;
    QString program;
    QStringList args;
    QList<double> ms;
};

// Milliseconds from the spawn to the exit; none when it failed.
std::optional<double> timed(const Run& run, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(run.program, run.args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QTextStream(stderr) << run.label << " failed: " << p.readAllStandardError() << "\n";
        return std::nullopt;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    int runs = 21;
    for (const QString& a : core.arguments())
        if (a.startsWith(QLatin1String("--benchmark_repetitions=")))
            runs = std::max(1, a.section(u'=', 1).toInt());
    QTextStream out(stdout);
    const QString data = qEnvironmentVariable("MIRSA_DATA_DIR");
    const QString list = data + QStringLiteral("/data/freq/fr_50k.txt");
    const QString film = data + QStringLiteral("/fixtures/subs/fr_film_cp1252_crlf.srt");
    QFile source(film);
    if (data.isEmpty() || !QFile::exists(list) || !source.open(QIODevice::ReadOnly)) {
        out << "bench_cli: needs MIRSA_DATA_DIR with data/freq/fr_50k.txt and "
               "fixtures/subs/fr_film_cp1252_crlf.srt\n";
        return 1;
    }
    const QTemporaryDir home;
    const QString utf8 = home.filePath(QStringLiteral("film_utf8.srt"));
    QFile copy(utf8);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(decodeText(source.readAll()).toUtf8()) < 0) {
        out << "bench_cli: cannot write " << utf8 << "\n";
        return 1;
    }
    copy.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MIRSA_HOME"), home.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent"));

    const QStringList level{"level", "--lang", "fr", "--freq", list};
    QStringList forty = level, fortyUtf8 = level;
    for (int i = 0; i < 40; ++i) {
        forty << film;
        fortyUtf8 << utf8;
    }
    QList<Run> all{
        {"Qt Core alone, start and exit", CORE_ONLY, {}, {}},
        {"mirsa --version", MIRSA_BINARY, {"--version"}, {}},
        {"mirsa-window --version (the window program)", MIRSA_WINDOW, {"--version"}, {}},
        {"mirsa level --freq, one film (Windows-1252)",
         MIRSA_BINARY,
         level + QStringList{film},
         {}},
        {"mirsa level --freq, 40 films (Windows-1252)", MIRSA_BINARY, forty, {}},
        {"mirsa level --freq, 40 films (UTF-8)", MIRSA_BINARY, fortyUtf8, {}},
    };
    for (const Run& r : all)
        if (!timed(r, env)) return 1; // warms the file cache and makes the list's index
    for (int i = 0; i < runs; ++i)
        for (Run& r : all) {
            const std::optional<double> ms = timed(r, env);
            if (!ms) return 1;
            r.ms << *ms;
        }
    out << "medians of " << runs << " runs each, spawn to exit\n";
    const auto line = [&](const Run& r, const QString& goal) {
        out << r.label.leftJustified(58) << QString::number(median(r.ms), 'f', 1) << " ms" << goal
            << "\n";
    };
    line(all[0], {});
    line(all[1], {});
    line(all[2], {});
    line(all[3], QStringLiteral(" (goal <= 27 ms)"));
    line(all[4], QStringLiteral(" (goal <= 150 ms)"));
    line(all[5], QStringLiteral(" (goal <= 150 ms)"));
    return 0;
}
