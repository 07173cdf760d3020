// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue.h"

#include "demo_films.h"
#include "demo_podcasts.h"

#include "data/curated.h"
#include "data/languages.h"
#include "services/endpoints.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <span>

using endpoints::Endpoint;
using Json = nlohmann::ordered_json;

namespace {

// Where each service lives on the server.
struct Mount {
    Endpoint endpoint;
    // Has to agree with the prefix of the patterns routed in the constructor, since env() sends
    // clients to this path and a mismatch would leave their requests without a handler.
    const char* path;
};
// Both Gutenberg endpoints share one path; the texts under /gutenberg/ebooks and the covers under
// /gutenberg/cache/epub are told apart by their routes. The stream add-on has no entry here
// because its link is given out by addonLink().
constexpr std::array mounts{
    Mount{Endpoint::Cinemeta, "/cinemeta"},   Mount{Endpoint::OpenSubtitles, "/os"},
    Mount{Endpoint::Tmdb, "/tmdb"},           Mount{Endpoint::TmdbImage, "/posters"},
    Mount{Endpoint::Freq, "/freq"},           Mount{Endpoint::Freq2016, "/freq2016"},
    Mount{Endpoint::Gutenberg, "/gutenberg"}, Mount{Endpoint::GutenbergCovers, "/gutenberg"},
    Mount{Endpoint::Itunes, "/itunes"},
};

// The demo library: books of every language with a phrasebook, numbered 70000 + 100 × the
// language's place in the table + the book's place in this list.
struct DemoBook {
    const char* title;
    const char* author;
};
// A book's position is the last two digits of its number, so reordering the list renumbers books,
// and more than 100 entries would run into the next language's numbers. Book 70305 is language
// place 3, position 5, "Effi Briest" if that language is German.
constexpr std::array demoBooks{
    DemoBook{"Kinder- und Hausmärchen", "Jacob Grimm, Wilhelm Grimm"},
    DemoBook{"Der Schimmelreiter", "Theodor Storm"},
    DemoBook{"Immensee", "Theodor Storm"},
    DemoBook{"Aus dem Leben eines Taugenichts", "Joseph von Eichendorff"},
    DemoBook{"Peter Schlemihls wundersame Geschichte", "Adelbert von Chamisso"},
    DemoBook{"Effi Briest", "Theodor Fontane"},
    DemoBook{"Die Verwandlung", "Franz Kafka"},
    DemoBook{"Der Sandmann", "E. T. A. Hoffmann"},
};

// German books have their real titles; the others are the demo's own.
QString bookTitle(int langPlace, int k)
{
    const Lang& lang = allLangs()[langPlace];
    if (lang.id == QLatin1String("de")) return QString::fromUtf8(demoBooks[k].title);
    // Positions count from 0 but titles from 1, so position 0 of a language becomes "<language>
    // stories 1".
    return QStringLiteral("%1 stories %2").arg(lang.name).arg(k + 1);
}

// The number goes out in the TMDB answers and is what discover() filters by; the name goes out in
// the catalogue add-on's entries.
struct Genre {
    int id;
    const char* name;
};
// makeTitles() picks genres by position here, so adding or moving an entry changes the genres of
// many series.
constexpr std::array seriesGenres{
    Genre{16, "Animation"},
    Genre{10762, "Kids"},
    Genre{35, "Comedy"},
    Genre{18, "Drama"},
    Genre{80, "Crime"},
    Genre{9648, "Mystery"},
    Genre{10764, "Reality"},
    Genre{10767, "Talk"},
    Genre{99, "Documentary"},
    Genre{10765, "Sci-Fi & Fantasy"},
    Genre{10759, "Action & Adventure"},
    Genre{10751, "Family"},
};
constexpr std::array filmGenres{
    Genre{16, "Animation"},   Genre{10751, "Family"},
    Genre{35, "Comedy"},      Genre{10749, "Romance"},
    Genre{18, "Drama"},       Genre{28, "Action"},
    Genre{53, "Thriller"},    Genre{878, "Science Fiction"},
    Genre{99, "Documentary"},
};

// Titles are "[The] <word> <word>": 20 × 20 names, each pair used once.
const QStringList firstWords{"Silver",  "Quiet",   "Northern", "Paper",    "Hidden",
                             "Burning", "Crooked", "Velvet",   "Distant",  "Broken",
                             "Golden",  "Lonely",  "Restless", "Winter",   "Electric",
                             "Painted", "Salt",    "Midnight", "Borrowed", "Wild"};
// Episode names are drawn from this list as well. The index formulas use a fixed 20, so both word
// lists must keep at least 20 entries.
const QStringList secondWords{"Harbour",    "Lanterns", "Orchard", "Kitchen", "Frontier",
                              "Letters",    "Station",  "Garden",  "Tide",    "Ledger",
                              "Bridge",     "Carousel", "Archive", "Summer",  "Mirrors",
                              "Lighthouse", "Circus",   "Valley",  "Tenants", "Atlas"};
// Indexed modulo its own size, so its length may change freely, though that shifts which title
// gets which text.
const QStringList premises{
    "A ferry captain finds a letter that was never meant for her.",
    "Two brothers inherit a failing hotel and one summer to save it.",
    "A night-shift nurse starts hearing the same song in every ward.",
    "A retired forger is asked to fake one last painting.",
    "Three friends open a bakery in a town that hates change.",
    "A young archivist discovers that the city's maps are wrong.",
    "A radio host takes a call from someone who knows too much.",
    "A family moves to an island where nobody ever leaves.",
    "A chess prodigy runs away from her final tournament.",
    "A cook and a critic are stuck in the same lift for a night.",
    "A small-town detective reopens the case that ended her father's career.",
    "A travelling circus loses its ringmaster on the first night of the season.",
    "Neighbours in an old building share one secret and two keys.",
    "A mapmaker's apprentice sets out to find a valley nobody has seen.",
    "Two rival tailors must dress the same wedding.",
    "A teacher starts a choir with the worst singers in the school.",
};
// Shared by catalogueEntry() and tmdbTitle(), so the two services agree on which episodes a series
// has.
constexpr int seasons = 2;
constexpr int episodesPerSeason = 8;
constexpr int perPage = 20;

std::string s(const QString& text)
{
    return text.toStdString();
}

// The first letter or digit of the first two words, leaving out a leading article.
QString initials(const QString& name)
{
    QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    // The article goes only when another word follows, so a title that is just "The" still gets a
    // letter. "The Silver Harbour" gives "SH".
    if (words.size() > 1 && words.first() == QLatin1String("The")) words.removeFirst();
    QString out;
    for (const QString& word : std::as_const(words)) {
        // Skips leading punctuation inside a word. A word with no letter or digit, such as "&",
        // adds nothing and the next word is tried instead.
        const auto c =
            std::find_if(word.cbegin(), word.cend(), [](QChar c) { return c.isLetterOrNumber(); });
        if (c != word.cend()) out += c->toUpper();
        if (out.size() == 2) break;
    }
    return out;
}

// A 500 × 750 PNG: a diagonal gradient in the title's hues, its initials large in the middle.
QImage paintPoster(const QString& name, int hue)
{
    QImage image(500, 750, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 500, 750);
    // Callers pass any non-negative number as the hue; the remainder brings it into the 0 to 359
    // that fromHsv accepts. Hue 1175 starts at 95 and ends at 165.
    fill.setColorAt(0, QColor::fromHsv(hue % 360, 140, 215));
    fill.setColorAt(1, QColor::fromHsv((hue + 70) % 360, 200, 45));
    p.fillRect(image.rect(), fill);
    QFont font;
    font.setPixelSize(190);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 230));
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawText(image.rect(), Qt::AlignCenter, initials(name));
    // Painting has to finish before the image is handed back, so that no painter is still active
    // on it.
    p.end();
    return image;
}

