// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/content.h"

#include "cli/output.h"
#include "data/languages.h"
#include "platform/block_on.h"
#include "services/epub.h"
#include "services/freq_load.h"
#include "services/podcasts.h"
#include "services/scoring.h"
#include "services/xml_fail.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

// An absent value becomes JSON null while an empty string stays "", so the output keeps the two
// apart.
Json textOrNull(const std::optional<QString>& s)
{
    return s ? Json(s->toStdString()) : Json();
}

// At most `n` code units, without leaving half of a surrogate pair at the end.
QString cut(const QString& s, qsizetype n)
{
    // With n = 200 and a surrogate pair in units 200 and 201, the result has 199 units. A string
    // that was not shortened is returned unchanged, whatever it ends with.
    QString out = s.left(n);
    if (out.size() < s.size() && !out.isEmpty() && out.back().isHighSurrogate()) out.chop(1);
    return out;
}

} // namespace

// Checks all arguments before it opens the book, then counts the words of each paragraph and, with
// --lang, scores the same paragraphs. The JSON line is printed last, so a Failure on the way
// leaves none. Options may stand before or after the file; a second file is bad usage.
int book(const QStringList& args)
{
    static const QString use =
        QStringLiteral("usage: mirsa book FILE [--lang ID [--freq LISTFILE]]");
    QString langId, freqFile, file;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--lang") || a == QLatin1String("--freq")) {
            // ++i steps over the value, so it is not read again as an option or as the file.
            if (i + 1 >= args.size()) return usage(a + " needs a value");
            (a == QLatin1String("--lang") ? langId : freqFile) = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage("unknown option '" + a + "'");
        } else if (!file.isEmpty()) {
            return usage(use);
        } else {
            file = a;
        }
    }
    if (file.isEmpty()) return usage(use);
    if (!freqFile.isEmpty() && langId.isEmpty()) return usage("--freq needs --lang");
    const bool english = langId == englishLang().id;
    // An unknown id shows by langById() giving back a language with a different id. English is
    // compared apart, through englishLang().
    if (!langId.isEmpty() && !english && langById(langId).id != langId)
        return usage("no language with the id '" + langId + "'");
    // Without --lang the words are still counted, split as English, but score stays null.
    const Lang& lang = langId.isEmpty() || english ? englishLang() : langById(langId);

    try {
        // A text book is refused by its size before it is read; an EPUB counts as it unpacks.
        const QString name = QFileInfo(file).fileName();
        const QByteArray bytes = isTextBook(name)
                                     ? readBytes(file, SizeLimit{maxTextBookBytes, "a text book"})
                                     : readBytes(file);
        const QStringList paragraphs = bookParagraphs(bytes, name);
        qsizetype words = 0;
        for (const QString& p : paragraphs)
            words += tokenize(p, lang).size();
        // value(0) gives an empty string when the book has no paragraphs, where indexing would be
        // out of range.
        Json out{{"paragraphs", paragraphs.size()},
                 {"words", words},
                 {"first", cut(paragraphs.value(0), 200).toStdString()},
                 {"score", nullptr}};
        if (!langId.isEmpty()) {
            const std::shared_ptr<FreqList> list =
                freqFile.isEmpty() ? blockOn(loadFreq(lang)) : loadFreqFile(freqFile, lang);
            out["score"] =
                scoreLines(paragraphs, lang, *list, QStringLiteral("book text")).toJson();
        }
        printLine(out);
    } catch (const Failure& f) {
        return fail(f.text());
    }
    return 0;
}

// Only http and https sources are fetched; anything else is read as a file, given as a path or a
// file URL. The episodes are all gathered before the first line is printed, so a failure prints
// none.
int feed(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return usage("usage: mirsa feed URL-or-FILE");
    const QString& source = args[0];
    const QUrl url(source);
    const bool remote = url.scheme() == u"http" || url.scheme() == u"https";
    QList<PodEpisode> episodes;
    try {
        if (remote) {
            episodes = blockOn(fetchEpisodes(source));
        } else {
            const QString path = url.isLocalFile() ? url.toLocalFile() : source;
            try {
                episodes = parseFeed(QString::fromUtf8(readBytes(path)));
            } catch (const XmlFail& f) {
                // Rethrown as a Failure with the path in front, which the outer handler catches.
                // That handler adds the source only for remote feeds, so the path is not put there
                // twice.
                throw Failure(path + QStringLiteral(": ") + f.text());
            }
        }
    } catch (const Failure& f) {
        return fail(remote ? source + QStringLiteral(": ") + f.text() : f.text());
    }
    for (const PodEpisode& e : episodes)
        printLine({{"number", e.number},
                   {"title", e.title.toStdString()},
                   {"pubDate", textOrNull(e.pubDate)},
                   {"url", e.url.toStdString()},
                   {"duration", textOrNull(e.duration)},
                   {"transcriptUrl", textOrNull(e.transcriptUrl)},
                   {"timed", e.timedTranscript()}});
    return 0;
}

} // namespace cli
