// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_catalogue.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

using Json = nlohmann::ordered_json;

namespace {

// The same number for the same text in every run, so pictures can be compared.
uint stableHash(const QString& text)
{
    // Written out because qHash may be seeded differently in each process. Unsigned overflow just
    // wraps, so length is no concern; "a" gives 7 * 31 + 97 = 314.
    uint h = 7;
    for (const QChar c : text)
        h = h * 31 + c.unicode();
    return h;
}

// Made-up titles for TMDB's pages.
const QStringList invented{
    "Nachtfalter",     "Die stille Bucht", "Kaltes Licht",  "Spätsommer",     "Die Erben",
    "Grenzgänger",     "Unter Wasser",     "Das Echo",      "Funkstille",     "Morgenrot",
    "Die Anstalt",     "Zugvögel",         "Schattenland",  "Hafenkinder",    "Der Fährmann",
    "Eisblumen",       "Wildwechsel",      "Die Lotsen",    "Sternschnuppen", "Nebelhorn",
    "Tiefenrausch",    "Kopfüber",         "Die Nachbarn",  "Feuerwerk",      "Kreuzberg 36",
    "Das Vermächtnis", "Rückenwind",       "Die Uhrmacher", "Salz und Brot",  "Landeier",
};

// The image route receives only an id, so whoever hands out a poster must record its title here
// first. The table is static and thus shared by all catalogues in the process.
QHash<QString, QString>& namesById()
{
    static QHash<QString, QString> names;
    return names;
}

QString tmdbName(int id)
{
    // Ids that differ by a multiple of 30 share a title: 1008 and 1038 both give entry 18. The id
    // must not be negative, or the index would be too.
    return invented[id % invented.size()];
}

// A poster: a gradient in the title's own colours with the title in large type.
QImage drawPoster(const QString& name)
{
    QImage image(300, 450, QImage::Format_RGB32);
    const uint seed = stableHash(name);
    const QColor top = QColor::fromHsv(int(seed % 360), 120, 150);
    // Dividing by 360 first takes a different part of the hash, so the lower hue does not simply
    // follow the upper one.
    const QColor bottom = QColor::fromHsv(int((seed / 360 + 200) % 360), 160, 40);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, 450);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(image.rect(), fill);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // The centre lies at x 60 to 239 and y 120 to 209; with a radius of 90 the circle may be cut
    // off at the sides.
    p.drawEllipse(QPointF(60 + seed % 180, 120 + seed % 90), 90, 90);
    QFont font;
    font.setBold(true);
    // As large as the longest word allows.
    for (int px = 40;; px -= 2) {
        font.setPixelSize(px);
        int longest = 0;
        for (const QString& word : name.toUpper().split(' '))
            longest = std::max(longest, QFontMetrics(font).horizontalAdvance(word));
        // 256 is the width of the text box below. Lines wrap only between words, so the longest
        // word decides the size. At 16 pixels the loop stops even if that word is still too wide.
        if (longest <= 256 || px <= 16) break;
    }
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 235));
    p.drawText(QRect(22, 40, 256, 390), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
               name.toUpper());
    // The painter has to let go of the image before it is handed back.
    p.end();
    return image;
}

} // namespace

FakeCatalogue::FakeCatalogue(bool posters)
    : _posters(posters)
{
    // The environment belongs to the process, so when several catalogues are made, these point to
    // the latest.
    qputenv("MIRSA_CINEMETA_BASE", server.url("/cinemeta").toUtf8());
    qputenv("MIRSA_OPENSUBTITLES_BASE", server.url("/os").toUtf8());
    qputenv("MIRSA_TMDB_BASE", server.url("/tmdb").toUtf8());
    qputenv("MIRSA_TMDB_IMAGE_BASE", server.url("/img").toUtf8());
    server.route("/cinemeta/catalog/*", [this](const FakeServer::Request& r) { return search(r); });
    server.route("/tmdb/3/discover/*",
                 [this](const FakeServer::Request& r) { return discover(r); });
    // /tmdb/3/<tv|movie>/<n>/external_ids
    for (const char* kind : {"tv", "movie"}) {
        const QString prefix = QStringLiteral("/tmdb/3/%1/").arg(kind);
        server.route(prefix + '*', [prefix, kind](const FakeServer::Request& r) {
            // Takes the number after the prefix: /tmdb/3/tv/1008/external_ids gives 1008, answered
            // as tt9001008. For a movie it is tt8001008, so equal numbers stay apart, and both are
            // far from the ids that idOf counts up from 1.
            const QString n = r.path().mid(prefix.size()).section('/', 0, 0);
            const std::string lead = qstrcmp(kind, "tv") == 0 ? "tt9" : "tt8";
            return FakeServer::json({{"imdb_id", lead + n.rightJustified(6, '0').toStdString()}});
        });
    }
    server.route("/os/*", [this](const FakeServer::Request&) {
        auto none = FakeServer::text("no such title", 404);
        // Read at each request, so a test can change the delay while the server runs.
        none.delayMs = subsDelayMs;
        return none;
    });
    server.route("/img/*", [](const FakeServer::Request& r) {
        // /img/<size>/<id>.png
        const QString id = r.path().section('/', -1).section('.', 0, 0);
        // An id with no recorded title is drawn as its own text.
        return FakeServer::png(drawPoster(namesById().value(id, id)));
    });
}