FakeServer::Response notFound()
{
    // The body has the form of a TMDB error, but routes of other services use it too; for them the
    // 404 status is what counts.
    return FakeServer::json(
        {{"status_code", 34}, {"status_message", "The resource could not be found."}}, 404);
}

FakeServer::Response bytes(QByteArray body, const QByteArray& type)
{
    return {200, std::move(body), {{"Content-Type", type}}};
}

QSet<int> genreSet(const QString& text)
{
    // Empty text gives an empty set, which discover() takes as no filter. "16|35" gives {16, 35};
    // a part that is not a number becomes 0, which no genre in the tables uses.
    QSet<int> ids;
    for (const QString& id : text.split(u'|', Qt::SkipEmptyParts))
        ids << id.toInt();
    return ids;
}

// The path segment after `prefix`, with `suffix` cut off; empty when the path is not so.
QString between(const QString& path, const QString& prefix, const QString& suffix)
{
    if (!path.startsWith(prefix) || !path.endsWith(suffix)) return {};
    // The result may itself hold slashes: "/os/made/de/tt9000007.srt" between "/os/made/" and
    // ".srt" gives "de/tt9000007".
    return path.mid(prefix.size(), path.size() - prefix.size() - suffix.size());
}

} // namespace

// Builds the titles before any route exists, then registers one handler for each kind of request.
// The handlers keep `this`, so the object has to stay at its address while the server answers.
DemoCatalogue::DemoCatalogue(QString films)
    : _realSubs(demo::realSubtitleFiles())
    , _films(std::move(films))
{
    makeTitles();
    // Adapts a handler that takes the catalogue and the request to a route that passes only the
    // request. This lets member functions and the small lambdas below, which add a type, be
    // registered in the same way.
    auto on = [this](const QString& pattern, auto handler) {
        _server.route(pattern, [this, handler](const Request& r) { return handler(this, r); });
    };
    on("/cinemeta/catalog/*", std::mem_fn(&DemoCatalogue::search));
    on("/cinemeta/meta/*", std::mem_fn(&DemoCatalogue::meta));
    on("/os/subtitles/*", std::mem_fn(&DemoCatalogue::subtitleList));
    on("/os/files/*", std::mem_fn(&DemoCatalogue::subtitleFile));
    on("/os/made/*", std::mem_fn(&DemoCatalogue::subtitleFile));
    // TMDB paths say "tv" where the catalogue says "series", so the type is fixed here by the
    // route rather than read from the path.
    on("/tmdb/3/discover/tv", [](auto* c, const Request& r) { return c->discover(r, "series"); });
    on("/tmdb/3/discover/movie", [](auto* c, const Request& r) { return c->discover(r, "movie"); });
    on("/tmdb/3/tv/*", [](auto* c, const Request& r) { return c->tmdbTitle(r, "series"); });
    on("/tmdb/3/movie/*", [](auto* c, const Request& r) { return c->tmdbTitle(r, "movie"); });
    on("/tmdb/3/find/*", std::mem_fn(&DemoCatalogue::find));
    on("/posters/*", std::mem_fn(&DemoCatalogue::poster));
    _server.route("/gutenberg/ebooks/*", [](const Request& r) {
        // /gutenberg/ebooks/<number>.txt.utf-8
        const int number = r.path().section(u'/', 3, 3).section(u'.', 0, 0).toInt();
        // Undoes the numbering of the demo library: 70305 gives place 3 and, through the remainder
        // below, book 5.
        const int place = (number - 70000) / 100;
        // The lower bound needs its own test because integer division rounds towards zero: 69950
        // would otherwise come out as place 0. It also turns away text that is not a number, which
        // reads as 0.
        if (number < 70000 || place >= allLangs().size()) return notFound();
        QByteArray text = demo::madeBook(allLangs()[place].id, number % 100);
        return text.isEmpty() ? notFound() : bytes(std::move(text), "text/plain; charset=utf-8");
    });
    _server.route("/gutenberg/ebooks/search.opds/*", [](const Request& r) { return library(r); });
    _server.route("/gutenberg/cache/epub/*", [](const Request& r) {
        // Segment 4 of /gutenberg/cache/epub/<number>/… is the book's number.
        const int number = r.path().section(u'/', 4, 4).toInt();
        const int k = number % 100;
        if (number < 70000 || k >= int(demoBooks.size())) return notFound();
        // The hue depends only on the position in the list, so book 5 has hue 265 in each language
        // and only its initials can differ.
        return FakeServer::png(paintPoster(bookTitle((number - 70000) / 100, k), k * 53));
    });
    _server.route("/addon/manifest.json", [](const Request&) {
        // The "tt" prefix covers both id ranges made in makeTitles(), tt9… and tt8…. No catalogues
        // are offered, as the titles come from the Cinemeta routes.
        return FakeServer::json({{"id", "app.mirsa.demo.streams"},
                                 {"version", "1.0.0"},
                                 {"name", "mirsa demo films"},
                                 {"description", "Short made-up films for every demo title"},
                                 {"resources", {"stream"}},
                                 {"types", {"movie", "series"}},
                                 {"catalogs", Json::array()},
                                 {"idPrefixes", {"tt"}}});
    });
    on("/addon/stream/*", std::mem_fn(&DemoCatalogue::streams));
    // Podcasts: artwork cut square from a poster; the sound of the language's film, else the
    // first film's.
    demo::servePodcasts(
        _server, {.prefix = QStringLiteral("/itunes"),
                  .artwork = [](const QString& name,
                                int hue) { return paintPoster(name, hue).copy(0, 125, 500, 500); },
                  .audioUrl =
                      [this](const QString& langId) {
                          // value(0) gives an empty name when there are no film languages, where
                          // first() would need a non-empty list.
                          const QStringList langs = demo::filmLangs();
                          const QString film = langs.contains(langId) ? langId : langs.value(0);
                          return _server.url(QStringLiteral("/films/%1.mkv").arg(film));
                      }});
    // One route answers both the links from streams() and the podcast audio above.
    on("/films/*", std::mem_fn(&DemoCatalogue::film));
    // The same handler serves both word list editions. It captures the base and the flag by value
    // because it runs long after this loop has ended.
    for (const bool from2016 : {false, true}) {
        // <base>/<code>/<code>_50k.txt
        const QString base = from2016 ? QStringLiteral("/freq2016/") : QStringLiteral("/freq/");
        _server.route(base + u'*', [base, from2016](const Request& r) {
            // The code is taken from the first segment and the whole path is then rebuilt from it
            // and compared. "/freq/de/de_50k.txt" passes, while "/freq/de/fr_50k.txt" is answered
            // with 404.
            const QString code = r.path().mid(base.size()).section(u'/', 0, 0);
            if (r.path() != base + code + u'/' + code + QStringLiteral("_50k.txt"))
                return notFound();
            QByteArray list = demo::wordList(code, from2016);
            return list.isEmpty() ? notFound() : bytes(std::move(list), "text/plain");
        });
    }
}

