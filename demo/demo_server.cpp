// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the demo catalogue until killed. It prints one `export MIRSA_<NAME>_BASE=…` line per
// service first, for a shell to read before it starts the app; with --count-posters, then a
// `# posters served: N` line (a shell comment) whenever another poster has been sent.
#include "catalogue.h"

#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    // It never shows a window; the platform only has to paint posters.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication gui(argc, argv);
    DemoCatalogue catalogue;
    QTextStream out(stdout);
    for (const QString& line : catalogue.env())
        out << "export " << line << '\n';
    out.flush();
    QTimer counter;
    int reported = 0;
    QObject::connect(&counter, &QTimer::timeout, [&] {
        if (catalogue.postersServed() == reported) return;
        reported = catalogue.postersServed();
        out << "# posters served: " << reported << Qt::endl;
    });
    if (gui.arguments().contains(QLatin1String("--count-posters"))) counter.start(100);
    return QGuiApplication::exec();
}
