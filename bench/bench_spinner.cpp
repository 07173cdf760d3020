// SPDX-License-Identifier: GPL-3.0-or-later
// CPU of the app while it levels the titles of the Watch tab, its busy indicators showing: the
// binary against the demo catalogue (demo_app.h), from 2 s after its first frame for 20 s. The
// scores it writes in that time show the levelling was under way. It draws as x_display.h says;
// `--app=PATH` measures another build of the binary.
#include "demo_app.h"
#include "x_display.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <QTextStream>

namespace {

qsizetype scoresWritten(const QString& home)
{
    qsizetype n = 0;
    const QDir dir(home);
    for (const QString& sub : dir.entryList({QStringLiteral("scores*")}, QDir::Dirs))
        n += QDir(dir.filePath(sub)).entryList({QStringLiteral("*.json")}, QDir::Files).size();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray platform = bench::useDisplay(argc, argv);
    QGuiApplication gui(argc, argv);
    QString binary = QStringLiteral(MIRSA_BINARY);
    for (const QString& a : gui.arguments())
        if (a.startsWith(QLatin1String("--app="))) binary = a.section(u'=', 1);
    QTextStream out(stdout);
    bench::DemoServer server;
    if (!server.ok()) {
        out << "bench_spinner: the demo catalogue did not start\n";
        return 1;
    }
    const bench::DemoHome home;
    bench::Child app(binary, home.env(bench::demoEnv(server)));
    if (!app.firstFrame()) return 1;
    QTest::qWait(2000);
    const qsizetype before = scoresWritten(home.path());
    const double cpu = app.cpuSeconds();
    QTest::qWait(15000);
    const qsizetype late = scoresWritten(home.path());
    QTest::qWait(5000);
    const double cores = (app.cpuSeconds() - cpu) / 20;
    const qsizetype after = scoresWritten(home.path());
    out << "on " << platform << ", " << (after - before)
        << " titles levelled in the 20 s measured, " << (after - late) << " in its last 5 s\n"
        << QStringLiteral("CPU of the app while levelling").leftJustified(58)
        << QString::number(cores, 'f', 3) << " cores (goal <= 0.25)\n";
    if (after == before) {
        out << "bench_spinner: nothing was levelled while measured\n";
        return 1;
    }
    return 0;
}