FakeServer::Response DemoCatalogue::library(const Request& r)
{
    // query=l.<code>[ words]: every book of the language, whatever the words.
    const QString query = r.param("query");
    // "l.de some words" is cut at the first space or plus sign to "l.de", and dropping two
    // characters leaves "de".
    const QString code = query.section(u' ', 0, 0).section(u'+', 0, 0).mid(2);
    // Stays -1 when no language has this code or when its first book has no text; the loop over
    // the books then never runs and the feed is sent without entries, not as a 404. If several
    // languages share a code, the last one wins.
    int place = -1;
    for (qsizetype i = 0; i < allLangs().size(); ++i)
        if (allLangs()[i].bookCode == code && !demo::madeBook(allLangs()[i].id, 0).isEmpty())
            place = int(i);
    // Each entry's number is built as 70000 + place × 100 + position, the form the text and cover
    // routes take apart again; change them together. Titles and authors are escaped because they
    // go into XML.
    QByteArray entries;
    for (int k = 0; place >= 0 && k < int(demoBooks.size()); ++k)
        entries += QStringLiteral("<entry><title>%1</title><content type=\"text\">%2</content>"
                                  "<id>https://www.gutenberg.org/ebooks/%3.opds</id></entry>")
                       .arg(bookTitle(place, k).toHtmlEscaped(),
                            allLangs()[place].id == QLatin1String("de")
                                ? QString::fromUtf8(demoBooks[k].author).toHtmlEscaped()
                                : QStringLiteral("Demo library"))
                       .arg(70000 + place * 100 + k)
                       .toUtf8();
    return bytes("<?xml version=\"1.0\" encoding=\"utf-8\"?><feed "
                 "xmlns=\"http://www.w3.org/2005/Atom\"><title>Books</title>" +
                     entries + "</feed>",
                 "application/atom+xml");
}

