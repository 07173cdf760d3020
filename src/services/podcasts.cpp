// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/podcasts.h"

#include "services/endpoints.h"
#include "services/net.h"

#include <QCoroFuture>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>

#include <exception>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Directory replies get a lifetime of 12 hours, feeds one of a single hour.
constexpr auto directoryTtl = 43200s;
constexpr auto feedTtl = 3600s;
constexpr auto feedTimeout = 40s;

// A key of an object, none when it is missing, null, or the value is no object at all.
const Json* member(const Json& o, const char* key)
{
    if (!o.is_object()) return nullptr;
    // The result points into `o` and is not a copy, so it may be used only while that object
    // lives.
    const auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

const Json& listOrEmpty(const Json* v)
{
    // Static, because the function returns a reference that has to outlive the call.
    static const Json empty = Json::array();
    return v && v->is_array() ? *v : empty;
}

// Keeps characters of the text from being read as part of the address: "a & b" becomes
// "a%20%26%20b".
QString component(const QString& text)
{
    // As encodeURIComponent leaves them: letters, digits and -_.!~*'()
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

QString itunes(const QString& pathAndQuery)
{
    return endpoints::base(endpoints::Endpoint::Itunes) + pathAndQuery;
}

// The feed address identifies a show and is what fetchEpisodes() needs, so records without one are
// left out.
QList<Podcast> withFeeds(const QList<Podcast>& list)
{
    QList<Podcast> out;
    for (const Podcast& p : list)
        if (!p.feedUrl.isEmpty()) out.append(p);
    return out;
}

// Decoding and parsing a feed, done on a pool thread; its failure travels back as it was thrown.
struct Parsed {
    QList<PodEpisode> episodes;
    std::exception_ptr error;
};

QFuture<Parsed> parseOffLoop(QByteArray body)
{
    // QPromise can only be moved. The shared pointer keeps the task copyable and the promise alive
    // until the task is done.
    auto promise = std::make_shared<QPromise<Parsed>>();
    QFuture<Parsed> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, body = std::move(body)] {
        Parsed parsed;
        try {
            // As the text fetch decodes: UTF-8 whatever the feed declares, bad bytes replaced.
            parsed.episodes = parseFeed(QString::fromUtf8(body));
        } catch (...) {
            // An exception must not leave the pool's thread, so it is carried in the result and
            // fetchEpisodes() throws it again.
            parsed.error = std::current_exception();
        }
        promise->addResult(std::move(parsed));
        promise->finish();
    });
    return future;
}

} // namespace

Podcast Podcast::fromItunes(const Json& record)
{
    auto text = [&](const char* key) { return jsonr::toText(member(record, key)); };
    Podcast p;
    p.name = text("collectionName").value_or(text("trackName").value_or(QString()));
    p.artist = text("artistName").value_or(QString());
    // The larger picture is preferred; with neither size present, artwork stays none.
    p.artwork = text("artworkUrl600");
    if (!p.artwork) p.artwork = text("artworkUrl100");
    p.feedUrl = text("feedUrl").value_or(QString());
    return p;
}

// Follows feed, entry, id, attributes, "im:id". An entry that breaks off anywhere on that path is
// skipped and the others keep their order.
QStringList _chartIds(const Json& chart)
{
    const Json* entries = member(chart, "feed") ? member(*member(chart, "feed"), "entry") : nullptr;
    QStringList ids;
    for (const Json& entry : listOrEmpty(entries)) {
        const Json* id = member(entry, "id");
        const Json* attributes = id ? member(*id, "attributes") : nullptr;
        if (auto imId = jsonr::toText(attributes ? member(*attributes, "im:id") : nullptr))
            ids << *imId;
    }
    return ids;
}

QList<Podcast> _readSearch(const Json& reply)
{
    QList<Podcast> found;
    for (const Json& record : listOrEmpty(member(reply, "results")))
        found.append(Podcast::fromItunes(record));
    return withFeeds(found);
}

QCoro::Task<QList<Podcast>> topPodcasts(QString country)
{
    const QString c = component(country);
    const Json chart = co_await net::getJson(
        itunes(QStringLiteral("/%1/rss/toppodcasts/limit=25/json").arg(c)), {}, 25s, directoryTtl);
    const QStringList ids = _chartIds(chart);
    // With no shows there is nothing to look up, so the second request is not sent.
    if (ids.isEmpty()) co_return {};

    // Each id is encoded by itself, before joining, so the commas between them stay separators.
    QStringList encoded;
    for (const QString& id : ids)
        encoded << component(id);
    const Json lookup = co_await net::getJson(
        itunes(QStringLiteral("/lookup?id=%1&country=%2").arg(encoded.join(QLatin1Char(',')), c)),
        {}, 25s, directoryTtl);
    // The result follows the chart, not the order of the lookup's reply. For a chart of 3, 1, 2
    // and a reply holding 1 and 3, it is 3, 1; an id without a record drops out.
    QHash<QString, Podcast> byId;
    for (const Json& record : listOrEmpty(member(lookup, "results"))) {
        if (auto id = jsonr::toText(member(record, "collectionId")))
            byId.insert(*id, Podcast::fromItunes(record));
    }
    QList<Podcast> chartOrder;
    for (const QString& id : ids)
        if (const auto it = byId.constFind(id); it != byId.cend()) chartOrder.append(*it);
    co_return withFeeds(chartOrder);
}

// The limit of 12 applies before shows without a feed are removed, so fewer may come back.
QCoro::Task<QList<Podcast>> searchPodcasts(QString term)
{
    co_return _readSearch(co_await net::getJson(
        itunes(QStringLiteral("/search?media=podcast&term=%1&country=us&limit=12")
                   .arg(component(term))),
        {}, 25s, directoryTtl));
}

// The address is taken by value because a coroutine may outlive its caller's arguments.
QCoro::Task<QList<PodEpisode>> fetchEpisodes(QString feedUrl)
{
    const QByteArray body =
        co_await net::getBytes(feedUrl, net::cap::feed, {}, feedTimeout, feedTtl);
    Parsed parsed = co_await parseOffLoop(body);
    // Thrown here, in the coroutine, so whoever awaits it sees the parser's own failure, such as
    // XmlFail.
    if (parsed.error) std::rethrow_exception(parsed.error);
    co_return std::move(parsed.episodes);
}
