// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_podcasts.h"

#include "support/fake_library.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>

using Json = nlohmann::ordered_json;

namespace {

// Escapes angle brackets, ampersands and double quotes, so the result fits both element text and
// the quoted url attributes that feed() writes.
QByteArray xmlText(const QString& s)
{
    return s.toHtmlEscaped().toUtf8();
}

// The hour is a fixed 00, so the time must stay below 3600 seconds. Minutes and seconds are padded
// to two digits: 75 becomes 00:01:15,000.
QString srtTime(int seconds)
{
    return QStringLiteral("00:%1:%2,000")
        .arg(seconds / 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

} // namespace

// Fills the tables, then registers handlers that read them at each request, so a test can change
// shows, searches or charts later and the next answer follows. The handlers capture this, so the
// object must stay where it was built.
FakePodcasts::FakePodcasts()
{
    // An episode's position in its list is the n of its audio and transcript URLs. An empty
    // duration or a cue count of 0 makes feed() leave that element out.
    shows = {
        {"101",
         {"Deutsch mit Anna",
          "Anna Schmidt",
          true,
          {{"Folge 1: Hallo", "12:00", 12},
           {"Folge 2: Im Café", "15:00", 5},
           {"Trailer: Neue Staffel", "", 0},
           {"Folge 3: Berlin", "1:00:00", 14}}}},
        {"102", {"Slow German", "Annik", true, {{"Episode", "", 0}}}},
        {"103", {"Langsam gesprochen", "Radio", false, {{"Episode", "", 0}}}},
        {"104", {"Easy German Talk", "Team", true, {{"Erste Folge", "20:00", 0}}}},
        {"201", {"Nachrichten", "Sender", true, {{"Heute", "", 0}}}},
        {"202", {"Krimi am Abend", "Sender", true, {{"Fall 1", "", 0}}}},
        {"301", {"Français Facile", "Marie", true, {{"Bonjour", "", 0}}}},
        {"302", {"Petit Journal", "Paul", true, {{"Salut", "", 0}}}},
        {"401", {"Les Infos", "Radio", true, {{"Matin", "", 0}}}},
        {"501", {"Het Nieuws", "Omroep", true, {{"Vandaag", "", 0}}}},
    };
    // Each German term finds two shows; 101 and 102 are found twice.
    searches = {{"deutsch lernen", {"101", "102"}},
                {"slow german", {"102", "103"}},
                {"easy german", {"101", "104"}},
                {QStringLiteral("apprendre le français"), {"301"}},
                {QStringLiteral("français facile"), {"302", "301"}}};
    charts = {{"de", {"201", "202"}}, {"fr", {"401"}}, {"nl", {"501"}}};

    // The server member is already listening when this body runs, so base() holds the real port.
    qputenv("MIRSA_ITUNES_BASE", server.base().toUtf8());
    // /<country>/rss/toppodcasts/limit=25/json, and everything not routed below.
    server.route("/*", [this](const FakeServer::Request& r) {
        const QString suffix = QStringLiteral("/rss/toppodcasts/limit=25/json");
        // Registered first, this catch-all is tried last, because route() puts newer patterns in
        // front. Audio URLs get no route of their own here and end in this 404.
        if (!r.path().endsWith(suffix)) return FakeServer::text("not found", 404);
        if (chartStatus != 200) return FakeServer::text("down", chartStatus);
        // The path starts with a slash, so section 0 is empty and section 1 is the country. One
        // without a chart gets an empty entry list.
        const QString country = r.path().section(u'/', 1, 1);
        Json entries = Json::array();
        for (const QString& id : charts.value(country))
            entries.push_back({{"id", {{"attributes", {{"im:id", id.toStdString()}}}}}});
        return FakeServer::json({{"feed", {{"entry", entries}}}});
    });
    server.route("/lookup", [this](const FakeServer::Request& r) {
        Json results = Json::array();
        // Unknown ids are dropped and the count covers what was found: 101,999,201 gives two
        // results, in the order asked.
        for (const QString& id : r.param("id").split(u',', Qt::SkipEmptyParts))
            if (shows.contains(id)) results.push_back(record(id));
        return FakeServer::json({{"resultCount", results.size()}, {"results", results}});
    });
    server.route("/search", [this](const FakeServer::Request& r) {
        Json results = Json::array();
        // The term must equal a key exactly, case included; another term still answers 200, with a
        // count of 0.
        for (const QString& id : searches.value(r.param("term")))
            results.push_back(record(id));
        return FakeServer::json({{"resultCount", results.size()}, {"results", results}});
    });
    server.route("/feeds/*", [this](const FakeServer::Request& r) {
        return feed(r.path().section(u'/', 2, 2).section(u'.', 0, 0));
    });
    server.route("/art/*", [](const FakeServer::Request& r) {
        QImage art(600, 600, QImage::Format_RGB32);
        // The fixed seed 0 gives a path the same colour in every run, and the remainder keeps the
        // hue within 0 to 359.
        art.fill(QColor::fromHsv(int(qHash(r.path(), 0) % 360), 150, 200));
        return FakeServer::png(art);
    });
    server.route("/transcripts/*", [this](const FakeServer::Request& r) {
        // /transcripts/<id>/<n>.srt
        return transcript(r.path().section(u'/', 2, 2),
                          r.path().section(u'/', 3, 3).section(u'.', 0, 0).toInt());
    });
}

QString FakePodcasts::feedUrl(const QString& id) const
{
    return server.url(QStringLiteral("/feeds/%1.rss").arg(id));
}

QString FakePodcasts::artworkUrl(const QString& id) const
{
    return server.url(QStringLiteral("/art/%1.png").arg(id));
}

QString FakePodcasts::audioUrl(const QString& id, int n) const
{
    return server.url(QStringLiteral("/audio/%1/%2.mp3").arg(id).arg(n));
}

QString FakePodcasts::transcriptUrl(const QString& id, int n) const
{
    return server.url(QStringLiteral("/transcripts/%1/%2.srt").arg(id).arg(n));
}

Json FakePodcasts::record(const QString& id) const
{
    // On a const hash this yields an empty Show for an unknown id instead of inserting one.
    const Show& show = shows[id];
    Json r{{"collectionId", id.toLongLong()},
           {"collectionName", show.name.toStdString()},
           {"artistName", show.artist.toStdString()},
           {"feedUrl", feedUrl(id).toStdString()}};
    if (show.artwork) r["artworkUrl600"] = artworkUrl(id).toStdString();
    return r;
}

FakeServer::Response FakePodcasts::feed(const QString& id) const
{
    if (!shows.contains(id)) return FakeServer::text("no such feed", 404);
    const Show& show = shows[id];
    QByteArray items;
    // Counts down to put the newest first while n stays the episode's index, so the URLs built
    // from it still name the right one.
    for (int n = int(show.episodes.size()) - 1; n >= 0; --n) {
        const Episode& e = show.episodes[n];
        items += "<item><title>" + xmlText(e.title) + "</title>";
        // One a week, the oldest in January 2024.
        const QDateTime date = QDateTime(QDate(2024, 1, 1), QTime(8, 30), Qt::UTC).addDays(7 * n);
        // The C locale keeps day and month names English on any machine. Episode 3 falls 21 days
        // after episode 0: Mon, 22 Jan 2024.
        items += "<pubDate>" +
                 QLocale::c().toString(date, "ddd, dd MMM yyyy hh:mm:ss +0000").toUtf8() +
                 "</pubDate>";
        if (!e.duration.isEmpty())
            items += "<itunes:duration>" + xmlText(e.duration) + "</itunes:duration>";
        items += "<enclosure url=\"" + xmlText(audioUrl(id, n)) + "\" type=\"audio/mpeg\"/>";
        if (e.cues > 0)
            items += "<podcast:transcript url=\"" + xmlText(transcriptUrl(id, n)) +
                     "\" type=\"application/x-subrip\"/>";
        items += "</item>";
    }
    // Both prefixes used in the items must be declared here, or a namespace-aware parser rejects
    // the feed.
    return FakeServer::text(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\" "
        "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" "
        "xmlns:podcast=\"https://podcastindex.org/namespace/1.0\"><channel><title>" +
        xmlText(show.name) + "</title>" + items + "</channel></rss>");
}

FakeServer::Response FakePodcasts::transcript(const QString& id, int n) const
{
    const auto show = shows.constFind(id);
    // The order matters: the show must be found before it is read, and n checked before it indexes
    // the list.
    if (show == shows.cend() || n < 0 || n >= show->episodes.size() || show->episodes[n].cues < 1)
        return FakeServer::text("no such transcript", 404);
    QByteArray srt;
    // Cue i runs from second 4i to 4i + 3, leaving a one-second gap: i = 2 is numbered 3 and lasts
    // from 00:00:08,000 to 00:00:11,000. Passing the last three texts in one arg() call keeps a
    // percent sign in a sentence from being read as a placeholder.
    for (int i = 0; i < show->episodes[n].cues; ++i)
        srt += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
                   .arg(i + 1)
                   .arg(srtTime(i * 4), srtTime(i * 4 + 3), FakeLibrary::paragraph(i))
                   .toUtf8();
    FakeServer::Response answer = FakeServer::text(srt);
    // Delays only a transcript that was found; the 404 above keeps a delay of 0.
    answer.delayMs = transcriptDelayMs;
    return answer;
}