QString DemoCatalogue::addonLink() const
{
    return _server.url(QStringLiteral("/addon/manifest.json"));
}

QStringList DemoCatalogue::env() const
{
    // These lines are meant for the app's environment and hold the address of the running server,
    // so they are valid only while this object lives.
    QStringList lines;
    for (const Mount& m : mounts)
        lines << QStringLiteral("MIRSA_%1_BASE=%2")
                     .arg(endpoints::name(m.endpoint), _server.url(QString::fromLatin1(m.path)));
    return lines;
}

// Fills the list in two passes, generated titles and then curated picks, and indexes it at the
// end. All values are computed from running numbers and nothing is random, so with the same tables
// each run gives the same catalogue and timings can be compared.
void DemoCatalogue::makeTitles()
{
    // Enough of each kind that every shelf of the Watch tab has a few pages of its own.
    constexpr int series = 160, films = 120;
    for (int i = 0; i < series + films; ++i) {
        const bool isSeries = i < series;
        const int k = isSeries ? i : i - series; // the number within its kind
        Title t;
        // The number is padded to six digits: i = 7 gives tt9000007 and TMDB number 1007. The
        // curated picks below use tt8… and numbers above 50000, so the two ranges do not meet.
        t.id = QStringLiteral("tt9%1").arg(i, 6, 10, QChar(u'0'));
        t.tmdbId = 1000 + i;
        t.type = isSeries ? QStringLiteral("series") : QStringLiteral("movie");
        // a picks the first word and b counts blocks of 20. Within one a, each b gives another
        // second word, so pairs stay unique up to 400 titles. For i = 25, a is 5 and b is 1:
        // "Burning" with second word (1 + 15) % 20 = 16, "Circus", and no article because b is
        // odd.
        const int a = i % 20, b = i / 20;
        t.name = (b % 2 ? QString() : QStringLiteral("The ")) + firstWords[a] + u' ' +
                 secondWords[(b + 3 * a) % 20];
        // Days stop at 28 so that the date is valid in each month. i = 25 gives 24 June 1990;
        // years run from 1990 to 2024.
        t.released = QDate(1990 + (i * 7) % 35, 1 + (i * 5) % 12, 1 + (i * 11) % 28);
        const int g = isSeries ? int(seriesGenres.size()) : int(filmGenres.size());
        // The two tables are arrays of different sizes and so different types, hence the choice at
        // each lookup instead of one reference.
        const auto genreAt = [&](int n) {
            return isSeries ? seriesGenres[size_t(n)].id : filmGenres[size_t(n)].id;
        };
        t.genres = {genreAt(k % g)};
        // The distance to the second genre grows by one each time k has gone through the table, so
        // the pairs vary. Series 13 of 12 genres has position 1 and second (1 + 1 + 1) % 12 = 3,
        // Kids and Drama. When the distance is a whole table length, as for series 132 to 143,
        // both would be the same and only one is kept.
        if (const int second = (k % g + k / g + 1) % g; second != k % g)
            t.genres << genreAt(second);
        // Runs from 1.0 to 100.9. As 7919 and 1000 have no common factor, no two of the 280
        // generated titles get the same popularity.
        t.popularity = double((i * 7919) % 1000) / 10.0 + 1;
        // Runs from 5.0 to 8.9 and repeats after 40 titles, so ties are common when sorting by
        // vote.
        t.vote = 5.0 + double((i * 37) % 40) / 10.0;
        t.overview = premises[(i * 5 + 1) % premises.size()];
        t.shelved = true;
        _titles << t;
    }
    // Each curated pick once under its own name, with a made-up entry.
    QList<Pick> picks = familyPicks();
    for (const Lang& lang : allLangs())
        picks += curatedPicks(lang.id);
    QSet<QString> seen;
    for (const Pick& pick : std::as_const(picks)) {
        // The type is part of the key, so a film and a series of the same name both stay. Case is
        // ignored, and a pick found in several languages' lists is added once.
        const QString key = pick.type + u'|' + pick.title.toLower();
        if (seen.contains(key)) continue;
        seen.insert(key);
        // Taken after the insert, so it starts at 1 and has no gaps where duplicates were skipped:
        // the first pick is tt8000001 with TMDB number 50001.
        const int j = int(seen.size());
        Title t;
        t.id = QStringLiteral("tt8%1").arg(j, 6, 10, QChar(u'0'));
        t.tmdbId = 50000 + j;
        t.type = pick.type;
        t.name = pick.title;
        t.released = QDate(1995 + j % 28, 1 + j % 12, 1 + j % 28);
        t.vote = 7.0;
        t.overview = QStringLiteral("A stand-in entry of the demo catalogue.");
        // Genres, popularity and the shelved flag keep their defaults, which keeps these entries
        // out of discover().
        _titles << t;
    }
    // Positions are stored rather than pointers, as the list may move its elements while it grows.
    // Nothing may be inserted, removed or reordered after this point, or both indexes would lead
    // to wrong titles.
    for (qsizetype i = 0; i < _titles.size(); ++i) {
        _byId.insert(_titles[i].id, i);
        _byTmdb.insert(_titles[i].tmdbId, i);
    }
}

