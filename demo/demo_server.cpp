// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the demo catalogue until killed. It prints one `export MIRSA_<NAME>_BASE=…` line per
// service first, for a shell to read before it starts the app.
#include "catalogue.h"

#include <QGuiApplication>
#include <QTextStream>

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
    return QGuiApplication::exec();
}
