// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-process cold start to the first frame: the app in a fresh support directory, with the
// demo catalogue (served from this process) standing in for every service, against a bare Qt
// Quick window holding one rectangle. Both are spawned in turn and timed from the spawn to their
// "first frame" log line; one unmeasured run of each warms the file cache first. They draw as
// x_display.h says. Whole-process timings: no Google Benchmark flags beyond the repetitions.
#include "catalogue.h"
#include "x_display.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Milliseconds from spawning the program to its "first frame" line; none within 60 s.
std::optional<double> toFirstFrame(const QString& program, const QProcessEnvironment& env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QElapsedTimer clock;
    QByteArray output;
    std::optional<double> ms;
    QObject::connect(&child, &QProcess::readyRead, &loop, [&] {
        output += child.readAll();
        if (!ms && output.contains("first frame")) {
            ms = double(clock.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    clock.start();
    child.start(program, {});
    loop.exec();
    child.terminate();
    if (!child.waitForFinished(10000)) {
        child.kill();
        child.waitForFinished();
    }
    if (!ms) QTextStream(stderr) << program << " showed no first frame:\n" << output.right(2000);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray platform = bench::useDisplay(argc, argv);
    QGuiApplication gui(argc, argv);
    int runs = 7;
    for (const QString& a : gui.arguments())
        if (a.startsWith(QLatin1String("--benchmark_repetitions=")))
            runs = std::max(1, a.section(u'=', 1).toInt());

    DemoCatalogue catalogue;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("mirsa.startup.info=true"));
    // No session bus: nothing reaches the user's keyring or media controls.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent"));
    for (const QString& line : catalogue.env())
        env.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    auto app = [&]() -> std::optional<double> {
        QTemporaryDir home;
        QProcessEnvironment fresh = env;
        fresh.insert(QStringLiteral("MIRSA_HOME"), home.path());
        return toFirstFrame(QStringLiteral(MIRSA_BINARY), fresh);
    };
    auto bare = [&] { return toFirstFrame(QStringLiteral(BARE_WINDOW), env); };

    QTextStream out(stdout);
    if (!app() || !bare()) return 1;
    QList<double> ours, floor;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> a = app();
        const std::optional<double> b = bare();
        if (!a || !b) return 1;
        ours << *a;
        floor << *b;
    }
    auto line = [&](const QString& what, double ms) {
        out << what.leftJustified(58) << QString::number(ms, 'f', 1) << " ms\n";
    };
    out << "medians of " << runs << " runs each, spawn to first frame, on " << platform << "\n";
    line("mirsa, fresh support directory, demo catalogue", median(ours));
    line("bare Qt Quick window, one rectangle", median(floor));
    out << QStringLiteral("ratio mirsa / bare window").leftJustified(58)
        << QString::number(median(ours) / median(floor), 'f', 2) << " (goal <= 1.5)\n";
    return 0;
}
