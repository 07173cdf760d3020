// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_podcasts.h"

#include "data/languages.h"
#include "demo_texts.h"

#include <QDateTime>
#include <QLocale>

namespace demo {

namespace {

using Json = nlohmann::ordered_json;
using Request = FakeServer::Request;

// Per language, at its place p in the table: shows 100 p to 100 p + 3 for learners, then four
// on the chart.
constexpr int learnerShows = 4;
constexpr int chartShows = 4;
constexpr int episodesPerShow = 6;

// %1 is replaced by the language's name in showOf.
const char* const learnerNames[learnerShows] = {"Slow %1 Stories", "%1 in Five Minutes",
                                                "Easy %1 Talk", "The %1 Café"};
const char* const chartNames[chartShows] = {"%1 News Today", "Late Night %1", "True Crime %1",
                                            "Football Hour %1"};

struct Show {
    const Lang* lang = nullptr;
    int place = 0; // 0 to 7: the learners' shows first
    QString name;
};

// The inverse of showId, and the check for ids that come from a request. 305 gives table place 2
// and show place 5, the chart's "Late Night %1". 108 has no show, as places end at 7, and neither
// has 0, which toInt returns for text that is no number.
std::optional<Show> showOf(int id)
{
    const int langPlace = id / 100 - 1, place = id % 100;
    if (langPlace < 0 || langPlace >= allLangs().size() || place >= learnerShows + chartShows)
        return std::nullopt;
    const Lang& lang = allLangs()[langPlace];
    const char* pattern =
        place < learnerShows ? learnerNames[place] : chartNames[place - learnerShows];
    return Show{&lang, place, QString::fromUtf8(pattern).arg(lang.name)};
}

// The + 1 makes the first language's ids start at 100, which keeps 0 free to mean no show.
int showId(int langPlace, int place)
{
    return (langPlace + 1) * 100 + place;
}

// Also escapes double quotes, so the result can stand inside an attribute as well as between tags.
QByteArray xmlText(const QString& s)
{
    return s.toHtmlEscaped().toUtf8();
}

} // namespace

// The handlers run after this function has returned, so they capture their strings, helpers and
// `routes` by value. Only the server is held by reference, inside `url`, and it must live as long
// as its routes.
void servePodcasts(FakeServer& server, const PodcastRoutes& routes)
{
    const QString base = routes.prefix;
    const auto url = [&server, base](const QString& path) { return server.url(base + path); };
    // Dereferences showOf unchecked, so callers must pass an existing id: the search builds its
    // ids with showId, the lookup tests them first.
    const auto record = [url](int id) {
        const Show show = *showOf(id);
        return Json{
            {"collectionId", id},
            {"collectionName", show.name.toStdString()},
            {"artistName", QStringLiteral("mirsa demo · %1").arg(show.lang->name).toStdString()},
            {"artworkUrl600", url(QStringLiteral("/art/%1.png").arg(id)).toStdString()},
            {"feedUrl", url(QStringLiteral("/feeds/%1.rss").arg(id)).toStdString()}};
    };
    // /<country>/rss/toppodcasts/limit=25/json: the chart of the first language of the country.
    // Routed first, so the routes below take precedence.
    server.route(base + "/*", [base](const Request& r) {
        // Drops the prefix and its slash, then takes the first part: "/itunes/de/rss/…" gives
        // "de".
        const QString country = r.path().mid(base.size() + 1).section(u'/', 0, 0);
        Json entries = Json::array();
        // The entries.empty() condition ends the search after the first language of that country,
        // so a chart never mixes two languages.
        for (qsizetype p = 0; p < allLangs().size() && entries.empty(); ++p)
            if (allLangs()[p].country == country)
                for (int k = 0; k < chartShows; ++k)
                    entries.push_back(
                        {{"id",
                          {{"attributes",
                            {{"im:id", std::to_string(showId(int(p), learnerShows + k))}}}}}});
        if (entries.empty()) return FakeServer::text("not found", 404);
        return FakeServer::json({{"feed", {{"entry", entries}}}});
    });
    // Term j of a language finds its learners' shows j and j + 1.
    server.route(base + "/search", [record](const Request& r) {
        Json results = Json::array();
        const QString term = r.param("term");
        for (qsizetype p = 0; p < allLangs().size(); ++p) {
            const qsizetype j = allLangs()[p].podcastTerms.indexOf(term);
            if (j < 0) continue;
            // The remainder wraps the last term around: term 1 finds shows 1 and 2, term 3 finds
            // shows 3 and 0. The term has to match a table entry exactly, and the first language
            // that has it wins.
            for (int k = 0; k < 2; ++k)
                results.push_back(record(showId(int(p), int(j + k) % learnerShows)));
            break;
        }
        return FakeServer::json({{"resultCount", results.size()}, {"results", results}});
    });
    server.route(base + "/lookup", [record](const Request& r) {
        Json results = Json::array();
        // Unknown and malformed ids are left out of the answer, without an error.
        for (const QString& id : r.param("id").split(u',', Qt::SkipEmptyParts))
            if (showOf(id.toInt())) results.push_back(record(id.toInt()));
        return FakeServer::json({{"resultCount", results.size()}, {"results", results}});
    });
    server.route(base + "/art/*", [routes](const Request& r) {
        // The last part of the path up to its first dot: "/art/305.png" gives 305.
        const int id = r.path().section(u'/', -1).section(u'.', 0, 0).toInt();
        const auto show = showOf(id);
        if (!show) return FakeServer::text("not found", 404);
        return FakeServer::png(routes.artwork(show->name, id * 37));
    });
    server.route(base + "/feeds/*", [routes, url](const Request& r) {
        const int id = r.path().section(u'/', -1).section(u'.', 0, 0).toInt();
        const auto show = showOf(id);
        if (!show) return FakeServer::text("not found", 404);
        // An empty title id will do here, since only the language decides whether madeSubtitles
        // returns anything.
        const bool transcripts = !madeSubtitles(show->lang->osCode, {}).isEmpty();
        QByteArray items;
        // Newest first, one a week.
        for (int n = episodesPerShow; n >= 1; --n) {
            // Episode 6 is dated 42 days after 1 September, 13 October, and episode 1 is dated 8
            // September.
            const QDateTime date =
                QDateTime(QDate(2025, 9, 1), QTime(7, 0), Qt::UTC).addDays(7 * n);
            // The C locale keeps day and month names English, as RSS dates need, and the literal
            // +0000 holds because the date is in UTC. The duration 03:16 is the 196 seconds of a
            // film made by makeFilm, so it has to change with the length of madeSubtitles.
            items += "<item><title>" +
                     xmlText(QStringLiteral("Episode %1: %2").arg(n).arg(show->name)) +
                     "</title><pubDate>" +
                     QLocale::c().toString(date, "ddd, dd MMM yyyy hh:mm:ss +0000").toUtf8() +
                     "</pubDate><itunes:duration>03:16</itunes:duration><enclosure url=\"" +
                     xmlText(routes.audioUrl(show->lang->id) +
                             QStringLiteral("?episode=%1-%2").arg(id).arg(n)) +
                     "\" type=\"video/x-matroska\"/>";
            // Every show but the chart's last has transcripts where the language has sentences.
            if (transcripts && show->place != learnerShows + chartShows - 1)
                items += "<podcast:transcript url=\"" +
                         xmlText(url(QStringLiteral("/transcripts/%1/%2.srt").arg(id).arg(n))) +
                         "\" type=\"application/x-subrip\"/>";
            items += "</item>";
        }
        return FakeServer::text(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\" "
            "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" "
            "xmlns:podcast=\"https://podcastindex.org/namespace/1.0\"><channel><title>" +
            xmlText(show->name) + "</title>" + items + "</channel></rss>");
    });
    server.route(base + "/transcripts/*", [](const Request& r) {
        // /transcripts/<show>/<episode>.srt; the show's place shifts its level.
        const int id = r.path().section(u'/', -2, -2).toInt();
        // The title id comes from the show alone: 305 at place 5 gives "tt2140". The episode
        // number isn't read, so all episodes of a show share one transcript.
        const auto show = showOf(id);
        QByteArray srt = show ? madeSubtitles(show->lang->osCode,
                                              QStringLiteral("tt%1").arg(id * 7 + show->place))
                              : QByteArray();
        // Covers both an unknown show and a language without a phrasebook.
        if (srt.isEmpty()) return FakeServer::text("not found", 404);
        return FakeServer::text(std::move(srt));
    });
}

} // namespace demo
