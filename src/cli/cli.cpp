// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include "cli/catalogue.h"
#include "cli/content.h"
#include "cli/define.h"
#include "cli/level.h"
#include "data/languages.h"

#include <QCoreApplication>
#include <QTextStream>

namespace cli {
namespace {

// Maps the first argument to a command through one static table, which also supplies the help
// text. run() answers --help and --version itself, otherwise calls the first row whose name
// matches with the arguments after the name, and gives none for an empty list. needsGui() and
// needsDesktop() only inspect the arguments, so a caller can ask them before run(). play goes
// through a function pointer kept in this file, which setDesktopCommands() has to fill before
// run().
struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(const QStringList& args);
    bool gui = false; // needs a window: main creates a QGuiApplication first
};

// Both pointers are null until setDesktopCommands() runs.
DesktopCommands desktop;

// Reads the pointer when called, not when the table is built, so the table can exist before the
// handler is set. Without a handler it returns 1.
int runPlay(const QStringList& args)
{
    if (!desktop.play) {
        QTextStream(stderr) << "mirsa: play is not available in this build\n";
        return 1;
    }
    return desktop.play(args);
}

// The subcommands; each runs headless and needs no display unless marked gui.
const QList<Command>& commands()
{
    // level has a row for each of its two forms, for the help text. Lookups stop at the first
    // match, so both rows must keep the same function and gui flag.
    static const QList<Command> list{
        {"book", "book FILE [--lang ID [--freq LISTFILE]]",
         "counts the paragraphs and words of an EPUB or .txt book, levels it for a language (JSON)",
         book},
        {"cues", "cues FILE",
         "prints the timed lines of a subtitle file (SRT, WebVTT, JSON) as JSON", cues},
        {"define", "define WORD --lang ID",
         "prints the dictionary entry of a word (lemma, senses, source, short gloss) as JSON, or "
         "null",
         define},
        {"feed", "feed URL-or-FILE",
         "prints the episodes of a podcast feed, oldest first, one JSON line per episode", feed},
        {"level", "level --lang ID [--freq LISTFILE] FILE...",
         "levels subtitle files for a language (en for English), one JSON line per file", level},
        {"level", "level --lang ID --type movie|series --title IMDB_ID [--title ...]",
         "levels catalogue titles from their online subtitles, one JSON line per title", level},
        {"play", "play FILE-or-URL [--start SECONDS]",
         "plays media in a plain window and prints its subtitle lines (a check of the player)",
         runPlay, true},
        {"search", "search QUERY",
         "searches the catalogue: series, then films, one JSON line per title", search},
    };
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
    out << "\nlanguage ids (--lang ID):\n";
    // Ids are padded to five columns; a longer one is not cut, it only pushes its name to the
    // right.
    const auto line = [&](const Lang& lang, const char* note) {
        out << "  " << lang.id.leftJustified(5) << lang.name << note << "\n";
    };
    for (const Lang& lang : allLangs())
        line(lang, lang.canScore ? "" : " (catalogue titles are not levelled)");
    line(englishLang(), " (book and level of files only)");
}

} // namespace

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("mirsa"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MIRSA_VERSION));
}

// An empty list gives false, as an unknown command does: the test inside the loop keeps first()
// from being called on it.
bool needsGui(const QStringList& args)
{
    for (const Command& c : commands())
        if (!args.isEmpty() && args.first() == QLatin1String(c.name)) return c.gui;
    return false;
}

void setDesktopCommands(const DesktopCommands& commands)
{
    desktop = commands;
}

const DesktopCommands& desktopCommands()
{
    return desktop;
}

// level's rows are not marked gui, so its title form is recognised here by its option: "level
// --lang ID --title X" gives true, "level --lang ID FILE" false.
bool needsDesktop(const QStringList& args)
{
    if (args.isEmpty() || needsGui(args)) return true;
    return args.first() == QLatin1String("level") && args.contains(QLatin1String("--title"));
}

std::optional<int> run(const QStringList& args)
{
    if (args.isEmpty()) return std::nullopt;
    const QString& first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        printHelp();
        return 0;
    }
    if (first == QLatin1String("--version")) {
        // The version is the one nameApplication() set, so that has to run first.
        QTextStream(stdout) << "mirsa " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    for (const Command& c : commands())
        if (first == QLatin1String(c.name)) return c.run(args.mid(1));
    QTextStream(stderr) << "mirsa: "
                        << (first.startsWith('-') ? "unknown option '" : "unknown command '")
                        << first << "' (see mirsa --help)\n";
    return 2;
}

} // namespace cli
