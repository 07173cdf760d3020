// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the demo's films in the folder given, once: films already there are kept.
#include "demo_films.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    const QStringList args = core.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: mirsa-demo-films <folder>\n";
        return 2;
    }
    return demo::makeFilms(args[1]) ? 0 : 1;
}
