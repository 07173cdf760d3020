// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/level.h"

#include "data/languages.h"
#include "platform/block_on.h"
#include "services/freq_load.h"
#include "services/scoring.h"
#include "services/subs.h"
#include "services/text_decode.h"

#include <QFile>
#include <QTextStream>

#include <nlohmann/json.hpp>

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

int usage(const QString& message)
{
    QTextStream(stderr) << "mirsa: " << message << " (see mirsa --help)\n";
    return 2;
}

// The file's text, decoded as subtitle files are; a failure names the file.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Failure(path + QStringLiteral(": ") + f.errorString());
    return decodeText(f.readAll());
}

void printLine(const Json& value)
{
    QTextStream out(stdout);
    out << QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace)) << '\n';
}

} // namespace

int cues(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith('-')) return usage("usage: mirsa cues FILE");
    QString text;
    try {
        text = readText(args[0]);
    } catch (const Failure& f) {
        QTextStream(stderr) << "mirsa: " << f.text() << '\n';
        return 1;
    }
    Json list = Json::array();
    for (const Cue& c : parseSubtitles(text))
        list.push_back({{"start", std::chrono::duration_cast<std::chrono::milliseconds>(c.start).count()},
                        {"end", std::chrono::duration_cast<std::chrono::milliseconds>(c.end).count()},
                        {"text", c.text.toStdString()}});
    printLine(list);
    return 0;
}

int level(const QStringList& args)
{
    QString langId;
    QString freqFile;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--lang") || a == QLatin1String("--freq")) {
            if (i + 1 >= args.size()) return usage(a + " needs a value");
            (a == QLatin1String("--lang") ? langId : freqFile) = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage("unknown option '" + a + "'");
        } else {
            files << a;
        }
    }
    if (langId.isEmpty() || files.isEmpty())
        return usage("usage: mirsa level --lang ID [--freq LISTFILE] FILE...");
    const bool english = langId == englishLang().id;
    if (!english && langById(langId).id != langId) return usage("no language with the id '" + langId + "'");
    const Lang& lang = english ? englishLang() : langById(langId);

    std::shared_ptr<FreqList> list;
    try {
        list = freqFile.isEmpty() ? blockOn(loadFreq(lang))
                                  : std::make_shared<FreqList>(FreqList::parse(readText(freqFile), lang));
    } catch (const Failure& f) {
        QTextStream(stderr) << "mirsa: " << f.text() << '\n';
        return 1;
    }

    int status = 0;
    for (const QString& file : files) {
        Json line{{"file", file.toStdString()}};
        try {
            const auto score = scoreCueList(parseSubtitles(readText(file)), lang, *list, "subtitles");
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
