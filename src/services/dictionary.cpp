// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/dictionary.h"

#include "services/endpoints.h"
#include "services/json_read.h"
#include "services/net.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <exception>

using namespace std::chrono_literals;
using endpoints::Endpoint;

namespace {

// Definitions and translations hardly change; within a run a fetched page is never fetched again.
constexpr auto pageLifetime = std::chrono::seconds(2592000);

// Matches anywhere in the text, so "Plural of Haus" and "third-person singular present of gehen"
// both count, the second through "present of". The pattern is a static, compiled at the first call
// and shared by reference afterwards.
const QRegularExpression& _formOf()
{
    static const QRegularExpression re(
        QStringLiteral("(inflection|form|plural|participle|tense|singular|present|past|preterite|"
                       "imperative|subjunctive|feminine|masculine|neuter|diminutive|genitive|"
                       "dative|accusative|nominative|conjugation|spelling|superlative|comparative|"
                       "gerund) of"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Catches grammar notes that lack an "of", and only at the start of the text, so the caller trims
// first. The repeated "[a-z]+/" part accepts "first/third-person singular", and the closing \b
// keeps "singularity" from passing as "singular".
const QRegularExpression& _grammarOnly()
{
    static const QRegularExpression re(
        QStringLiteral("^(([a-z]+/)*(first|second|third)-person|singular|plural|past participle|"
                       "present participle|imperative|inflection|alternative)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool _isFormOf(const QString& definition)
{
    return _formOf().match(definition).hasMatch() ||
           _grammarOnly().match(definition.trimmed()).hasMatch();
}

// Only answers are remembered: a none in here means the services were asked and had nothing.
QHash<QString, std::optional<DictEntry>>& _dictMemo()
{
    static QHash<QString, std::optional<DictEntry>> memo;
    return memo;
}

// Keyed by language and text, and shared by translate and the translation fallback of
// lookupOrFail, so a text asked through one is answered from memory for the other. A stored none
// is a remembered answer, while a missing key means the text has yet to be settled.
QHash<QString, std::optional<QString>>& _trMemo()
{
    static QHash<QString, std::optional<QString>> memo;
    return memo;
}

// Letters, digits, "-._~" and the characters listed here stay as they are and the rest is escaped.
// "and/or" becomes "and%2For", which keeps it one path segment, and a "&" in a text cannot start a
// new query parameter.
QString uriComponent(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!'()*"));
}

// Accepts any JSON value: a non-object, a missing key, a null and a value that toText cannot
// convert all give an empty string, so callers need only one emptiness check.
QString asText(const Json& object, const char* key)
{
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? QString()
                                               : jsonr::toText(&*it).value_or(QString());
}

// The first link of a form-of note that names a real page (not "Appendix:..." and the like).
std::optional<QString> linkedLemma(const QString& html)
{
    // The capture stops at a quote or "#", so a link to "/wiki/gehen#German" gives "gehen".
    static const QRegularExpression link(QStringLiteral("href=\"/wiki/([^\"#]+)"));
    for (auto it = link.globalMatch(html); it.hasNext();) {
        QString name = QUrl::fromPercentEncoding(it.next().captured(1).toUtf8());
        name.replace(QLatin1Char('_'), QLatin1Char(' '));
        // Tested after the percent-escapes are undone, so a colon written as %3A is also seen. A
        // rejected link does not end the search; the next one is tried.
        if (!name.contains(QLatin1Char(':'))) return name;
    }
    return std::nullopt;
}

// One definition page. A page that does not exist (404) is an answer with nothing in it; any
// other failure of the request is raised, so the caller knows not to remember the outcome.
QCoro::Task<std::optional<DictEntry>> _wiktionary(QString word, Lang lang)
{
    const QString url = endpoints::base(Endpoint::Wiktionary) +
                        QStringLiteral("/api/rest_v1/page/definition/") + uriComponent(word);
    Json page;
    try {
        page = co_await net::getJson(url, {}, 25s, pageLifetime);
    } catch (const HttpFail& f) {
        if (f.status == 404) co_return std::nullopt;
        throw;
    }
    if (!page.is_object()) co_return std::nullopt;
    // The page groups its blocks by language code, so a word that exists only in other languages
    // has no section here and counts as no entry.
    const auto section = page.find(lang.wiktCode.toStdString());
    if (section == page.end() || !section->is_array() || section->empty()) co_return std::nullopt;

    std::optional<QString> lemma;
    QList<Sense> senses;
    // At most three blocks with three definitions each are read, so an entry holds nine
    // definitions at the most.
    for (size_t b = 0; b < std::min<size_t>(section->size(), 3); ++b) {
        const Json& block = (*section)[b];
        const Json* defs =
            block.is_object() && block.contains("definitions") ? &block["definitions"] : nullptr;
        QStringList list;
        if (defs && defs->is_array()) {
            for (size_t d = 0; d < std::min<size_t>(defs->size(), 3); ++d) {
                const QString html = asText((*defs)[d], "definition");
                const QString text = net::stripHtml(html);
                // The link is read from the HTML because the stripped text no longer has it. A
                // form-of note without a usable link leaves the lemma unset, so a later note can
                // still supply it.
                if (!lemma && _isFormOf(text)) lemma = linkedLemma(html);
                if (!text.isEmpty()) list << text;
            }
        }
        if (!list.isEmpty()) senses.append({asText(block, "partOfSpeech"), list});
    }
    // A section whose definitions are all empty must count as no entry, or lookupOrFail would stop
    // here instead of trying the next spelling.
    if (senses.isEmpty()) co_return std::nullopt;
    co_return DictEntry{lemma, senses, QStringLiteral("Wiktionary")};
}

// True for an entry without any definitions as well, which is why lookupOrFail checks that there
// are senses before it asks.
bool onlyNotes(const DictEntry& entry)
{
    for (const Sense& s : entry.senses)
        for (const QString& d : s.definitions)
            if (!_isFormOf(d)) return false;
    return true;
}

// Page titles are case-sensitive, so other spellings are tried after the word as given: "HAUS"
// gives "HAUS", "haus", "Haus". Removing duplicates keeps the first of each, so "haus" costs two
// requests at most rather than three.
QStringList candidates(const QString& word)
{
    QStringList list{word, word.toLower()};
    // The first character, which may be a surrogate pair.
    const qsizetype first = word.size() > 1 && word.at(0).isHighSurrogate() ? 2 : 1;
    list << word.left(first).toUpper() + word.mid(first).toLower();
    list.removeDuplicates();
    return list;
}

// Tells three outcomes apart: a text, a none that is an answer (no text, no failure), and a none
// that is only a failed request. lookupOrFail may remember the first two but not the third.
struct Translation {
    std::optional<QString> text;
    std::exception_ptr failure; // set when the none came from failed requests
};

QCoro::Task<std::optional<QString>> google(QString text, Lang lang)
{
    // Only the part before the first hyphen is sent, so "pt-BR" asks for "pt".
    const QString source = lang.trCode.section(QLatin1Char('-'), 0, 0);
    const QString url = endpoints::base(Endpoint::Translate) +
                        QStringLiteral("/translate_a/single?client=gtx&sl=") +
                        uriComponent(source) + QStringLiteral("&tl=en&dt=t&q=") +
                        uriComponent(text);
    const Json reply = co_await net::getJson(url, {}, 25s, pageLifetime);
    if (!reply.is_array() || reply.empty() || !reply[0].is_array())
        throw FormatError(QStringLiteral("Unexpected translation answer"));
    // The answer splits a longer text into segments, each an array with its translation first.
    // They are joined as they come, with their own spacing, and only the whole is trimmed;
    // segments of another shape are skipped.
    QString joined;
    for (const Json& segment : reply[0])
        if (segment.is_array() && !segment.empty() && segment[0].is_string())
            joined += jsonr::qstr(segment[0].get<std::string>());
    joined = joined.trimmed();
    if (joined.isEmpty()) co_return std::nullopt;
    co_return joined;
}

QCoro::Task<Translation> translateChecked(QString text, Lang lang)
{
    const QString key = lang.trCode + QStringLiteral("|en|") + text;
    if (const auto it = _trMemo().constFind(key); it != _trMemo().cend()) co_return {*it, {}};

    try {
        // Only a found text ends the work here. An empty answer goes on to the second service just
        // as a failure does, and neither is remembered at this point.
        if (auto found = co_await google(text, lang)) {
            _trMemo().insert(key, found);
            co_return {found, {}};
        }
    } catch (const Failure&) {
        // The free endpoint is often rate-limited; the fallback below is asked instead.
    }

    const QString url = endpoints::base(Endpoint::MyMemory) + QStringLiteral("/get?q=") +
                        uriComponent(text) + QStringLiteral("&langpair=") +
                        uriComponent(lang.trCode + QStringLiteral("|en"));
    Json reply;
    try {
        reply = co_await net::getJson(url, {}, 25s, pageLifetime);
    } catch (const Failure&) {
        // Returns before the memo is written, so the same text is asked again next time.
        co_return {std::nullopt, std::current_exception()};
    }
    const auto data = reply.is_object() ? reply.find("responseData") : reply.end();
    const QString found =
        net::stripHtml(data != reply.end() ? asText(*data, "translatedText") : QString());
    std::optional<QString> result;
    if (!found.isEmpty() && !found.toUpper().contains(QLatin1String("MYMEMORY WARNING")))
        result = found;
    _trMemo().insert(key, result);
    co_return {result, {}};
}

} // namespace

// Relies on the order lookupOrFail builds: with the base word's senses in front of the form's
// note, an inflected form gets the base word's meaning as its gloss. The note itself is returned
// only when nothing better exists.
QString DictEntry::shortGloss() const
{
    for (const Sense& s : senses)
        for (const QString& d : s.definitions)
            if (!_isFormOf(d)) return d;
    if (senses.isEmpty() || senses.first().definitions.isEmpty()) return {};
    return senses.first().definitions.first();
}

// Tries the spellings on Wiktionary, then the base word of an inflected form, then machine
// translation. The parameters are taken by value because the coroutine still uses them after it
// has been suspended.
QCoro::Task<std::optional<DictEntry>> lookupOrFail(QString word, Lang lang)
{
    if (word.isEmpty()) co_return std::nullopt;
    const QString key = lang.wiktCode + QLatin1Char('|') + word;
    if (const auto it = _dictMemo().constFind(key); it != _dictMemo().cend()) co_return *it;

    // The first failure on the way; an outcome it may have shaped is given but not remembered.
    std::exception_ptr failure;
    // Turns a failed request into a none and notes the failure, so one time-out does not stop the
    // remaining steps. Only the first failure is kept, as that is the one to be raised.
    const auto page = [&](const QString& w) -> QCoro::Task<std::optional<DictEntry>> {
        try {
            co_return co_await _wiktionary(w, lang);
        } catch (const Failure&) {
            if (!failure) failure = std::current_exception();
        }
        co_return std::nullopt;
    };

    std::optional<DictEntry> result;
    for (const QString& c : candidates(word))
        if ((result = co_await page(c))) break;

    // Only one step is followed: a lemma named by the base word's own page is ignored. If the base
    // page gives nothing, the form's note stays as the result.
    if (result && !result->senses.isEmpty() && onlyNotes(*result) && result->lemma) {
        // An inflected form: the base word's meaning first, the form's own note after it.
        if (const auto base = co_await page(*result->lemma))
            result = DictEntry{result->lemma, base->senses + result->senses,
                               QStringLiteral("Wiktionary")};
    }

    if (!result) {
        const Translation tr = co_await translateChecked(word, lang);
        if (tr.failure && !failure) failure = tr.failure;
        // A translation equal to the word apart from letter case says nothing, as when "Berlin"
        // comes back as "Berlin", so it counts as none.
        if (tr.text && tr.text->toLower() != word.toLower())
            result = DictEntry{std::nullopt,
                               {{QStringLiteral("translation"), {*tr.text}}},
                               QStringLiteral("MyMemory")};
    }

    // After a failure a result is returned but not stored: if "Haus" times out and "haus" is
    // found, the next lookup tries "Haus" again. With neither a result nor a failure, the none is
    // stored as an answer.
    if (!failure)
        _dictMemo().insert(key, result);
    else if (!result)
        std::rethrow_exception(failure);
    co_return result;
}

// Catches everything, so a failed request and a missing entry look the same to the caller.
QCoro::Task<std::optional<DictEntry>> lookup(QString word, Lang lang)
{
    try {
        co_return co_await lookupOrFail(std::move(word), std::move(lang));
    } catch (...) {
        co_return std::nullopt;
    }
}

// Keeps only the text and drops the recorded failure, so being offline also reads as none.
QCoro::Task<std::optional<QString>> translate(QString text, Lang lang)
{
    try {
        co_return (co_await translateChecked(std::move(text), std::move(lang))).text;
    } catch (...) {
        co_return std::nullopt;
    }
}