const DemoCatalogue::Title* DemoCatalogue::byId(const QString& id) const
{
    const auto it = _byId.constFind(id);
    // The pointer leads into _titles and stays good because the list is not changed after
    // construction.
    return it == _byId.cend() ? nullptr : &_titles[*it];
}

const DemoCatalogue::Title* DemoCatalogue::byTmdb(const QString& number, const QString& type) const
{
    bool ok = false;
    // toInt sets ok while the lookup is made, so ok is tested only afterwards. Text that is not a
    // number looks up 0 and is then rejected.
    const auto it = _byTmdb.constFind(number.toInt(&ok));
    // The type has to match as well: a film's number asked for under /tv/ is treated as unknown.
    if (!ok || it == _byTmdb.cend() || _titles[*it].type != type) return nullptr;
    return &_titles[*it];
}

QString DemoCatalogue::posterUrl(const Title& t) const
{
    return _server.url(QStringLiteral("/posters/%1.png").arg(t.id));
}

Json DemoCatalogue::catalogueEntry(const Title& t, bool withEpisodes) const
{
    const bool series = t.type == QLatin1String("series");
    const QString year = QString::number(t.released.year());
    Json genres = Json::array();
    // Numbers are looked up in the table of the title's own kind. A curated pick has no genres and
    // gets an empty array.
    for (const int id : t.genres)
        for (const Genre& g :
             series ? std::span<const Genre>(seriesGenres) : std::span<const Genre>(filmGenres))
            if (g.id == id) genres.push_back(g.name);
    // A series has an open year range, such as "1990–", and a film a single year.
    Json m{{"id", s(t.id)},
           {"type", s(t.type)},
           {"name", s(t.name)},
           {"poster", s(posterUrl(t))},
           {"description", s(t.overview)},
           {"releaseInfo", s(series ? year + QStringLiteral("–") : year)},
           {"genres", genres}};
    if (!withEpisodes || !series) return m;
    // An episode's id is the title's id with season and episode, such as tt9000007:1:3, the form
    // subtitleList() and streams() split at the colon. Episode 3 of season 1 is named by (7 + 3) %
    // 20 = 10, "The Bridge", and comes out 7 × 13 = 91 days after the series date. Episodes are a
    // week apart, and season 2 begins at day 147, after season 1 ends at day 126.
    Json videos = Json::array();
    for (int season = 1; season <= seasons; ++season)
        for (int e = 1; e <= episodesPerSeason; ++e)
            videos.push_back(
                {{"id", s(QStringLiteral("%1:%2:%3").arg(t.id).arg(season).arg(e))},
                 {"season", season},
                 {"episode", e},
                 {"name", s(QStringLiteral("The ") + secondWords[(season * 7 + e) % 20])},
                 {"overview", s(premises[(season * 3 + e) % premises.size()])},
                 {"released", s(t.released.addDays(7 * (season * 10 + e)).toString(Qt::ISODate) +
                                QStringLiteral("T00:00:00.000Z"))}});
    m["videos"] = videos;
    return m;
}