QString FakeCatalogue::idOf(const QString& type, const QString& name)
{
    static QHash<QString, int> ids;
    const QString key = type + '|' + name;
    // The number is the count of titles so far plus one, so the first is tt0000001. The type is
    // part of the key: a film and a series of the same name get different ids.
    if (!ids.contains(key)) ids.insert(key, int(ids.size()) + 1);
    const QString id = QStringLiteral("tt%1").arg(ids.value(key), 7, 10, QLatin1Char('0'));
    namesById().insert(id, name);
    return id;
}

QString FakeCatalogue::posterOf(const QString& id) const
{
    return server.url(QStringLiteral("/img/w342/%1.png").arg(id));
}

FakeServer::Response FakeCatalogue::search(const FakeServer::Request& r) const
{
    // /cinemeta/catalog/<type>/top/search=<query>.json
    const QString path = r.url.path(QUrl::FullyDecoded);
    const QString type = path.section('/', 3, 3);
    // Drops ".json", five characters: "search=Dark.json" gives "Dark". The path must carry that
    // ending, as chopped() may not remove more than there is.
    const QString query = path.section(QStringLiteral("search="), 1).chopped(5);
    if (catalogueDown) return FakeServer::text("{}", 500);
    const int found = query.startsWith(QLatin1String("many"))   ? 15
                      : query.startsWith(QLatin1String("none")) ? 0
                                                                : 1;
    Json metas = Json::array();
    for (int i = 0; i < found; ++i) {
        const QString name = found == 1 ? query : QStringLiteral("%1 %2").arg(query).arg(i + 1);
        const QString id = idOf(type, name);
        Json meta{
            {"id", id.toStdString()}, {"type", type.toStdString()}, {"name", name.toStdString()}};
        if (_posters) meta["poster"] = posterOf(id).toStdString();
        metas.push_back(meta);
    }
    auto answer = FakeServer::json({{"metas", metas}});
    // The whole decoded query has to match an entry, including its case.
    if (slow.contains(query)) answer.delayMs = slowMs;
    return answer;
}

FakeServer::Response FakeCatalogue::discover(const FakeServer::Request& r) const
{
    const QString key = r.param("api_key");
    const int page = r.param("page").toInt();
    // The number after the first dash: 3 for "pages-3", and 0 for a key without one, where it is
    // not used. With "fail-2" page 1 is served, and page 2 and all after it fail.
    const int limit = key.section('-', 1).toInt();
    if (key == QLatin1String("refused")) return FakeServer::text("{}", 401);
    if (key == QLatin1String("broken") || (key.startsWith("fail-") && page >= limit))
        return FakeServer::text("{}", 500);
    // Each shelf has titles of its own, and every page new ones.
    const int shelf = int(stableHash(r.path() + r.param("sort_by") + r.param("with_genres")) % 100);
    Json results = Json::array();
    // "pages-2" fills pages 1 and 2 and leaves page 3 onwards empty, still with a 200.
    const bool empty = key == QLatin1String("empty") || (key.startsWith("pages-") && page > limit);
    for (int i = 0; !empty && i < perPage; ++i) {
        // On shelf 5, page 2 holds 900005, 2036 and 2037, and page 3 holds 900005, 3036 and 3037.
        // Shelves are 7 apart, so raising perPage above 8 lets neighbouring shelves share ids.
        const int id = i == 0 ? 900000 + shelf : page * 1000 + shelf * 7 + i;
        Json result{{"id", id}, {"name", tmdbName(id).toStdString()}};
        if (_posters) {
            result["poster_path"] = QStringLiteral("/%1.png").arg(id).toStdString();
            // Stored under the bare number, which is what the image route cuts out of the poster
            // path.
            namesById().insert(QString::number(id), tmdbName(id));
        }
        results.push_back(result);
    }
    return FakeServer::json({{"page", page}, {"results", results}});
}

QList<int> FakeCatalogue::pagesAsked(const QString& key) const
{
    // Repeated requests for a page appear repeatedly, and the answers they got play no part.
    QList<int> pages;
    for (const auto& r : server.requests)
        if (r.path().startsWith(QLatin1String("/tmdb/3/discover/")) && r.param("api_key") == key)
            pages << r.param("page").toInt();
    return pages;
}
