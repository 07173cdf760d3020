// SPDX-License-Identifier: GPL-3.0-or-later
// Memory of the app with 100 posters shown: the binary as demo_app.h runs it, its Watch tab
// scrolled with the mouse wheel (xdotool) until the demo catalogue has sent 100 posters, then
// left alone; its resident set is read 3 s after the scrolling and again after `--wait=SECONDS`
// (120 unless told). It draws as x_display.h says, on an X display as it needs one for the wheel.
#include "demo_app.h"
#include "x_display.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int posters = 100;

// The exit status of xdotool with these arguments, its output in `output`.
int xdotool(const QStringList& args, QByteArray* output = nullptr)
{
    QProcess run;
    run.start(QStringLiteral("xdotool"), args);
    run.waitForFinished(20000);
    if (output) *output = run.readAllStandardOutput();
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
}

QString resident(double mib)
{
    return QStringLiteral("%1 MiB (%2 MB)")
        .arg(QString::number(mib, 'f', 1), QString::number(mib * 1.048576, 'f', 1));
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray platform = bench::useDisplay(argc, argv);
    QGuiApplication gui(argc, argv);
    int wait = 120;
    for (const QString& a : gui.arguments())
        if (a.startsWith(QLatin1String("--wait="))) wait = std::max(3, a.section(u'=', 1).toInt());
    QTextStream out(stdout);
    if (platform != "xcb" || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        out << "bench_posters: needs an X display (or xvfb-run) and xdotool\n";
        return 1;
    }
    bench::DemoServer server({QStringLiteral("--count-posters")});
    if (!server.ok()) {
        out << "bench_posters: the demo catalogue did not start\n";
        return 1;
    }
    const bench::DemoHome home;
    bench::Child app(QStringLiteral(MIRSA_BINARY), home.env(bench::demoEnv(server)));
    if (!app.firstFrame()) return 1;
    QByteArray window;
    xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(app.pid())}, &window);
    window = window.split('\n').value(0);
    if (window.isEmpty() ||
        xdotool({"mousemove", "--window", QString::fromLatin1(window), "400", "400"}) != 0) {
        out << "bench_posters: the window was not found\n";
        return 1;
    }
    const double atStart = app.statusMb("VmRSS");

    // A few wheel steps at a time, each once the posters in view have come in (a tile scrolled
    // away before its poster arrives drops it), until enough are in or two minutes have passed.
    QElapsedTimer clock;
    clock.start();
    while (server.postersServed() < posters && clock.elapsed() < 120000) {
        for (int before = -1; before != server.postersServed();) {
            before = server.postersServed();
            QTest::qWait(500);
        }
        xdotool({"click", "--repeat", "3", "--delay", "50", "5"});
    }
    const int shown = server.postersServed();
    const double scrolled = double(clock.elapsed()) / 1000;
    QTest::qWait(3000);
    const double settled = app.statusMb("VmRSS");
    QTest::qWait((wait - 3) * 1000);
    out << "on " << platform << ", " << shown << " posters sent to the app in " << scrolled
        << " s of scrolling\n"
        << "resident set of the app: " << resident(atStart) << " at its first frame; "
        << resident(settled) << " 3 s after the scrolling\n"
        << QStringLiteral("resident set %1 s after the scrolling").arg(wait).leftJustified(58)
        << resident(app.statusMb("VmRSS")) << " (goal <= 250 MB)\n";
    return shown >= posters ? 0 : 1;
}
