// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the demo catalogue until killed. It prints one `export MIRSA_<NAME>_BASE=…` line per
// service first, for a shell to read before it starts the app, and then `# ready`; with
// --count-posters, then a
// `# posters served: N` line (a shell comment) whenever another poster has been sent. With
// --home <folder>, it first gives that support folder a profile whose add-on link is the demo's
// stream add-on, so its titles play.
#include "catalogue.h"

#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QTextStream>
#include <QTimer>

using Json = nlohmann::ordered_json;

int main(int argc, char** argv)
{
    // It never shows a window; the platform only has to paint posters.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication gui(argc, argv);
    DemoCatalogue catalogue(QStringLiteral(MIRSA_DEMO_FILMS));
    const QStringList args = gui.arguments();
    if (const qsizetype at = args.indexOf(QLatin1String("--home")); at > 0 && at + 1 < args.size()) {
        const QString folder = args[at + 1];
        QSettings prefs(QDir(folder).filePath(QStringLiteral("preferences.ini")),
                        QSettings::IniFormat);
        const Json profile = Json::array(
            {{{"id", "demo"}, {"name", "Me"}, {"manifest", catalogue.addonLink().toStdString()}}});
        prefs.setValue(QStringLiteral("profiles"), QString::fromStdString(profile.dump()));
    }
    QTextStream out(stdout);
    for (const QString& line : catalogue.env())
        out << "export " << line << '\n';
    out << "# ready\n";
    out.flush();
    QTimer counter;
    int reported = 0;
    QObject::connect(&counter, &QTimer::timeout, [&] {
        if (catalogue.postersServed() == reported) return;
        reported = catalogue.postersServed();
        out << "# posters served: " << reported << Qt::endl;
    });
    if (args.contains(QLatin1String("--count-posters"))) counter.start(100);
    return QGuiApplication::exec();
}
