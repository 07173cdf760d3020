// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/tmdb.h"

#include "services/endpoints.h"
#include "services/net.h"

#include <QCoroFuture>
#include <QDate>
#include <QLoggingCategory>
#include <QPromise>
#include <QUrl>

#include <cmath>
#include <vector>

using namespace std::chrono_literals;
using namespace jsonr;
using endpoints::Endpoint;

// Fetches shelves of titles and the episode texts of a season from TMDB. Requests go through _get,
// which adds the key and has net::getJson fetch the answer, and the readers then pick out fields,
// skipping entries that are not objects. page trades TMDB's numbers for IMDb identifiers through
// _imdbId, while season goes the other way, from an IMDb identifier to TMDB's show. Two tables,
// _imdb and _seasons, hold results for the whole run; they have no lock, so their callers must
// stay on one thread.
Q_LOGGING_CATEGORY(lcTmdb, "mirsa.tmdb", QtInfoMsg)

namespace {

// IMDb identifiers for the whole run, under "tv/<n>" or "movie/<n>"; none is an answer too.
QHash<QString, std::optional<QString>> _imdb;

// Slashes are encoded too, so "a/b" becomes "a%2Fb" and stays one piece of the path.
QString segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Series and films name the same thing differently, so callers give both keys; `b` counts only
// when `a` is not found.
const Json* first(const Json& o, const char* a, const char* b)
{
    if (const Json* v = field(o, a)) return v;
    return field(o, b);
}

// The three parts are joined with nothing between them: `size` brings its own leading slash, as in
// "/w342", and so must the path in the answer.
std::optional<QString> image(const Json& o, const char* key, const char* size)
{
    const auto path = toText(field(o, key));
    if (!path) return std::nullopt;
    return endpoints::base(Endpoint::TmdbImage) + QLatin1String(size) + *path;
}

// An average made of few votes says little, so that order asks for the most votes: 100 for a film,
// 40 for a series. An order by first air date asks for one, as new series have had little time to
// gather them.
QString minVotes(const QString& sortBy, bool series)
{
    if (sortBy.startsWith(QLatin1String("vote_average")))
        return series ? QStringLiteral("40") : QStringLiteral("100");
    if (sortBy.startsWith(QLatin1String("first_air"))) return QStringLiteral("1");
    return series ? QStringLiteral("5") : QStringLiteral("10");
}

// Leaves `id` unset; page fills it in once the IMDb identifier is known.
Meta toMeta(const Json& result, const QString& type)
{
    Meta m;
    m.type = type;
    m.name = toText(first(result, "name", "title")).value_or(QString());
    m.poster = image(result, "poster_path", "/w342");
    m.background = image(result, "backdrop_path", "/w1280");
    m.description = toText(field(result, "overview"));
    const QString date =
        toText(first(result, "first_air_date", "release_date")).value_or(QString());
    // "2019-04-17" gives "2019"; an empty date gives an empty string.
    m.releaseInfo = date.section(QLatin1Char('-'), 0, 0);
    return m;
}

} // namespace

QList<std::pair<QString, Meta>> _readPage(const Json& answer, const QString& type)
{
    QList<std::pair<QString, Meta>> titles;
    for (const Json& r : list(answer, "results")) {
        if (!r.is_object()) continue;
        // Without its number a title could not be looked up in page, so it is dropped.
        if (const auto id = toText(field(r, "id"))) titles.append({*id, toMeta(r, type)});
    }
    return titles;
}

SeasonInfo _readSeason(const Json& answer)
{
    QMap<int, SeasonEpisode> episodes;
    for (const Json& e : list(answer, "episodes")) {
        if (!e.is_object()) continue;
        const Json* number = field(e, "episode_number");
        // Converting NaN or an infinity to int is undefined, so these are dropped before the
        // conversion below.
        if (!number || !number->is_number() || !std::isfinite(number->get<double>())) continue;
        // The clamp keeps the number within int: 3.7 becomes 3, and 5e12 becomes 1000000000. When
        // two entries end up with the same number, the later one replaces the earlier.
        episodes.insert(int(std::clamp(std::trunc(number->get<double>()), -1e9, 1e9)),
                        {toText(field(e, "name")).value_or(QString()),
                         toText(field(e, "overview")).value_or(QString()),
                         image(e, "still_path", "/w300")});
    }
    return episodes;
}

