// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/newznab.h"

#include "services/endpoints.h"
#include "services/net.h"
#include "services/xml_fail.h"

#include <QLoggingCategory>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

// Searches Usenet indexers for books and merges what they find. searchAllIndexers() starts one
// hitsOrNothing() per indexer that has a key; each runs searchIndexer(), which fetches the address
// from searchUrl() and hands the XML to _readResults(), where readItem() makes a result of each
// usable item. Failures are thrown up to hitsOrNothing(), which logs them and yields an empty
// list, so one failing indexer does not spoil the others' results. The key travels in the search
// address, so that address is masked before logging.
Q_LOGGING_CATEGORY(lcNewznab, "mirsa.newznab")

namespace {

// Search results change slowly; repeating a search within this time costs no request.
constexpr auto searchLifetime = std::chrono::seconds(1200);

// The finished address is also what net remembers answers by, so the same search with the same key
// is served from memory. A plus sign in the query is already "%2B" before spaces are replaced: "a
// b+c" becomes "a+b%2Bc".
QString searchUrl(const Indexer& indexer, const QString& query, BookKind kind)
{
    // The query goes form-encoded, as indexers expect: spaces as "+".
    const QString q = QString::fromLatin1(QUrl::toPercentEncoding(query)).replace("%20", "+");
    return indexer.apiUrl() + QStringLiteral("?t=search&cat=") +
           QLatin1String(kind == BookKind::ebook ? "7000,7020" : "3030") + QStringLiteral("&q=") +
           q + QStringLiteral("&apikey=") +
           QString::fromLatin1(QUrl::toPercentEncoding(indexer.key)) + QStringLiteral("&limit=50");
}

// Empty, malformed or overflowing text gives nullopt, which lets callers tell an unreadable number
// from a real 0.
std::optional<qint64> integer(QStringView text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// One <item>; the reader stands on its start and is left on its end.
std::optional<NzbResult> readItem(QXmlStreamReader& r, const Indexer& indexer)
{
    std::optional<QString> title, enclosureUrl, link;
    bool enclosureSeen = false;
    qint64 size = 0;
    std::optional<qint64> attrSize;
    // Each branch has to consume its element up to the end tag; otherwise the next call would
    // descend into that element's children and take them for fields of the item.
    while (r.readNextStartElement()) {
        const QStringView name = r.qualifiedName();
        if (name == u"title" && !title) {
            title = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (name == u"enclosure" && !enclosureSeen) {
            enclosureSeen = true;
            // Attributes are read before skipCurrentElement(), which moves the reader off the
            // start tag that holds them.
            const QXmlStreamAttributes a = r.attributes();
            if (a.hasAttribute(QStringLiteral("url")))
                enclosureUrl = a.value(QStringLiteral("url")).toString();
            size = integer(a.value(QStringLiteral("length"))).value_or(0);
            r.skipCurrentElement();
        } else if (name == u"link" && !link) {
            // The qualified name has to match, so a prefixed element such as atom:link is not
            // taken, while the size attribute below matches by local name under whatever prefix.
            link = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (r.name() == u"attr" && r.attributes().value(QStringLiteral("name")) == u"size") {
            if (const auto n = integer(r.attributes().value(QStringLiteral("value")))) attrSize = n;
            r.skipCurrentElement();
        } else {
            r.skipCurrentElement();
        }
    }
    // The enclosure's address goes before the link element, and a size attribute before the
    // enclosure's length: with length 1000 and size 1200 the result says 1200.
    NzbResult hit{title.value_or(QString()),
                  enclosureUrl ? *enclosureUrl : link.value_or(QString()), attrSize.value_or(size),
                  indexer.name};
    if (hit.title.isEmpty() || hit.link.isEmpty()) return std::nullopt;
    // Downloads need the key as well. A link that lacks it gets it appended: "get?id=5" continues
    // with "&apikey=", "get/5" with "?apikey=".
    if (!hit.link.contains(indexer.key))
        hit.link += (hit.link.contains(QLatin1Char('?')) ? QStringLiteral("&apikey=")
                                                         : QStringLiteral("?apikey=")) +
                    indexer.key;
    return hit;
}

// The arguments are taken by value because the coroutine outlives the loop pass that starts it.
// Only Failure is caught; other exceptions reach whoever awaits the task.
QCoro::Task<QList<NzbResult>> hitsOrNothing(Indexer indexer, QString query, BookKind kind,
                                            std::chrono::milliseconds timeout)
{
    try {
        co_return co_await searchIndexer(indexer, query, kind, timeout);
    } catch (const Failure& f) {
        const QString url = searchUrl(indexer, query, kind);
        qCWarning(lcNewznab).noquote()
            << indexer.name << "gave no results:" << f.text().replace(url, net::redactUrl(url));
    }
    co_return {};
}

} // namespace

QList<NzbResult> _readResults(const QString& xml, const Indexer& indexer)
{
    QXmlStreamReader r(xml);
    QList<NzbResult> hits;
    while (!r.atEnd()) {
        // Items are found at whatever depth they stand, and well-formed XML without one gives an
        // empty list. An XML error also ends the loop, hence the check after it.
        if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == u"item")
            if (auto hit = readItem(r, indexer)) hits.append(*hit);
    }
    // A reply cut short gives nothing, not the part that arrived.
    if (r.hasError()) throw XmlFail::of(r);
    return hits;
}

// One trailing slash is dropped and "/api" added only where it is not there yet, so "host/",
// "host" and "host/api/" all give "host/api".
QString Indexer::apiUrl() const
{
    QString u = url.trimmed();
    if (u.endsWith(QLatin1Char('/'))) u.chop(1);
    return u.endsWith(QLatin1String("/api")) ? u : u + QStringLiteral("/api");
}

QList<Indexer> indexerPresets()
{
    using endpoints::Endpoint;
    return {
        {QStringLiteral("altHUB"), endpoints::base(Endpoint::Althub), {}, QStringLiteral("althub")},
        {QStringLiteral("NZBgeek"),
         endpoints::base(Endpoint::Nzbgeek),
         {},
         QStringLiteral("nzbgeek")},
        {QStringLiteral("NinjaCentral"),
         endpoints::base(Endpoint::NinjaCentral),
         {},
         QStringLiteral("ninjacentral")},
    };
}

// The first format in the list that occurs anywhere in the title wins, so a title naming both PDF
// and EPUB gives "EPUB"; none gives an empty string.
QString NzbResult::format() const
{
    const QString lower = title.toLower();
    for (const char* f : {"epub", "azw3", "mobi", "pdf", "m4b", "mp3", "flac"})
        if (lower.contains(QLatin1String(f))) return QString::fromLatin1(f).toUpper();
    return {};
}

QCoro::Task<QList<NzbResult>> searchIndexer(Indexer indexer, QString query, BookKind kind,
                                            std::chrono::milliseconds timeout)
{
    const QString xml = co_await net::getText(searchUrl(indexer, query, kind), net::cap::api, {},
                                              timeout, searchLifetime);
    co_return _readResults(xml, indexer);
}

QCoro::Task<QList<NzbResult>> searchAllIndexers(QList<Indexer> indexers, QString query,
                                                BookKind kind, std::chrono::milliseconds timeout)
{
    // Tasks start at once, so every search is under way before the first is awaited.
    std::vector<QCoro::Task<QList<NzbResult>>> running;
    for (const Indexer& i : indexers)
        if (!i.key.isEmpty()) running.push_back(hitsOrNothing(i, query, kind, timeout));
    QList<NzbResult> merged;
    QSet<QString> seen;
    // Awaiting in the order of the list, not of arrival, keeps the merged order independent of
    // which indexer answers first. Of titles equal but for case, the earliest indexer's hit stays.
    for (auto& search : running)
        for (const NzbResult& hit : co_await std::move(search))
            if (const QString t = hit.title.toLower(); !seen.contains(t)) {
                seen.insert(t);
                merged.append(hit);
            }
    co_return merged;
}

QString fmtSize(qint64 bytes)
{
    // A size of 0 stands for one the indexer did not give, so nothing is shown.
    if (bytes < 1) return {};
    static const char* const units[] = {"B", "KB", "MB", "GB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    // One decimal is shown only below 10 and above plain bytes: 1536 gives "1.5 KB", 15360 "15 KB"
    // and 500 "500 B".
    const int decimals = unit > 0 && value < 10 ? 1 : 0;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(units[unit]);
}