Json DemoCatalogue::tmdbEntry(const Title& t, const QString& lang) const
{
    const bool series = t.type == QLatin1String("series");
    // TMDB uses other field names for the two kinds, such as "name" and "first_air_date" for a
    // series but "title" and "release_date" for a film. Titles have no language of their own, so
    // the one given by the caller is sent back.
    return {{"id", t.tmdbId},
            {series ? "name" : "title", s(t.name)},
            {series ? "original_name" : "original_title", s(t.name)},
            {"original_language", s(lang)},
            {"overview", s(t.overview)},
            {"poster_path", s(QStringLiteral("/%1.png").arg(t.id))},
            {"genre_ids", t.genres},
            {"popularity", t.popularity},
            {"vote_average", t.vote},
            {"vote_count", 40 + t.tmdbId % 900},
            {series ? "first_air_date" : "release_date", s(t.released.toString(Qt::ISODate))}};
}

FakeServer::Response DemoCatalogue::search(const Request& r) const
{
    // /cinemeta/catalog/<type>/top/search=<text>.json: the title of exactly that name first,
    // then up to 20 whose names hold it.
    const QString type = r.path().section(u'/', 3, 3);
    // A path of another form gives an empty text, as does an empty search. Each name contains the
    // empty text, so the answer is then the first 20 titles of the type.
    const QString text =
        between(r.path(), QStringLiteral("/cinemeta/catalog/") + type + "/top/search=", ".json")
            .toLower();
    // Two lists are needed because an exact match may come late in the catalogue and must still
    // lead. The limit of 20 applies to the partial matches only, so the exact one cannot be
    // crowded out.
    Json exact = Json::array(), partial = Json::array();
    for (const Title& t : _titles) {
        if (t.type != type) continue;
        const QString name = t.name.toLower();
        if (name == text)
            exact.push_back(catalogueEntry(t, false));
        else if (name.contains(text) && partial.size() < 20)
            partial.push_back(catalogueEntry(t, false));
    }
    exact.insert(exact.end(), partial.begin(), partial.end());
    return FakeServer::json({{"metas", exact}});
}

FakeServer::Response DemoCatalogue::meta(const Request& r) const
{
    // /cinemeta/meta/<type>/<id>.json
    const QString type = r.path().section(u'/', 3, 3);
    const Title* t = byId(between(r.path(), "/cinemeta/meta/" + type + u'/', ".json"));
    // The id alone finds the title, so the type in the path is checked separately; a series asked
    // for as a movie is a 404.
    if (!t || t->type != type) return FakeServer::json({{"meta", nullptr}}, 404);
    return FakeServer::json({{"meta", catalogueEntry(*t, true)}});
}

FakeServer::Response DemoCatalogue::subtitleList(const Request& r) const
{
    // /os/subtitles/<type>/<id>.json, where an episode's id is <title id>:<season>:<episode>:
    // the real files first, then one made-up file per phrasebook language.
    const QString type = r.path().section(u'/', 3, 3);
    const QString id = between(r.path(), "/os/subtitles/" + type + u'/', ".json");
    Json subs = Json::array();
    // Cuts tt9000007:1:3 down to tt9000007; a film's id has no colon and stays whole. An unknown
    // title gets an empty list with status 200, which a client can read as having no subtitles.
    if (!byId(id.section(u':', 0, 0))) return FakeServer::json({{"subtitles", subs}});
    // The position in _realSubs becomes the file name in the link, and subtitleFile() uses it to
    // find the file again. The suffix is kept so that the link still shows the format.
    for (qsizetype i = 0; i < _realSubs.size(); ++i)
        subs.push_back({{"id", s(QStringLiteral("real-%1").arg(i))},
                        {"url", s(_server.url(QStringLiteral("/os/files/%1.%2")
                                                  .arg(i)
                                                  .arg(QFileInfo(_realSubs[i].path).suffix())))},
                        {"lang", s(_realSubs[i].lang)}});
    // Colons are left as they are, so an episode id looks the same in the link as in the
    // catalogue.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(id, ":"));
    for (const QString& lang : demo::madeSubtitleLangs())
        subs.push_back(
            {{"id", s(QStringLiteral("made-%1").arg(lang))},
             {"url", s(_server.url(QStringLiteral("/os/made/%1/%2.srt").arg(lang, encoded)))},
             {"lang", s(lang)}});
    return FakeServer::json({{"subtitles", subs}});
}