// `path` starts with a slash and must already be encoded; here only the query's values are, not
// its keys.
QCoro::Task<Json> Tmdb::_get(QString path, QList<Param> query) const
{
    Headers headers;
    // A 32-character key becomes the api_key parameter; a 41-character one goes into the header
    // and leaves the query as it was.
    if (apiKey.size() <= 40)
        query << Param{QStringLiteral("api_key"), apiKey};
    else
        headers.insert("Authorization", "Bearer " + apiKey.toUtf8());
    QStringList pairs;
    for (const auto& [key, value] : std::as_const(query))
        pairs << key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    QString url = endpoints::base(Endpoint::Tmdb) + QStringLiteral("/3") + path;
    if (!pairs.isEmpty()) url += QLatin1Char('?') + pairs.join(QLatin1Char('&'));
    try {
        co_return co_await net::getJson(url, headers, 25s, 21600s);
    } catch (const HttpFail& f) {
        // The key travels in the query: the failure keeps the address without it.
        throw HttpFail(f.status, net::redactUrl(f.url));
    }
}

// The list can be shorter than TMDB's page, even empty, because titles without an IMDb identifier
// are left out. A failed discover request reaches the caller, while a failed lookup costs only its
// own title. The object must outlive the task, since the coroutines use it after each wait.
QCoro::Task<QList<Meta>> Tmdb::page(Shelf shelf, Lang lang, int n)
{
    const bool series = shelf.type == QLatin1String("series");
    QList<Param> query{{"with_original_language", whisperLanguage(lang)}};
    if (lang.id == QLatin1String("lev")) query << Param{"with_origin_country", "LB|SY|JO|PS"};
    query << Param{"sort_by", shelf.sortBy};
    query << Param{"page", QString::number(n)};
    query << Param{"include_adult", "false"};
    // The check below compares whole genre numbers: "35|10767" counts as asking for talk, and then
    // news and soaps are not shut out either.
    if (shelf.withGenres) query << Param{"with_genres", *shelf.withGenres};
    // News, soaps and talk shows would crowd every series shelf but the one asking for talk.
    if (series && !shelf.withGenres.value_or(QString()).split(QLatin1Char('|')).contains("10767"))
        query << Param{"without_genres", "10763|10766|10767"};
    query << Param{"vote_count.gte", minVotes(shelf.sortBy, series)};
    // Without this bound, a shelf with the newest first would open with series that are announced
    // but not yet on air.
    if (shelf.sortBy.startsWith(QLatin1String("first_air_date")))
        query << Param{"first_air_date.lte", QDate::currentDate().toString(Qt::ISODate)};

    const Json answer = co_await _get(
        series ? QStringLiteral("/discover/tv") : QStringLiteral("/discover/movie"), query);
    // All identifier lookups start at once, then are collected in TMDB's order.
    std::vector<std::pair<Meta, QCoro::Task<std::optional<QString>>>> lookups;
    QList<std::pair<QString, Meta>> titles = _readPage(answer, shelf.type);
    // A QCoro task runs as soon as it is called, up to its first wait, so this loop already sends
    // the requests; the next one only collects the results.
    for (auto& [tmdbId, meta] : titles)
        lookups.emplace_back(std::move(meta), _imdbId(series, tmdbId));
    QList<Meta> metas;
    for (auto& [meta, lookup] : lookups) {
        if (const auto imdbId = co_await lookup) {
            meta.id = *imdbId;
            metas << std::move(meta);
        }
    }
    co_return metas;
}

// The kind is part of the key because TMDB numbers series and films separately: "tv/100" and
// "movie/100" are different titles. Only finished answers are stored, so two lookups of one title
// at the same time both ask.
QCoro::Task<std::optional<QString>> Tmdb::_imdbId(bool isSeries, QString tmdbId)
{
    const QString kind = isSeries ? QStringLiteral("tv") : QStringLiteral("movie");
    const QString key = kind + QLatin1Char('/') + tmdbId;
    if (const auto it = _imdb.constFind(key); it != _imdb.cend()) co_return *it;
    std::optional<QString> imdbId;
    try {
        const Json ids = co_await _get(QLatin1Char('/') + kind + QLatin1Char('/') +
                                       segment(tmdbId) + QStringLiteral("/external_ids"));
        const Json* v = field(ids, "imdb_id");
        if (v && v->is_string() && v->get_ref<const std::string&>().starts_with("tt"))
            imdbId = qstr(v->get<std::string>());
    } catch (const Failure& f) {
        // Not remembered: the next page asks again.
        qCInfo(lcTmdb).noquote() << "no IMDb id for" << key << "now:" << f.text();
        co_return std::nullopt;
    }
    // Also reached when the answer holds no usable identifier; that "none" is kept and spares the
    // next request.
    _imdb.insert(key, imdbId);
    co_return imdbId;
}

