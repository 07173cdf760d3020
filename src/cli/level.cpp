// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/level.h"

#include "cli/output.h"
#include "data/languages.h"
#include "platform/block_on.h"
#include "services/freq_load.h"
#include "services/scoring.h"
#include "services/store.h"
#include "services/subs.h"
#include "services/text_decode.h"

#include <QFile>
#include <QTextStream>

#include <nlohmann/json.hpp>

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

// The cues of a subtitle file; a failure names the file.
QList<Cue> readCues(const QString& path)
{
    // cues() and level() both read through here, so a file meets the same size limit and decoding
    // in either command.
    return parseSubtitles(
        decodeText(readBytes(path, SizeLimit{maxSubtitleFileBytes, "a subtitle file"})));
}

// Levels catalogue titles through the app's own queue, as the window would.
int levelTitles(const Lang& lang, const QList<Meta>& titles)
{
    AppState& state = app();
    blockOn(state.init(AppState::ReadOnly)); // it reads the profile, and only stores levels
    state.setLang(lang.id); // for this run only: a read-only state writes no preferences
    QStringList keys;
    for (const Meta& m : titles)
        keys << AppState::scoreKey(lang.id, m.scoreId());
    QString failure;
    QEventLoop loop;
    // Asks the state about each title again instead of counting signals, so a repeated signal
    // cannot upset the count. With three titles and one still in work, check reports 2 of 3.
    const auto left = [&] {
        return int(std::count_if(titles.cbegin(), titles.cend(),
                                 [&](const Meta& m) { return state.isScoring(m.scoreId()); }));
    };
    const auto check = [&] {
        QTextStream(stderr) << "levelling " << titles.size() - left() << " of " << titles.size()
                            << " …\n";
        if (left() == 0 || !failure.isEmpty()) loop.quit();
    };
    // The loop is the context object, so both connections end with it. The lambdas hold references
    // to locals of this function and must not be called after it returns. They are connected
    // before the first title is queued, so no signal is missed.
    QObject::connect(&state, &AppState::queueChanged, &loop, check);
    QObject::connect(&state, &AppState::levellingPaused, &loop,
                     [&](const QString& key, const QString& text) {
                         failure = key + QStringLiteral(": ") + text;
                         loop.quit();
                     });
    for (const Meta& m : titles)
        state.queueScore(m);
    // quit() has no effect on a loop that is not running yet. If nothing is left after queueing,
    // exec() could wait for a signal that never comes, so it is skipped.
    if (left() > 0) loop.exec();
    if (!failure.isEmpty()) {
        QTextStream(stderr) << "mirsa: levelling paused by a passing failure, " << failure << '\n';
        return 1;
    }
    // keys was filled in the order of titles, so one index serves both. A title without a level
    // prints null and does not change the status.
    for (int i = 0; i < titles.size(); ++i) {
        const auto score = state.scoreOf(titles[i].scoreId(), lang.id);
        printLine({{"key", keys[i].toStdString()}, {"score", score ? score->toJson() : Json()}});
    }
    return 0;
}

} // namespace

int cues(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith('-')) return usage("usage: mirsa cues FILE");
    QList<Cue> cues;
    try {
        cues = readCues(args[0]);
    } catch (const Failure& f) {
        return fail(f.text());
    }
    // The cues go out as one array, so a file without any prints []. Times are whole milliseconds,
    // with any finer part cut off: 1.2345 s becomes 1234.
    Json list = Json::array();
    for (const Cue& c : cues)
        list.push_back(
            {{"start", std::chrono::duration_cast<std::chrono::milliseconds>(c.start).count()},
             {"end", std::chrono::duration_cast<std::chrono::milliseconds>(c.end).count()},
             {"text", c.text.toStdString()}});
    printLine(list);
    return 0;
}

// Parses both forms of the command in one pass, then either hands the titles to levelTitles() or
// scores the files one by one. A repeated --title adds a title, while for the other options the
// last value wins.
int level(const QStringList& args)
{
    QString langId;
    QString freqFile;
    QString type = QStringLiteral("movie");
    QStringList files;
    QStringList ids;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--lang") || a == QLatin1String("--freq") ||
            a == QLatin1String("--title") || a == QLatin1String("--type")) {
            if (i + 1 >= args.size()) return usage(a + " needs a value");
            const QString value = args[++i];
            if (a == QLatin1String("--lang")) langId = value;
            if (a == QLatin1String("--freq")) freqFile = value;
            if (a == QLatin1String("--title")) ids << value;
            if (a == QLatin1String("--type")) type = value;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage("unknown option '" + a + "'");
        } else {
            files << a;
        }
    }
    // The two tests are equal when neither files nor titles are given and also when both are, so
    // exactly one kind must be present.
    if (langId.isEmpty() || files.isEmpty() == ids.isEmpty())
        return usage("usage: mirsa level --lang ID [--freq LISTFILE] FILE... | "
                     "--lang ID --type movie|series --title IMDB_ID...");
    if (type != QLatin1String("movie") && type != QLatin1String("series"))
        return usage("--type is movie or series");
    const bool english = langId == englishLang().id;
    if (!english && langById(langId).id != langId)
        return usage("no language with the id '" + langId + "'");
    const Lang& lang = english ? englishLang() : langById(langId);
    if (!ids.isEmpty()) {
        if (english || !lang.canScore)
            return usage("titles are levelled in a language of the table that can be levelled");
        QList<Meta> titles;
        for (const QString& id : ids) {
            Meta m;
            m.id = id;
            m.type = type;
            titles << m;
        }
        return levelTitles(lang, titles);
    }

    std::shared_ptr<FreqList> list;
    // Loaded once for all files. No file can be scored without the list, so a failure here ends
    // the run before any line is printed.
    try {
        list = freqFile.isEmpty() ? blockOn(loadFreq(lang)) : loadFreqFile(freqFile, lang);
    } catch (const Failure& f) {
        return fail(f.text());
    }

    int status = 0;
    // A file that fails gets a null score and an error text, and the rest are still levelled: with
    // one bad file out of three, three lines are printed and the status is 1. A file that was read
    // but gave no score has null without an error and leaves the status alone.
    for (const QString& file : files) {
        Json line{{"file", file.toStdString()}};
        try {
            const auto score = scoreCueList(readCues(file), lang, *list, "subtitles");
            line["score"] = score ? score->toJson() : Json();
        } catch (const Failure& f) {
            line["score"] = nullptr;
            line["error"] = f.text().toStdString();
            status = 1;
        }
        printLine(line);
    }
    return status;
}

} // namespace cli