FakeServer::Response DemoCatalogue::subtitleFile(const Request& r) const
{
    // /os/files/<n>.<ext>: the n-th real file, read now; /os/made/<lang>/<id>.srt.
    const QString made = between(r.path(), QStringLiteral("/os/made/"), QStringLiteral(".srt"));
    if (!made.isEmpty()) {
        // The part before the first slash is the language and all the rest is the id:
        // "de/tt9000007:1:3" gives "de" and "tt9000007:1:3".
        QByteArray srt = demo::madeSubtitles(made.section(u'/', 0, 0), made.section(u'/', 1));
        return srt.isEmpty() ? notFound() : bytes(std::move(srt), "application/x-subrip");
    }
    bool ok = false;
    const qsizetype n = r.path().section(u'/', 3, 3).section(u'.', 0, 0).toInt(&ok);
    // A failed conversion gives 0, which is a valid position, so without the ok test any odd name
    // would be served the first file.
    if (!ok || n < 0 || n >= _realSubs.size()) return notFound();
    QFile file(_realSubs[n].path);
    if (!file.open(QIODevice::ReadOnly)) return notFound();
    return bytes(file.readAll(), "application/octet-stream");
}

FakeServer::Response DemoCatalogue::discover(const Request& r, const QString& type) const
{
    const QSet<int> with = genreSet(r.param("with_genres"));
    const QSet<int> without = genreSet(r.param("without_genres"));
    QList<const Title*> found;
    for (const Title& t : _titles) {
        // A title passes with at least one of the wanted genres and none of the unwanted ones.
        // With 16 wanted and 35 unwanted, a title that has both is left out.
        const QSet<int> genres(t.genres.cbegin(), t.genres.cend());
        if (t.shelved && t.type == type && (with.isEmpty() || genres.intersects(with)) &&
            !genres.intersects(without))
            found << &t;
    }
    const QString sortBy = r.param("sort_by");
    // Sorts the highest or newest first; the direction in sort_by is not read, and an unknown or
    // absent order means popularity. The sort must be stable, or titles with equal votes could
    // change places between requests and appear on two pages or none.
    std::stable_sort(found.begin(), found.end(), [&](const Title* a, const Title* b) {
        if (sortBy.startsWith(QLatin1String("vote_average"))) return a->vote > b->vote;
        if (sortBy.contains(QLatin1String("date"))) return a->released > b->released;
        return a->popularity > b->popularity;
    });
    // Rounds up: 41 titles make 3 pages, and no titles make 0.
    const int pages = int(found.size() + perPage - 1) / perPage;
    // A missing or unreadable page reads as 0 and becomes page 1.
    const int page = std::max(1, r.param("page").toInt());
    Json results = Json::array();
    // Page 3 of 41 titles covers position 40 alone. Past the last page the start is not below the
    // end, so the results are empty. The page is widened before multiplying so that a huge number
    // does not overflow an int.
    const qsizetype end = std::min<qsizetype>(found.size(), qsizetype(page) * perPage);
    for (qsizetype i = qsizetype(page - 1) * perPage; i < end; ++i)
        results.push_back(tmdbEntry(*found[i], r.param("with_original_language")));
    return FakeServer::json({{"page", page},
                             {"results", results},
                             {"total_pages", pages},
                             {"total_results", found.size()}});
}

FakeServer::Response DemoCatalogue::tmdbTitle(const Request& r, const QString& type) const
{
    // /tmdb/3/<tv|movie>/<n>/external_ids, /tmdb/3/tv/<n>/season/<s>
    const QStringList parts = r.path().split(u'/', Qt::SkipEmptyParts);
    // The path splits into tmdb, 3, tv, number and the rest, so the number is part 3. value()
    // gives an empty string for a short path, which byTmdb() rejects.
    const Title* t = byTmdb(parts.value(3), type);
    if (!t) return notFound();
    if (parts.size() == 5 && parts[4] == QLatin1String("external_ids"))
        return FakeServer::json({{"id", t->tmdbId}, {"imdb_id", s(t->id)}});
    // Read before the length is checked, which works because a missing part gives 0 and fails the
    // range test below.
    const int season = parts.value(5).toInt();
    if (parts.size() != 6 || parts[4] != QLatin1String("season") || type != "series" ||
        season < 1 || season > seasons)
        return notFound();
    // Names and overviews use the same formulas as catalogueEntry(); change both together, or one
    // episode would have two names.
    Json episodes = Json::array();
    for (int e = 1; e <= episodesPerSeason; ++e)
        episodes.push_back(
            {{"episode_number", e},
             {"season_number", season},
             {"name", s(QStringLiteral("The ") + secondWords[(season * 7 + e) % 20])},
             {"overview", s(premises[(season * 3 + e) % premises.size()])},
             {"still_path", s(QStringLiteral("/%1.png").arg(t->id))}});
    return FakeServer::json({{"season_number", season}, {"episodes", episodes}});
}

FakeServer::Response DemoCatalogue::find(const Request& r) const
{
    // /tmdb/3/find/<id>?external_source=imdb_id
    const Title* t = byId(r.path().section(u'/', 4, 4));
    // Both lists are always sent, and the title goes into the one for its kind. An unknown id
    // gives two empty lists rather than a 404.
    Json tv = Json::array(), movies = Json::array();
    if (t) (t->type == QLatin1String("series") ? tv : movies).push_back(tmdbEntry(*t, {}));
    return FakeServer::json({{"movie_results", movies}, {"tv_results", tv}});
}