// Takes two requests: /find turns the IMDb identifier into TMDB's show number, then the season is
// read by that number. If several shows match, the first is used. Failures are thrown;
// seasonOrEmpty turns them into an empty season.
QCoro::Task<SeasonInfo> Tmdb::season(QString imdbId, int seasonNumber, Lang lang)
{
    // Named lists, not braced temporaries: g++ 12 miscompiles those inside coroutines.
    const QList<Param> byImdb{{QStringLiteral("external_source"), QStringLiteral("imdb_id")}};
    const Json found = co_await _get(QStringLiteral("/find/") + segment(imdbId), byImdb);
    const Json& shows = list(found, "tv_results");
    if (shows.empty()) co_return {};
    const auto showId = toText(field(shows.front(), "id"));
    if (!showId) throw FormatError(QStringLiteral("TMDB named a series without its number"));
    const QList<Param> inLanguage{{QStringLiteral("language"), whisperLanguage(lang)}};
    const Json answer =
        co_await _get(QStringLiteral("/tv/") + segment(*showId) + QStringLiteral("/season/") +
                          QString::number(seasonNumber),
                      inLanguage);
    co_return _readSeason(answer);
}

namespace {

// Every season asked for in this run, answered or still on its way, under
// "<series id>|<season>|<language code>". Never cleared.
QHash<QString, QFuture<SeasonInfo>> _seasons;

// Takes the Tmdb by value, so the coroutine has its own copy, key included, for as long as it
// runs. Because exceptions end here, askSeason gets to finish its promise.
QCoro::Task<SeasonInfo> seasonOrEmpty(Tmdb tmdb, QString imdbId, int seasonNumber, Lang lang)
{
    SeasonInfo info;
    try {
        info = co_await tmdb.season(imdbId, seasonNumber, lang);
    } catch (const std::exception& e) {
        qCInfo(lcTmdb).noquote() << "no" << lang.name << "texts for" << imdbId << "season"
                                 << seasonNumber << "now:" << e.what();
    }
    co_return info;
}

// Each episode's texts in the language asked for, with English ones where those are empty.
SeasonInfo withEnglish(const SeasonInfo& target, const SeasonInfo& english)
{
    // Starting from English keeps episodes that only English has. With English 1 "One" and 2
    // "Two"/"A day", and a target of 2 "Dos" with no overview, the result is 1 "One" and 2
    // "Dos"/"A day".
    SeasonInfo merged = english;
    for (auto it = target.cbegin(); it != target.cend(); ++it) {
        const SeasonEpisode en = english.value(it.key());
        merged.insert(it.key(), {it->name.isEmpty() ? en.name : it->name,
                                 it->overview.isEmpty() ? en.overview : it->overview,
                                 it->still ? it->still : en.still});
    }
    return merged;
}

// Runs on its own until it settles the promise that every caller waits on.
QCoro::Task<void> askSeason(QPromise<SeasonInfo> promise, Tmdb tmdb, QString imdbId,
                            int seasonNumber, Lang lang)
{
    promise.start();
    SeasonInfo info = co_await seasonOrEmpty(tmdb, imdbId, seasonNumber, lang);
    if (lang.id != englishLang().id) {
        const SeasonInfo english =
            co_await seasonOrEmpty(tmdb, imdbId, seasonNumber, englishLang());
        info = withEnglish(info, english);
    }
    // The result must be in before finish(), which wakes the waiting callers.
    promise.addResult(info);
    promise.finish();
}

} // namespace

QCoro::Task<SeasonInfo> seasonTexts(Tmdb tmdb, QString imdbId, int seasonNumber, Lang lang)
{
    const QString key =
        imdbId + QLatin1Char('|') + QString::number(seasonNumber) + QLatin1Char('|') + lang.id;
    // Only the first call for a key starts a request. Its future is stored before askSeason runs,
    // so later calls find it, whether still pending or settled.
    auto it = _seasons.constFind(key);
    if (it == _seasons.cend()) {
        QPromise<SeasonInfo> promise;
        it = _seasons.insert(key, promise.future());
        askSeason(std::move(promise), std::move(tmdb), imdbId, seasonNumber, lang);
    }
    // A copy, because another call may insert into the table during the wait and make the iterator
    // invalid.
    const QFuture<SeasonInfo> pending = *it;
    SeasonInfo info = co_await pending;
    co_return info;
}
