// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/stremio.h"

#include "services/endpoints.h"
#include "services/net.h"

#include <QCoroTimer>
#include <QHash>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

using namespace std::chrono_literals;
using namespace jsonr;
using endpoints::Endpoint;

// Talks to Stremio add-ons over HTTP: it builds a request URL, awaits the JSON through
// net::getJson and hands it to a _read… function that turns it into Meta, StreamItem or SubFile
// values. A manifest link goes through resolveAddonBase first; the base it returns is what
// fetchStreams expects, and the offer it stores under that base lets fetchStreams refuse a title
// without a request. Two pieces of state outlive a call, the stored offers and the time of the
// last subtitle slot, and neither has a lock. Stream failures from HTTP are rethrown with a
// redacted URL, while catalogue searches turn a failure into an absent result.
Q_LOGGING_CATEGORY(lcStremio, "mirsa.stremio", QtInfoMsg)

namespace {

// A path segment from outside text: ids stay as the protocol writes them (tt1:2:3), but a "/",
// "?" or "#" can no longer move the request elsewhere.
QString segment(const QString& text)
{
    // The colon is exempt from encoding, so "tt1:2:3" passes unchanged while "a/b" becomes
    // "a%2Fb". The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, ":"));
}

// As a URI component, which is how the catalogue expects a search text.
QString component(const QString& text)
{
    // The exempted characters are the ones JavaScript's encodeURIComponent also leaves alone:
    // "what's up?" becomes "what's%20up%3F".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

QString searchUrl(const QString& type, const QString& query)
{
    return endpoints::base(Endpoint::Cinemeta) + QStringLiteral("/catalog/") + segment(type) +
           QStringLiteral("/top/search=") + component(query) + QStringLiteral(".json");
}

// The URL of a request that carried the learner's credential, made fit for a failure's record.
[[noreturn]] void rethrowRedacted(const HttpFail& f)
{
    // Throws a new HttpFail instead of rethrowing the caught one, so the full URL does not travel
    // on; the status is kept. As this never returns, callers can use the value assigned in their
    // try block right after the catch.
    throw HttpFail(f.status, net::redactUrl(f.url));
}

// None when the search failed (the reason is logged).
QCoro::Task<std::optional<QList<Meta>>> searchOrNothing(QString type, QString query)
{
    // Built outside the try block because the handler logs it too.
    const QString url = searchUrl(type, query);
    try {
        co_return _readMetas(co_await net::getJson(url), type);
    } catch (const Failure& f) {
        qCInfo(lcStremio).noquote() << type << "search failed:" << f.text() << net::redactUrl(url);
        co_return std::nullopt;
    }
}

// A pair of regional-indicator symbols is one flag.
const QRegularExpression& _flagRe()
{
    // Matches code points, not UTF-16 units, and takes symbols two at a time from the left, so a
    // third symbol left without a partner is ignored.
    static const QRegularExpression re(QStringLiteral("[\\x{1F1E6}-\\x{1F1FF}]{2}"));
    return re;
}

// The country codes of the flags in a text: each symbol stands for one letter from A.
QStringList _flags(const QString& text)
{
    QStringList codes;
    for (auto it = _flagRe().globalMatch(text); it.hasNext();) {
        QString code;
        // toUcs4 joins each surrogate pair into one code point, which the subtraction needs. For
        // the German flag, U+1F1E9 gives 3 and so "D", U+1F1EA gives 4 and so "E", making "DE".
        for (const char32_t symbol : it.next().captured().toUcs4())
            code += QChar(char16_t(symbol - 0x1F1E6 + 'A'));
        codes << code;
    }
    return codes;
}

// Works line by line on the description, which must therefore be filled in first. If several lines
// carry the same marker, the last one wins, as each assignment replaces the list.
void readFlags(StreamItem& item)
{
    static const QString globe = QStringLiteral("\U0001F310");
    static const QString memo = QStringLiteral("\U0001F4DD");
    for (const QString& line : item.description.split(QLatin1Char('\n'))) {
        const qsizetype a = line.indexOf(globe);
        const qsizetype b = line.indexOf(memo);
        // With the memo sign later on the same line, the audio part stops there, so subtitle flags
        // are not counted as audio; otherwise -1 takes the rest of the line.
        if (a >= 0) item.audioFlags = _flags(line.mid(a, b > a ? b - a : -1));
        if (b >= 0) item.subFlags = _flags(line.mid(b));
    }
}

std::optional<StreamItem> readStream(const Json& s)
{
    if (!s.is_object()) return std::nullopt;
    const Json* url = field(s, "url");
    if (!url || !url->is_string() || url->get_ref<const std::string&>().empty())
        return std::nullopt; // e.g. a stream that carries only a torrent hash
    StreamItem item;
    item.url = qstr(url->get<std::string>());
    item.name = toText(field(s, "name")).value_or(QString());
    const Json* text = field(s, "description");
    // The title is used only when field finds no description; a description that is present but
    // empty does not fall back to it.
    item.description = toText(text ? text : field(s, "title")).value_or(QString());
    if (const Json* hints = field(s, "behaviorHints"); hints && hints->is_object())
        item.filename = toText(field(*hints, "filename"));
    readFlags(item);
    return item;
}

// Countries stand in for languages here: one shared country is enough, and an empty list never
// matches.
bool anyIn(const QStringList& codes, const Lang& lang)
{
    for (const QString& c : codes)
        if (lang.flagCountries.contains(c)) return true;
    return false;
}

// The one slot of the subtitles add-on. A monotonic clock, so that a clock set back cannot hold
// subtitle requests for hours; it starts long ago.
std::chrono::steady_clock::time_point _lastSubsCall{};

// Takes the next slot at once (before any wait), so calls that arrive together keep their order.
QCoro::Task<void> _paceSubs()
{
    // Three calls at 0, 10 and 20 ms after a quiet spell get the slots 0, 400 and 800 ms, so they
    // wait 0, 390 and 780 ms. The stored time can thus lie in the future, and the next caller
    // queues behind it.
    const auto now = std::chrono::steady_clock::now();
    const auto slot = _lastSubsCall + 400ms;
    if (slot <= now) {
        _lastSubsCall = now;
        co_return;
    }
    // Must stay ahead of the co_await: a call arriving during the wait would otherwise compute the
    // same slot.
    _lastSubsCall = slot;
    // A coarse timer may fire a little early, which would break the spacing.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    // Rounded up, since cutting off the fraction of a millisecond would end the wait before the
    // slot.
    timer.start(std::chrono::ceil<std::chrono::milliseconds>(slot - now));
    co_await timer;
}

} // namespace

QList<Meta> _readMetas(const Json& answer, const QString& type)
{
    QList<Meta> metas;
    for (const Json& m : list(answer, "metas"))
        if (m.is_object()) metas << Meta::fromJson(m, type);
    return metas;
}

Meta _readMeta(const Json& answer, const QString& type)
{
    const Json* meta = field(answer, "meta");
    if (!meta || !meta->is_object())
        throw FormatError(QStringLiteral("The catalogue has no such title"));
    return Meta::fromJson(*meta, type);
}

QList<StreamItem> _readStreams(const Json& answer)
{
    QList<StreamItem> streams;
    const Json& given = list(answer, "streams");
    // Unplayable entries are dropped quietly as long as one playable stream remains. An answer
    // whose list was empty from the start returns an empty list, not a refusal.
    for (const Json& s : given)
        if (auto item = readStream(s)) streams << std::move(*item);
    // "No sources" would send the learner looking for a fault that is not there.
    if (streams.isEmpty() && !given.empty())
        throw AddonRefusal(QStringLiteral(
            "This add-on only gives torrent or web links, which can\u2019t be played here"));
    return streams;
}

namespace {

QStringList textList(const Json* value)
{
    QStringList out;
    if (value && value->is_array())
        for (const Json& v : *value)
            if (v.is_string()) out << qstr(v.get<std::string>());
    return out;
}

// Keeps "no list" apart from "empty list": in StreamOffer::refusal the first accepts every id, the
// second accepts none.
std::optional<QStringList> prefixList(const Json* value)
{
    if (!value || !value->is_array()) return std::nullopt;
    return textList(value);
}

const QString noStreams = QStringLiteral("That add-on offers no streams for films or series");

// What resolveAddonBase read in each base's manifest.
QHash<QString, StreamOffer>& offers()
{
    static QHash<QString, StreamOffer> known;
    return known;
}

} // namespace

StreamOffer _readManifest(const Json& manifest)
{
    if (!manifest.is_object()) throw FormatError(QStringLiteral("That link gives no add-on manifest"));
    const QStringList types = textList(field(manifest, "types"));
    const std::optional<QStringList> prefixes = prefixList(field(manifest, "idPrefixes"));
    StreamOffer offer;
    // A resource is a name, using the manifest's types and prefixes, or an object with its own.
    for (const Json& r : list(manifest, "resources")) {
        if (r.is_string() && r.get<std::string>() == "stream") {
            offer.resources << StreamOffer::Resource{types, prefixes};
        } else if (r.is_object() && toText(field(r, "name")) == QStringLiteral("stream")) {
            const Json* own = field(r, "types");
            const Json* ownPrefixes = field(r, "idPrefixes");
            // An own field replaces the manifest's value and is not merged with it. With manifest
            // types movie and series and prefix "tt", a stream resource that lists only the type
            // movie ends up with movie and "tt".
            offer.resources << StreamOffer::Resource{own ? textList(own) : types,
                                                     ownPrefixes ? prefixList(ownPrefixes)
                                                                 : prefixes};
        }
    }
    // Also false when no stream resource was found at all, so that case gets the same refusal.
    const bool videos = std::any_of(offer.resources.cbegin(), offer.resources.cend(), [](auto& r) {
        return r.types.contains(QLatin1String("movie")) ||
               r.types.contains(QLatin1String("series"));
    });
    if (!videos) throw AddonRefusal(noStreams);
    return offer;
}

// One resource that accepts both type and id is enough, so a mismatch only moves on to the next.
// The flag remembers whether the type was ever matched, which decides between the two kinds of
// message at the end.
QString StreamOffer::refusal(const QString& type, const QString& id) const
{
    bool typeOffered = false;
    for (const Resource& r : resources) {
        if (!r.types.contains(type)) continue;
        typeOffered = true;
        if (!r.idPrefixes) return {};
        for (const QString& prefix : *r.idPrefixes)
            if (id.startsWith(prefix)) return {};
    }
    if (!typeOffered)
        return type == QLatin1String("movie") ? QStringLiteral("That add-on offers no streams for films")
                                              : QStringLiteral("That add-on offers no streams for series");
    return QStringLiteral("That add-on offers no streams for this title");
}

// Keeps the add-on's order; an entry without a language stays in the list with an empty lang.
QList<SubFile> _readSubtitleFiles(const Json& answer)
{
    QList<SubFile> files;
    for (const Json& s : list(answer, "subtitles")) {
        // Without a URL there is nothing to fetch.
        if (!s.is_object() || !field(s, "url")) continue;
        files << SubFile{*toText(field(s, "url")), toText(field(s, "lang")).value_or(QString())};
    }
    return files;
}

// Judged only by the flags read from the description, so a stream without the globe marker counts
// as having no known audio.
bool StreamItem::hasAudio(const Lang& lang) const
{
    return anyIn(audioFlags, lang);
}
bool StreamItem::hasSubs(const Lang& lang) const
{
    return anyIn(subFlags, lang);
}

QString _manifestUrl(QString link)
{
    static const QString manifest = QStringLiteral("/manifest.json");
    link = link.trimmed();
    if (link.startsWith(QLatin1String("stremio://"))) {
        const QString host = QUrl(QStringLiteral("http://") + link.mid(10)).host();
        const bool local = host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
        link.replace(0, 10, local ? QStringLiteral("http://") : QStringLiteral("https://"));
    }
    if (!link.endsWith(QLatin1String("manifest.json")))
        link += link.endsWith(QLatin1Char('/')) ? manifest.mid(1) : manifest;
    return link;
}

QCoro::Task<QString> resolveAddonBase(QString link)
{
    static const QString manifest = QStringLiteral("/manifest.json");
    net::Found found;
    try {
        found = co_await net::followRedirects(_manifestUrl(std::move(link)));
    } catch (const HttpFail& f) {
        rethrowRedacted(f);
    }
    const Json answer = jsonr::parse(found.body);
    if (answer.is_discarded()) throw FormatError(QStringLiteral("The answer is not JSON"));
    // Taken from the address reached after redirects, not from the link given. The min keeps
    // chopped within its valid range when that address is shorter than the 14 characters to
    // remove.
    const QString base = found.url.chopped(std::min<qsizetype>(manifest.size(), found.url.size()));
    // _readManifest throws before the insert happens, so a refused manifest leaves an earlier
    // entry for the base untouched.
    offers().insert(base, _readManifest(answer));
    co_return base;
}

QCoro::Task<std::optional<Meta>> searchTitle(QString title, QString type)
{
    const Json answer = co_await net::getJson(searchUrl(type, title), {}, 25s, 604800s);
    const Json& metas = list(answer, "metas");
    const Json* chosen = nullptr;
    const QString wanted = title.toLower();
    for (const Json& m : metas) {
        if (!m.is_object()) continue;
        // Remembers the first usable entry as the fallback. Searching "alien" in "Alien 3",
        // "ALIEN" picks the second; without an equal name it would be "Alien 3". The pointer
        // refers into answer, which has to stay alive until fromJson has run.
        if (!chosen) chosen = &m;
        if (toText(field(m, "name")).value_or(QString()).toLower() == wanted) {
            chosen = &m;
            break;
        }
    }
    if (!chosen) co_return std::nullopt;
    co_return Meta::fromJson(*chosen, type);
}

QCoro::Task<std::optional<QList<Meta>>> searchCatalogue(QString query)
{
    // Both start at once; each is awaited in turn.
    auto seriesSearch = searchOrNothing(QStringLiteral("series"), query);
    // Started before the first co_await, so the wait is about that of the slower search, not the
    // sum of both.
    auto movieSearch = searchOrNothing(QStringLiteral("movie"), query);
    const std::optional<QList<Meta>> series = co_await seriesSearch;
    const std::optional<QList<Meta>> movies = co_await movieSearch;
    // Two successful searches without hits give an empty list, not none. With 20 series and 5
    // films the result holds 12 + 5 = 17 entries.
    if (!series && !movies) co_return std::nullopt;
    co_return series.value_or(QList<Meta>()).mid(0, 12) + movies.value_or(QList<Meta>()).mid(0, 12);
}

QCoro::Task<QList<Meta>> searchAll(QString query)
{
    // Callers cannot tell a failed search from one without hits here; searchCatalogue keeps that
    // difference.
    co_return (co_await searchCatalogue(std::move(query))).value_or(QList<Meta>());
}

QCoro::Task<Meta> fetchMeta(QString type, QString id)
{
    const QString url = endpoints::base(Endpoint::Cinemeta) + QStringLiteral("/meta/") +
                        segment(type) + QLatin1Char('/') + segment(id) + QStringLiteral(".json");
    co_return _readMeta(co_await net::getJson(url, {}, 25s, 86400s), type);
}

QCoro::Task<QList<StreamItem>> fetchStreams(QString base, QString type, QString id)
{
    // A base without a stored offer skips this check and is simply asked. The iterator is used up
    // before the first co_await, so a later insert cannot invalidate it.
    if (const auto offer = offers().constFind(base); offer != offers().cend())
        if (const QString why = offer->refusal(type, id); !why.isEmpty()) throw AddonRefusal(why);
    const QString url = base + QStringLiteral("/stream/") + segment(type) + QLatin1Char('/') +
                        segment(id) + QStringLiteral(".json");
    Json answer;
    try {
        answer = co_await net::getJson(url, {}, 90s, 600s);
    } catch (const HttpFail& f) {
        rethrowRedacted(f);
    }
    co_return _readStreams(answer);
}

std::optional<StreamItem> bestStream(const QList<StreamItem>& streams, const Lang& lang)
{
    // Two full passes, so a stream with matching audio wins even when one with only matching
    // subtitles comes earlier; within a pass the add-on's order decides.
    for (const StreamItem& s : streams)
        if (s.hasAudio(lang)) return s;
    for (const StreamItem& s : streams)
        if (s.hasSubs(lang)) return s;
    if (streams.isEmpty()) return std::nullopt;
    return streams.first();
}

QCoro::Task<QList<SubFile>> fetchSubtitleFiles(QString type, QString id)
{
    // Spaces the starts of requests, not their ends: a slow answer does not delay the next call,
    // and a request that fails has still used its slot.
    co_await _paceSubs();
    const QString url = endpoints::base(Endpoint::OpenSubtitles) + QStringLiteral("/subtitles/") +
                        segment(type) + QLatin1Char('/') + segment(id) + QStringLiteral(".json");
    co_return _readSubtitleFiles(co_await net::getJson(url, {}, 25s, 43200s));
}
