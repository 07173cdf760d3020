// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/define.h"

#include "cli/output.h"
#include "data/languages.h"
#include "platform/block_on.h"
#include "services/dictionary.h"
#include "services/json_read.h"

#include <QTextStream>

namespace cli {
namespace {

// Looks up one word in a given language and prints the result as one line of JSON. define() checks
// the arguments, blocks until the lookup ends and has entryJson() build the object. A word without
// an entry prints null with status 0, while a failed lookup writes to stderr, prints no JSON and
// gives 1.
Json entryJson(const DictEntry& e)
{
    Json senses = Json::array();
    for (const Sense& s : e.senses)
        senses.push_back({{"partOfSpeech", jsonr::sstr(s.partOfSpeech)},
                          {"definitions", jsonr::strList(s.definitions)}});
    return {{"lemma", jsonr::nullable(e.lemma)},
            {"senses", senses},
            {"source", jsonr::sstr(e.source)},
            {"short", jsonr::sstr(e.shortGloss())}};
}

} // namespace

int define(const QStringList& args)
{
    QString langId;
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--lang")) {
            if (i + 1 >= args.size()) return usage("--lang needs a value");
            langId = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage("unknown option '" + a + "'");
        } else {
            words << a;
        }
    }
    // Exactly one word is taken, so an expression with spaces must be quoted as a single argument.
    if (langId.isEmpty() || words.size() != 1 || words[0].isEmpty())
        return usage("usage: mirsa define WORD --lang ID");
    // Definitions are read into English, so English itself is no target here.
    if (langById(langId).id != langId) return usage("no language with the id '" + langId + "'");

    std::optional<DictEntry> entry;
    try {
        entry = blockOn(lookupOrFail(words[0], langById(langId)));
    } catch (const Failure& f) {
        QTextStream(stderr) << "mirsa: the dictionary could not be reached: " << f.text() << '\n';
        return 1;
    }
    const Json out = entry ? entryJson(*entry) : Json();
    // This runs outside the try above, so invalid UTF-8 is replaced with U+FFFD; by default dump()
    // would throw on it.
    QTextStream(stdout) << QString::fromStdString(
                               out.dump(-1, ' ', false, Json::error_handler_t::replace))
                        << '\n';
    return 0;
}

} // namespace cli
