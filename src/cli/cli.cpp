// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <QCoreApplication>
#include <QTextStream>

namespace cli {
namespace {

struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(const QStringList& args);
};

// The subcommands; each runs headless and needs no display.
const QList<Command>& commands()
{
    static const QList<Command> list{};
    return list;
}

void printHelp()
{
    QTextStream out(stdout);
    out << "usage: mirsa [--help | --version | COMMAND ARGS...]\n\n"
           "Without arguments, mirsa opens its window.\n";
    if (!commands().isEmpty()) out << "\ncommands:\n";
    for (const Command& c : commands())
        out << "  " << c.usage << "\n      " << c.summary << "\n";
}

} // namespace

std::optional<int> run(const QStringList& args)
{
    if (args.isEmpty()) return std::nullopt;
    const QString& first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        printHelp();
        return 0;
    }
    if (first == QLatin1String("--version")) {
        QTextStream(stdout) << "mirsa " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    for (const Command& c : commands())
        if (first == QLatin1String(c.name)) return c.run(args.mid(1));
    QTextStream(stderr) << "mirsa: " << (first.startsWith('-') ? "unknown option '" : "unknown command '")
                        << first << "' (see mirsa --help)\n";
    return 2;
}

} // namespace cli