FakeServer::Response DemoCatalogue::poster(const Request& r)
{
    // /posters/<id>.png, or /posters/<size>/<id>.png through the TMDB image base
    const QString file = r.path().section(u'/', -1);
    const Title* t = file.endsWith(QLatin1String(".png")) ? byId(file.chopped(4)) : nullptr;
    if (!t) return notFound();
    // Counted only once the title is known, so failed requests do not add to postersServed().
    ++_posters;
    // The title's position sets the hue, so its poster looks the same each time. 47 and 360 have
    // no common factor, so 360 titles in a row start from different hues.
    return FakeServer::png(paintPoster(t->name, int(_byId.value(t->id)) * 47));
}

FakeServer::Response DemoCatalogue::streams(const Request& r) const
{
    // /addon/stream/<type>/<id>.json: every film for every title, its language's flag marking
    // its first audio and subtitle tracks, so the player takes the learner's language.
    const QString type = r.path().section(u'/', 3, 3);
    const QString id = between(r.path(), "/addon/stream/" + type + u'/', ".json");
    Json list = Json::array();
    // Without a films folder, or for an unknown title, the list is empty but the answer is still a
    // success.
    if (!byId(id.section(u':', 0, 0)) || _films.isEmpty()) return FakeServer::json({{"streams", list}});
    for (const QString& langId : demo::filmLangs()) {
        // A language whose film is not in the folder is left out, so a partly filled folder still
        // works.
        if (!QFile::exists(demo::filmPath(_films, langId))) continue;
        const Lang& lang = langById(langId);
        QString flag;
        // Turns a country's letters into regional indicator symbols, which are shown together as a
        // flag: D is 3 after A and gives U+1F1E9, E gives U+1F1EA. The letters have to be capitals
        // from A to Z. A language without a country gets no flag.
        for (const QChar c : lang.flagCountries.value(0))
            flag += QString::fromUcs4(std::array{char32_t(0x1F1E6 + (c.unicode() - u'A'))}.data(), 1);
        const QString gb = QStringLiteral("\U0001F1EC\U0001F1E7");
        list.push_back(
            {{"name", s(QStringLiteral("mirsa demo\n") + lang.name)},
             {"description", s(QStringLiteral("Made-up film · 270p\n\U0001F310 %1 %2 \U0001F4DD %1 %2")
                                   .arg(flag, gb))},
             {"url", s(_server.url(QStringLiteral("/films/%1.mkv").arg(langId)))},
             {"behaviorHints", {{"filename", s(langId + QStringLiteral(".mkv"))}}}});
    }
    return FakeServer::json({{"streams", list}});
}

FakeServer::Response DemoCatalogue::film(const Request& r)
{
    // /films/<lang>.mkv, in ranges as players ask for them.
    const QString langId = between(r.path(), QStringLiteral("/films/"), QStringLiteral(".mkv"));
    // The name from the path has to be a listed film language before it is used to find a file.
    if (!demo::filmLangs().contains(langId) || _films.isEmpty()) return notFound();
    // The whole film stays in memory after the first request, as players ask for many small ranges
    // of it. A file that cannot be opened is not stored, so the next request tries again.
    if (!_filmBytes.contains(langId)) {
        QFile file(demo::filmPath(_films, langId));
        if (!file.open(QIODevice::ReadOnly)) return notFound();
        _filmBytes.insert(langId, file.readAll());
    }
    const QByteArray& all = _filmBytes[langId];
    const qint64 size = all.size();
    // Both ends are inclusive, as in HTTP ranges, so the last byte is size - 1.
    qint64 from = 0, to = size - 1;
    const QByteArray range = r.header("range");
    if (range.startsWith("bytes=")) {
        const QList<QByteArray> ends = range.mid(6).split('-');
        from = ends.value(0).toLongLong();
        // "bytes=100-199" sets both ends, while "bytes=100-" leaves the end at the last byte. An
        // end past the film is cut back to it.
        if (!ends.value(1).isEmpty()) to = std::min(to, ends.value(1).toLongLong());
        // A start beyond the film gets 416 with the real size, from which the player can correct
        // itself. An empty film ends up here too when a range is asked for.
        if (from >= size || from > to)
            return {416, {}, {{"Content-Range", "bytes */" + QByteArray::number(size)}}};
    }
    // The extra 1 is due to the inclusive end: 100 to 199 is 100 bytes.
    Response answer = bytes(all.mid(from, to - from + 1), "video/x-matroska");
    // Sent with full answers too, so a player learns from its first request that it can seek.
    answer.headers << std::pair<QByteArray, QByteArray>{"Accept-Ranges", "bytes"};
    if (!range.isEmpty()) {
        // A player tells a part from the whole film by this status, and places it by the header:
        // bytes 100 to 199 of 1000 are given as "bytes 100-199/1000".
        answer.status = 206;
        answer.headers << std::pair<QByteArray, QByteArray>{
            "Content-Range", "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) +
                                 '/' + QByteArray::number(size)};
    }
    return answer;
}
