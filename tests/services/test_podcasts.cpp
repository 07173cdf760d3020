// SPDX-License-Identifier: GPL-3.0-or-later
// The podcast directory and feeds against a fake iTunes and feed server, and the feed rules
// (order, numbering, transcripts, dates) as tables.
#include "services/net.h"
#include "services/podcasts.h"
#include "services/xml_fail.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// An RSS document around these items.
QString rss(const QString& items, const QString& head = {})
{
    // The call to arg binds to the literal alone, so head is put in front of the root element
    // untouched. It can hold an XML declaration or a DOCTYPE, and percent signs in it stay as they
    // are.
    return head +
           QStringLiteral(
               "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" "
               "xmlns:podcast=\"https://podcastindex.org/namespace/1.0\"><channel>"
               "<title>Show</title>%1</channel></rss>")
               .arg(items);
}

// An item with an enclosure and whatever else is given.
QString item(const QString& title, const QString& date = {}, const QString& extra = {})
{
    // The counter lives as long as the process, so each built item gets an enclosure URL of its
    // own. The operands of a + chain may be evaluated in any order, so the numbers need not follow
    // the order in the feed; compare titles, not these URLs.
    static int n = 0;
    QString s = QStringLiteral("<item>");
    // A null title leaves the element out, while an empty but non-null one writes an empty title
    // element. For the date, null and empty both leave pubDate out.
    if (!title.isNull()) s += QStringLiteral("<title>%1</title>").arg(title);
    if (!date.isEmpty()) s += QStringLiteral("<pubDate>%1</pubDate>").arg(date);
    s += QStringLiteral("<enclosure url=\"https://example.org/%1.mp3\" type=\"audio/mpeg\"/>")
             .arg(++n);
    return s + extra + QStringLiteral("</item>");
}

QStringList titles(const QList<PodEpisode>& list)
{
    QStringList out;
    for (const PodEpisode& e : list)
        out << e.title;
    return out;
}

QList<int> numbers(const QList<PodEpisode>& list)
{
    QList<int> out;
    for (const PodEpisode& e : list)
        out << e.number;
    return out;
}

// Returns the message of the XmlFail that parseFeed throws, or a null string when the text parses.
// Callers check how the message starts, so a feed that parses by mistake fails their check too.
// Exceptions of other types pass through to the test.
QString failureOf(const QString& text)
{
    try {
        parseFeed(text);
    } catch (const XmlFail& f) {
        return f.text();
    }
    return {};
}

} // namespace

// Needed for the Response column in oversizedFeedsFail_data; it has to stand outside any namespace
// and before the first addColumn with this type.
Q_DECLARE_METATYPE(FakeServer::Response)

class TestPodcasts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot once before the others, then the test slots in the order declared
    // here. A slot whose name ends in _data fills the table for the slot without that ending,
    // which then runs once for each row. The order matters where tests replace routes on the
    // shared server.
    void initTestCase();
    void fromItunes_data();
    void fromItunes();
    void chartInOrderWithTwoRequests();
    void chartWithoutIdsMakesNoLookup_data();
    void chartWithoutIdsMakesNoLookup();
    void searchEncodesTermAndDropsShowsWithoutFeed();
    void searchWithoutResults();
    void directoryFailuresPropagate();
    void fetchEpisodesReadsFixtureFeed();
    void fetchEpisodesIsMemoised();
    void fetchEpisodesFailures();
    void oversizedFeedsFail_data();
    void oversizedFeedsFail();
    void fetchEpisodesKeepsLoopResponsive();
    void order_data();
    void order();
    void numbering_data();
    void numbering();
    void transcriptChoice_data();
    void transcriptChoice();
    void timedTranscript_data();
    void timedTranscript();
    void elementNames();
    void skippedItems();
    void fields();
    void nestedItemsKeepDocumentOrder();
    void doctypeEntitiesNeverLoadFromOutside();
    void badXmlFailsInOneLine_data();
    void badXmlFailsInOneLine();
    void parseFeedDate_data();
    void parseFeedDate();
    void realFeeds();

private:
    // One server serves the whole run, so routes and the request log carry over from test to test.
    // A test that counts requests therefore uses a path of its own or compares with a count taken
    // before its call.
    FakeServer server;
};

void TestPodcasts::initTestCase()
{
    // Set before any test asks the directory, so that chart, lookup and search requests arrive at
    // the fake server.
    qputenv("MIRSA_ITUNES_BASE", server.base().toUtf8());
    // The chart's country and limit are part of the path, so each country needs its own route.
    // Lookup and search carry their arguments in the query, so one route answers them whatever is
    // asked, and the tests check the query themselves.
    server.route("/de/rss/toppodcasts/limit=25/json",
                 FakeServer::text(fixture("podcasts/itunes_chart_de.json")));
    server.route("/lookup", FakeServer::text(fixture("podcasts/itunes_lookup_de.json")));
    server.route("/search", FakeServer::text(fixture("podcasts/itunes_search.json")));
    server.route("/feeds/langsam.rss", FakeServer::text(fixture("podcasts/feed_newest_first.rss")));
}

void TestPodcasts::fromItunes_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("artwork"); // "-" for none
    QTest::addColumn<QString>("feedUrl");
    // Both names and both artwork sizes are present here, which fixes the preference:
    // collectionName before trackName, and artworkUrl600 before artworkUrl100.
    QTest::newRow("full") << R"({"collectionName":"C","trackName":"T","artistName":"A",
        "artworkUrl600":"big","artworkUrl100":"small","feedUrl":"F"})"
                          << "C"
                          << "A"
                          << "big"
                          << "F";
    QTest::newRow("track name and small artwork") << R"({"trackName":"T","artworkUrl100":"small"})"
                                                  << "T"
                                                  << ""
                                                  << "small"
                                                  << "";
    // A JSON null must fall through to the next choice just like an absent key: collectionName
    // gives way to trackName, and with no small artwork to fall back on the artwork stays unset.
    QTest::newRow("nulls count as missing")
        << R"({"collectionName":null,"trackName":"T","artworkUrl600":null,"feedUrl":null})"
        << "T"
        << ""
        << "-"
        << "";
    // Only a missing or null value triggers the fallback. An empty string counts as present, so
    // the name is empty and not "T".
    QTest::newRow("empty collection name is kept") << R"({"collectionName":"","trackName":"T"})"
                                                   << ""
                                                   << ""
                                                   << "-"
                                                   << "";
    // Values that are not strings are taken over as their JSON text instead of failing, so the
    // list comes out as ["x"] with its brackets and quotes.
    QTest::newRow("any JSON type becomes text")
        << R"({"collectionName":42,"artistName":true,"artworkUrl600":1.5,"feedUrl":["x"]})"
        << "42"
        << "true"
        << "1.5"
        << R"(["x"])";
    QTest::newRow("nothing") << "{}"
                             << ""
                             << ""
                             << "-"
                             << "";
    // A record that is no object reads as one with all fields missing; it must not throw.
    QTest::newRow("not an object") << "[1,2]"
                                   << ""
                                   << ""
                                   << "-"
                                   << "";
}

void TestPodcasts::fromItunes()
{
    QFETCH(QString, record);
    QFETCH(QString, name);
    QFETCH(QString, artist);
    QFETCH(QString, artwork);
    QFETCH(QString, feedUrl);
    const Podcast p = Podcast::fromItunes(Json::parse(record.toStdString()));
    QCOMPARE(p.name, name);
    QCOMPARE(p.artist, artist);
    // Artwork is optional, and "-" stands in for no value, so an absent artwork can be told from
    // an empty one.
    QCOMPARE(p.artwork.value_or("-"), artwork);
    QCOMPARE(p.feedUrl, feedUrl);
}

void TestPodcasts::chartInOrderWithTwoRequests()
{
    // Other tests add to the same log, so only the difference from this count is compared.
    const int before = server.requests.size();
    const QList<Podcast> chart = wait(topPodcasts("de"));
    // One request fetches the chart and one lookup asks for all its ids together, however many
    // there are.
    QCOMPARE(server.requests.size() - before, 2);
    // This refers to an entry inside the request log, so it is read before anything else is asked
    // of the server.
    const auto& lookup = server.requests.last();
    QCOMPARE(lookup.path(), QStringLiteral("/lookup"));
    // Decoded, so that the commas between the ids compare as plain text. The ids go out as the
    // chart lists them, with 1001 twice. Of the five, two are dropped, which leaves the three
    // names checked below.
    QCOMPARE(lookup.url.query(QUrl::FullyDecoded),
             QStringLiteral("id=1001,1002,1003,1004,1001&country=de"));
    // Chart order; the show without a feed and the id without a lookup result are left out; the
    // repeated id gives the show twice.
    QStringList names;
    for (const Podcast& p : chart)
        names << p.name;
    QCOMPARE(names, (QStringList{"Zeitsprung", "Nachrichten", "Zeitsprung"}));
    QCOMPARE(chart[0].artist, QStringLiteral("Die Zeitspringer"));
    QCOMPARE(chart[0].artwork,
             QStringLiteral("https://is1-ssl.mzstatic.com/image/thumb/a/600x600bb.jpg"));
    QCOMPARE(chart[0].feedUrl, QStringLiteral("https://example.org/zeitsprung.xml"));
    QCOMPARE(chart[1].artwork,
             QStringLiteral("https://is1-ssl.mzstatic.com/image/thumb/c/100x100bb.jpg"));
    // Within 12 hours the same chart costs no request.
    wait(topPodcasts("de"));
    QCOMPARE(server.requests.size() - before, 2);
}

// Each row has a country that no other test here uses. That gives it its own chart route and keeps
// a chart remembered from an earlier call from answering.
void TestPodcasts::chartWithoutIdsMakesNoLookup_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QByteArray>("chart");
    QTest::newRow("no entry list") << "br" << QByteArray(R"({"feed":{"title":{"label":"x"}}})");
    QTest::newRow("no feed") << "jo" << QByteArray("{}");
    // One entry has an id object that holds only a label, the other has no id at all. Both must be
    // passed over without a failure.
    QTest::newRow("entries without ids")
        << "fr" << QByteArray(R"({"feed":{"entry":[{"id":{"label":"x"}},{}]}})");
}

void TestPodcasts::chartWithoutIdsMakesNoLookup()
{
    QFETCH(QString, country);
    QFETCH(QByteArray, chart);
    server.route("/" + country + "/rss/toppodcasts/limit=25/json", FakeServer::text(chart));
    // The lookup route from initTestCase is still in place and would answer with shows, so a
    // needless request would be noticed in this count and probably in the result as well.
    const int lookups = server.count("/lookup");
    QCOMPARE(wait(topPodcasts(country)), QList<Podcast>{});
    QCOMPARE(server.count("/lookup"), lookups);
}

void TestPodcasts::searchEncodesTermAndDropsShowsWithoutFeed()
{
    // The term holds a space, an ampersand, a slash and a non-ASCII letter, each of which has to
    // be percent-encoded in the query.
    const QList<Podcast> found = wait(searchPodcasts("deutsch lernen & mehr/ü"));
    const auto& r = server.requests.last();
    QCOMPARE(r.path(), QStringLiteral("/search"));
    // Compared in encoded form, since decoding would hide the difference between an ampersand in
    // the term and one that separates parameters. Unencoded, "& mehr" would end the term early.
    // The ü becomes its two UTF-8 bytes, %C3%BC. The call names no country, and the query then
    // carries us.
    QCOMPARE(r.url.query(QUrl::FullyEncoded),
             QStringLiteral(
                 "media=podcast&term=deutsch%20lernen%20%26%20mehr%2F%C3%BC&country=us&limit=12"));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].name, QStringLiteral("Slow German"));
    QCOMPARE(found[1].name, QStringLiteral("Coffee Break German"));
    QCOMPARE(found[1].feedUrl, QStringLiteral("https://example.org/cbg.rss"));
}

void TestPodcasts::searchWithoutResults()
{
    // Replaces the fixed search route with one that looks at the query: the term "nothing" gets an
    // answer with a zero count and no results list, other terms still get the fixture. The missing
    // list must read as no shows, not as a malformed answer.
    server.route("/search", [](const FakeServer::Request& r) {
        return r.url.query().contains("term=nothing")
                   ? FakeServer::text(R"({"resultCount":0})")
                   : FakeServer::text(fixture("podcasts/itunes_search.json"));
    });
    QCOMPARE(wait(searchPodcasts("nothing")), QList<Podcast>{});
}

// Failures reach the caller as exceptions of different types: an error status gives HttpFail,
// while a body that arrives but is no JSON gives FormatError. Neither may turn into an empty list,
// which would look like a chart or search without shows.
void TestPodcasts::directoryFailuresPropagate()
{
    server.route("/xx/rss/toppodcasts/limit=25/json", FakeServer::text("busy", 503));
    QVERIFY_THROWS_EXCEPTION(HttpFail, wait(topPodcasts("xx")));
    server.route("/yy/rss/toppodcasts/limit=25/json", FakeServer::text("<html>not json</html>"));
    QVERIFY_THROWS_EXCEPTION(FormatError, wait(topPodcasts("yy")));
    // This replaces the search route for the rest of the run. No later test searches; one that
    // does has to set the route again.
    server.route("/search", FakeServer::text("down", 500));
    QVERIFY_THROWS_EXCEPTION(HttpFail, wait(searchPodcasts("failing term")));
}

void TestPodcasts::fetchEpisodesReadsFixtureFeed()
{
    const QList<PodEpisode> eps = wait(fetchEpisodes(server.url("/feeds/langsam.rss")));
    // Newest first in the feed, so reversed; the item without audio is left out; the trailer is
    // unnumbered and the others count from the oldest.
    QCOMPARE(titles(eps), (QStringList{"Trailer: Langsam gesprochen", "Hallo!", "Im Café",
                                       "Der Markt & die Stadt"}));
    QCOMPARE(numbers(eps), (QList<int>{0, 1, 2, 3}));
    const PodEpisode& last = eps.last();
    QCOMPARE(last.url, QStringLiteral("https://example.org/audio/ep3.mp3"));
    // The date is kept as the text of the feed, offset included; turning it into a time is left to
    // parseFeedDate.
    QCOMPARE(last.pubDate, QStringLiteral("Tue, 05 Mar 2024 08:30:00 +0100"));
    QCOMPARE(last.duration, QStringLiteral("00:42:10"));
    QCOMPARE(last.transcriptUrl, QStringLiteral("https://example.org/ep3.srt"));
    QCOMPARE(last.transcriptType, QStringLiteral("application/srt"));
    QVERIFY(last.timedTranscript());
    // Durations stay as written too: this episode has a bare number where the last one has colons,
    // and the two forms are not converted into each other.
    QCOMPARE(eps[2].duration, QStringLiteral("2530"));
    QVERIFY(eps[2].timedTranscript());
    QCOMPARE(eps[1].transcriptType, QStringLiteral("text/plain"));
    QVERIFY(!eps[1].timedTranscript());
    // An item without a duration has no value, which is not the same as an empty text.
    QCOMPARE(eps[1].duration, std::nullopt);
    QCOMPARE(eps[0].transcriptUrl, std::nullopt);
}

void TestPodcasts::fetchEpisodesIsMemoised()
{
    server.route("/feeds/memo.rss", FakeServer::text(rss(item("One")).toUtf8()));
    wait(fetchEpisodes(server.url("/feeds/memo.rss")));
    wait(fetchEpisodes(server.url("/feeds/memo.rss")));
    // The total count will do here, because no other test asks for this path.
    QCOMPARE(server.count("/feeds/memo.rss"), 1);
}

void TestPodcasts::fetchEpisodesFailures()
{
    server.route("/feeds/gone.rss", FakeServer::text("gone", 404));
    // Caught by hand instead of with QVERIFY_THROWS_EXCEPTION because the status carried by the
    // exception is checked as well.
    try {
        wait(fetchEpisodes(server.url("/feeds/gone.rss")));
        QFAIL("no failure");
    } catch (const HttpFail& f) {
        QCOMPARE(f.status, 404);
    }
    // The answer itself succeeds, but the unclosed br makes it malformed XML, so the failure comes
    // from the parser and not from the transfer.
    server.route("/feeds/page.rss",
                 FakeServer::text("<!doctype html><html><body>Moved<br></body></html>"));
    QVERIFY_THROWS_EXCEPTION(XmlFail, wait(fetchEpisodes(server.url("/feeds/page.rss"))));
    // A body the server announced whole but cut short is a broken connection; a feed that is
    // complete as sent but ends early is not well-formed XML.
    FakeServer::Response cut = FakeServer::text(fixture("podcasts/feed_newest_first.rss"));
    cut.fault = FakeServer::Fault::Truncate;
    server.route("/feeds/cut.rss", cut);
    QVERIFY_THROWS_EXCEPTION(ConnectionFail, wait(fetchEpisodes(server.url("/feeds/cut.rss"))));
    // The body is cut before it becomes a response, so the server sends all it announces. The case
    // depends on the fixture being longer than 1500 bytes.
    server.route("/feeds/half.rss",
                 FakeServer::text(fixture("podcasts/feed_newest_first.rss").left(1500)));
    QVERIFY_THROWS_EXCEPTION(XmlFail, wait(fetchEpisodes(server.url("/feeds/half.rss"))));
}

void TestPodcasts::oversizedFeedsFail_data()
{
    QTest::addColumn<FakeServer::Response>("response");
    // This answer has no end, so the size limit has to act while data is still coming in; a check
    // after the last byte would never be reached.
    QTest::newRow("endless") << FakeServer::endless();
    // 64 << 20 is 67,108,864 bytes, so this answer is 67,108,865 bytes long and passes the limit
    // by the smallest possible amount.
    QTest::newRow("a byte over 64 MiB") << FakeServer::oversized((64 << 20) + 1);
}

void TestPodcasts::oversizedFeedsFail()
{
    QFETCH(FakeServer::Response, response);
    // The path comes from the row's name, with spaces turned into hyphens, as in
    // /feeds/a-byte-over-64-MiB. Each row thus has its own route, and the URL contains no spaces.
    const QString path = "/feeds/" + QString(QTest::currentDataTag()).replace(' ', '-');
    server.route(path, response);
    QCOMPARE(failureText(fetchEpisodes(server.url(path))),
             QStringLiteral("The answer is too large (over 64 MiB)"));
}

void TestPodcasts::fetchEpisodesKeepsLoopResponsive()
{
    // A feed of 20 000 items (some 10 MB) parses off the event loop. The second fetch comes from
    // the memo, so all it does is parse: were that done on the loop, the fetch would be over
    // before the loop ran again, and the timer would never fire.
    QString items;
    // Item i is dated i days after 1 January 2000, so the feed is oldest first and keeps its
    // order. The number in the title and the position are both i + 1, so the numbering checked
    // below does not depend on which of them is used.
    for (int i = 0; i < 20000; ++i)
        items += item(
            QStringLiteral("Folge %1: Thema").arg(i + 1),
            QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).addDays(i).toString(Qt::RFC2822Date),
            QStringLiteral("<description>%1</description>").arg(QString(400, u'x')));
    server.route("/feeds/big.rss", FakeServer::text(rss(items).toUtf8()));
    // This first fetch fills the memo. The timer starts only afterwards, so that ticks during the
    // download cannot count.
    QCOMPARE(wait(fetchEpisodes(server.url("/feeds/big.rss"))).size(), 20000);
    int ticks = 0;
    QTimer timer;
    // With an interval of zero the timer fires on every pass of the event loop, so a single tick
    // shows that the loop ran while the second fetch was under way.
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start();
    const QList<PodEpisode> eps = wait(fetchEpisodes(server.url("/feeds/big.rss")));
    timer.stop();
    // Confirms that the second fetch made no request. Had it gone to the network, the loop would
    // have run while waiting and the ticks would prove nothing about the parsing.
    QCOMPARE(server.count("/feeds/big.rss"), 1);
    QCOMPARE(eps.size(), 20000);
    QCOMPARE(eps.first().number, 1);
    QCOMPARE(eps.last().number, 20000);
    // The number of ticks depends on the speed of the machine, so only their presence is checked.
    QVERIFY(ticks > 0);
}

// The rule behind these rows: the document order is kept only if the first and the last item both
// have a readable date and the first is earlier. In all other cases, equal dates included, the
// list is reversed. Items are never sorted by date.
void TestPodcasts::order_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("titles");
    const QString d1 = "Mon, 01 Jan 2024 10:00:00 GMT", d2 = "Tue, 02 Jan 2024 10:00:00 GMT",
                  d3 = "Wed, 03 Jan 2024 10:00:00 GMT";
    QTest::newRow("oldest first is kept")
        << item("a", d1) + item("b", d2) + item("c", d3) << QStringList{"a", "b", "c"};
    QTest::newRow("newest first is reversed")
        << item("c", d3) + item("b", d2) + item("a", d1) << QStringList{"a", "b", "c"};
    // The middle item is dated 3 January, after the last one on 2 January, and still stays in the
    // middle, since only 1 January and 2 January are compared.
    QTest::newRow("only first and last count")
        << item("a", d1) + item("x", d3) + item("b", d2) << QStringList{"a", "x", "b"};
    QTest::newRow("first without date is reversed")
        << item("a") + item("b", d2) + item("c", d3) << QStringList{"c", "b", "a"};
    QTest::newRow("last unreadable is reversed")
        << item("a", d1) + item("b", d2) + item("c", "gestern") << QStringList{"c", "b", "a"};
    QTest::newRow("equal dates are reversed")
        << item("a", d1) + item("b", d1) << QStringList{"b", "a"};
    QTest::newRow("minutes decide")
        << item("a", "1 Jan 2024 10:00") + item("b", "1 Jan 2024 10:01") << QStringList{"a", "b"};
    // The two dates are one second apart, so seconds must count as well.
    QTest::newRow("ISO dates") << item("a", "2024-01-01T10:00:00Z") +
                                      item("b", "2024-01-01T10:00:01Z")
                               << QStringList{"a", "b"};
    QTest::newRow("one item") << item("a", d1) << QStringList{"a"};
    QTest::newRow("none") << QString() << QStringList{};
}

void TestPodcasts::order()
{
    QFETCH(QString, items);
    QFETCH(QStringList, titles);
    // The fetched column hides the helper of the same name, so the helper needs the leading
    // colons.
    QCOMPARE(::titles(parseFeed(rss(items))), titles);
}

// Three sources give the number, in this order: a positive number in the episode element, a number
// at the start of the title, and the position. The position counts all items except trailers. A
// trailer without a number of its own gets 0. Only the first and last items carry dates, because
// they alone decide the order.
void TestPodcasts::numbering_data()
{
    QTest::addColumn<QString>("items"); // oldest first
    QTest::addColumn<QList<int>>("numbers");
    const QString d1 = "1 Jan 2024", d9 = "9 Jan 2024";
    // The number needs a mark such as a colon, bracket, dot or dash directly after it. "Episode 12
    // - Title" has a space before the hyphen, so it does not match and gets its position, 4. The
    // other nine take the number from the title.
    QTest::newRow("numbers in titles")
        << item("#12: Interview", d1) + item("Ep. 7- Cafés") + item("Folge 3) Berlin") +
               item("Episode 12 - Title") + item("Episodio 8: Hola") + item("Aflevering 5. Hallo") +
               item("Bölüm 6— Merhaba") + item("  Ep9– x") + item("Episode.10: y") +
               item("11: z", d9)
        << QList<int>{12, 7, 3, 4, 8, 5, 6, 9, 10, 11};
    // Each title misses the pattern in one respect, so all five fall back to their positions, 1 to
    // 5.
    QTest::newRow("no pattern match")
        << item("12345: too long", d1) + item("ep 3: lower case") + item("3 : space") +
               item("Teil 2: other word") + item("#4 no mark", d9)
        << QList<int>{1, 2, 3, 4, 5};
    // The word is found anywhere in the title and in any case. The two trailers take no position,
    // so "Three" is number 3 although it is the fifth item.
    QTest::newRow("trailer unnumbered and not counted")
        << item("Trailer", d1) + item("One") + item("Two") + item("The TRAILER again") +
               item("Three", d9)
        << QList<int>{0, 1, 2, 0, 3};
    QTest::newRow("three and a trailer")
        << item("Alpha", d1) + item("Beta") + item("Gamma") + item("Season trailer", d9)
        << QList<int>{1, 2, 3, 0};
    // The title's number applies to a trailer too, so it gets 2 instead of 0. It is still not
    // counted, which makes the next item number 1.
    QTest::newRow("trailer with a number in its title")
        << item("#2: Trailer", d1) + item("x", d9) << QList<int>{2, 1};
    // The second item shows 40 but still uses up position 2, so the one after it is 3, neither 2
    // nor 41.
    QTest::newRow("explicit episode element kept, still counted")
        << item("a", d1) + item("b", {}, "<itunes:episode>40</itunes:episode>") + item("c", d9)
        << QList<int>{1, 40, 3};
    QTest::newRow("explicit number beats the title")
        << item("#5: x", d1, "<itunes:episode> 7 </itunes:episode>") + item("y", d9)
        << QList<int>{7, 2};
    // A word and a zero are both unusable as episode numbers, and the items fall back to positions
    // 1 and 2.
    QTest::newRow("episode element that is no number")
        << item("a", d1, "<itunes:episode>zwei</itunes:episode>") +
               item("b", d9, "<itunes:episode>0</itunes:episode>")
        << QList<int>{1, 2};
    QTest::newRow("episodeType is not episode")
        << item("a", d1, "<itunes:episodeType>full</itunes:episodeType>") + item("b", d9)
        << QList<int>{1, 2};
}

void TestPodcasts::numbering()
{
    QFETCH(QString, items);
    QFETCH(QList<int>, numbers);
    QCOMPARE(::numbers(parseFeed(rss(items))), numbers);
}

// The rows fix a ranking by type: VTT and both SubRip types share the top rank, JSON comes next,
// and HTML below that. Among equals the first in the document wins.
void TestPodcasts::transcriptChoice_data()
{
    QTest::addColumn<QString>("transcripts");
    QTest::addColumn<QString>("url");  // "-" for none
    QTest::addColumn<QString>("type"); // "-" for none
    // A null type leaves the attribute out altogether, which is what the "no type" row needs; an
    // empty string would write an empty attribute.
    auto t = [](const QString& url, const QString& type) {
        return type.isNull()
                   ? QStringLiteral("<podcast:transcript url=\"%1\"/>").arg(url)
                   : QStringLiteral("<podcast:transcript url=\"%1\" type=\"%2\"/>").arg(url, type);
    };
    QTest::newRow("html then srt")
        << t("a.html", "text/html") + t("b.srt", "application/srt") << "b.srt"
        << "application/srt";
    QTest::newRow("vtt then x-subrip")
        << t("a.vtt", "text/vtt") + t("b.srt", "application/x-subrip") << "a.vtt"
        << "text/vtt";
    QTest::newRow("json beats html")
        << t("a.html", "text/html") + t("b.json", "application/json") << "b.json"
        << "application/json";
    QTest::newRow("vtt beats json")
        << t("a.json", "application/json") + t("b.vtt", "text/vtt") << "b.vtt"
        << "text/vtt";
    QTest::newRow("equal ranks keep the first")
        << t("a.vtt", "text/vtt") + t("b.srt", "application/srt") << "a.vtt"
        << "text/vtt";
    // "text/VTT" gets no top rank because the choice is case-sensitive, so JSON wins.
    // PodEpisode::timedTranscript differs here: it accepts a type in any case.
    QTest::newRow("type compared as written")
        << t("a.vtt", "text/VTT") + t("b.json", "application/json") << "b.json"
        << "application/json";
    // A transcript without a type is still chosen, and its type is then an empty text and not
    // absent; "-" would mean that there is no transcript.
    QTest::newRow("no type") << t("a.srt", QString()) << "a.srt"
                             << "";
    QTest::newRow("without url skipped")
        << "<podcast:transcript type=\"text/vtt\"/>" + t("b.txt", "text/plain") << "b.txt"
        << "text/plain";
    QTest::newRow("plain name counts") << "<transcript url=\"p.vtt\" type=\"text/vtt\"/>"
                                       << "p.vtt"
                                       << "text/vtt";
    QTest::newRow("none") << QString() << "-"
                          << "-";
}

void TestPodcasts::transcriptChoice()
{
    QFETCH(QString, transcripts);
    QFETCH(QString, url);
    QFETCH(QString, type);
    const QList<PodEpisode> eps = parseFeed(rss(item("x", {}, transcripts)));
    QCOMPARE(eps.size(), 1);
    QCOMPARE(eps[0].transcriptUrl.value_or("-"), url);
    QCOMPARE(eps[0].transcriptType.value_or("-"), type);
}

// A transcript counts as timed if either its type or the ending of its URL says so, both in any
// case. A URL must be there in the first place.
void TestPodcasts::timedTranscript_data()
{
    QTest::addColumn<QString>("url"); // "-" for none
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("timed");
    QTest::newRow("x-subrip at .srt") << "https://x/t.srt"
                                      << "application/x-subrip" << true;
    QTest::newRow("text/plain at .txt") << "https://x/t.txt"
                                        << "text/plain" << false;
    QTest::newRow("type vtt") << "https://x/t"
                              << "text/vtt" << true;
    QTest::newRow("type in capitals") << "https://x/t"
                                      << "Application/JSON" << true;
    QTest::newRow("srt type") << "https://x/t"
                              << "application/srt" << true;
    QTest::newRow(".VTT url") << "https://x/T.VTT"
                              << "" << true;
    // The ending alone is enough, even against a type that is not timed.
    QTest::newRow(".json url") << "https://x/t.json"
                               << "text/plain" << true;
    // The ending is looked for at the very end of the whole URL, so a query behind it hides it,
    // and the empty type does not help.
    QTest::newRow("query after extension") << "https://x/t.vtt?k=1"
                                           << "" << false;
    QTest::newRow("html") << "https://x/t.html"
                          << "text/html" << false;
    QTest::newRow("no transcript") << "-"
                                   << "text/vtt" << false;
}

void TestPodcasts::timedTranscript()
{
    QFETCH(QString, url);
    QFETCH(QString, type);
    QFETCH(bool, timed);
    PodEpisode e;
    // Only the URL is left unset for "-". The type is set in every row, so the last row checks
    // that a timed type without a URL does not count.
    if (url != "-") e.transcriptUrl = url;
    e.transcriptType = type;
    QCOMPARE(e.timedTranscript(), timed);
}

void TestPodcasts::elementNames()
{
    // Children by local name whatever the prefix (declared or not, usual or not); the enclosure
    // only by its full name.
    const QString feed = R"(<rss xmlns:it="http://www.itunes.com/dtds/podcast-1.0.dtd"><channel>
      <item><title>A</title><it:duration>00:20:00</it:duration><x:episode>4</x:episode>
        <media:enclosure url="https://x/media.mp3"/><enclosure url="https://x/a.mp3"/>
        <ps:transcript url="https://x/a.vtt" type="text/vtt"/><dc:pubDate>1 Feb 2024</dc:pubDate></item>
      <item><media:enclosure url="https://x/only-media.mp3"/><title>B</title></item>
      <entry><enclosure url="https://x/atom.mp3"/></entry>
      <rss:item><enclosure url="https://x/prefixed-item.mp3"/></rss:item>
    </channel></rss>)";
    const QList<PodEpisode> eps = parseFeed(feed);
    // Only the first item is left: B has just a media:enclosure, entry is not an item, and
    // rss:item is not matched either, because item and enclosure count only without a prefix.
    QCOMPARE(eps.size(), 1);
    // The media:enclosure comes first in the document but must not be taken for the audio.
    QCOMPARE(eps[0].url, QStringLiteral("https://x/a.mp3"));
    QCOMPARE(eps[0].duration, QStringLiteral("00:20:00"));
    // The prefix x is not declared anywhere in the feed, and the element is read all the same.
    QCOMPARE(eps[0].number, 4);
    QCOMPARE(eps[0].transcriptUrl, QStringLiteral("https://x/a.vtt"));
    QCOMPARE(eps[0].pubDate, QStringLiteral("1 Feb 2024"));
}

void TestPodcasts::skippedItems()
{
    const QString items =
        QStringLiteral("<item><title>no enclosure</title></item>"
                       "<item><title>no url</title><enclosure type=\"audio/mpeg\"/></item>"
                       "<item><title>empty url</title><enclosure url=\"\"/></item>"
                       "<item><title>first enclosure counts</title><enclosure "
                       "type=\"x\"/><enclosure url=\"https://x/2.mp3\"/></item>"
                       "<item><title>grandchild enclosure</title><group><enclosure "
                       "url=\"https://x/g.mp3\"/></group></item>"
                       "<item><title>kept</title><enclosure url=\"https://x/k.mp3\"/></item>");
    // An item needs an enclosure as a direct child, and the first one must have a non-empty url. A
    // later enclosure does not make up for a first one without url, and one inside a group is not
    // seen.
    QCOMPARE(titles(parseFeed(rss(items))), QStringList{"kept"});
}

void TestPodcasts::fields()
{
    const QString items = QStringLiteral(
        "<item><enclosure url=\"https://x/1.mp3\"/><pubDate>\n  Mon, 1 Jan 2024 \n</pubDate>"
        "<duration> 1:02 </duration></item>"
        "<item><title><![CDATA[ <b>Bold</b> &amp; ]]> plain &amp; <i>inner</i> </title>"
        "<title>second title</title><enclosure url=\"https://x/2.mp3\"/>"
        "<pubDate></pubDate><!-- comment --></item>");
    const QList<PodEpisode> eps = parseFeed(rss(items));
    QCOMPARE(eps.size(), 2);
    // Reversed (the last has an empty date); the first item has no title.
    QCOMPARE(eps[1].title, QStringLiteral("Episode"));
    QCOMPARE(eps[1].pubDate, QStringLiteral("Mon, 1 Jan 2024"));
    QCOMPARE(eps[1].duration, QStringLiteral("1:02"));
    // CDATA is taken literally, so its tags and &amp; stay, while the entity outside it is decoded
    // and the text of the inner element is joined on. The two spaces come from the end of the
    // CDATA and the start of the text after it; only the outer ends are trimmed. The second title
    // is ignored.
    QCOMPARE(eps[0].title, QStringLiteral("<b>Bold</b> &amp;  plain & inner"));
    // The pubDate element is there but empty, which gives an empty text; the duration element is
    // absent and gives no value.
    QCOMPARE(eps[0].pubDate, QString());
    QCOMPARE(eps[0].duration, std::nullopt);
}

void TestPodcasts::nestedItemsKeepDocumentOrder()
{
    // The items sit directly under rss, and one lies inside another. Each must keep its own title
    // and enclosure, so the inner item neither disappears nor overwrites the outer one.
    const QString feed = QStringLiteral(
        "<rss><item><title>outer</title><enclosure url=\"https://x/o.mp3\"/>"
        "<item><title>inner</title><enclosure url=\"https://x/i.mp3\"/></item></item>"
        "<item><title>last</title><enclosure url=\"https://x/l.mp3\"/></item></rss>");
    // Document order is outer, inner, last; no dates, so reversed.
    QCOMPARE(titles(parseFeed(feed)), (QStringList{"last", "inner", "outer"}));
}

void TestPodcasts::doctypeEntitiesNeverLoadFromOutside()
{
    TestHome home;
    // The file really exists and is readable, so a parser that did follow the entity would put its
    // text into the title. With a missing file the test would pass without showing anything.
    const QString secret = home.path("secret.txt");
    QFile f(secret);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("TOP SECRET");
    f.close();
    const QString feed =
        QStringLiteral(
            "<?xml version=\"1.0\"?>\n<!DOCTYPE rss SYSTEM \"http://127.0.0.1:1/rss.dtd\" [\n"
            "  <!ENTITY secret SYSTEM \"file://%1\">\n  <!ENTITY show \"Die Show\">\n]>\n")
            .arg(secret) +
        rss(item("&show;: &secret;"));
    const QList<PodEpisode> eps = parseFeed(feed);
    QCOMPARE(eps.size(), 1);
    QVERIFY2(!eps[0].title.contains("SECRET"), qPrintable(eps[0].title));
    // The internal entity is replaced by its text and the external one by nothing. That leaves
    // "Die Show: ", and trimming removes the last space.
    QCOMPARE(eps[0].title, QStringLiteral("Die Show:"));

    // An entity that expands without end stops at the reader's limit.
    QString laughs = "<!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
    // Each entity from b to j holds ten references to the one before it. These are nine steps, so
    // &j; would stand for a thousand million copies of a, from a document of very modest size.
    for (char c = 'b'; c <= 'j'; ++c)
        laughs += QStringLiteral("<!ENTITY %1 \"%2\">")
                      .arg(QChar(c), QStringLiteral("&%1;").arg(QChar(c - 1)).repeated(10));
    laughs += "]>" + rss(item("&j;"));
    QVERIFY(failureOf(laughs).startsWith("Not valid XML: "));
}

void TestPodcasts::badXmlFailsInOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not XML") << "Hello, this is no feed.";
    QTest::newRow("empty") << "";
    QTest::newRow("HTML page") << "<!DOCTYPE html><html><body><p>Moved<br></p></body></html>";
    // The first 60 characters end inside the root's start tag, in the middle of a namespace
    // address.
    QTest::newRow("cut short") << rss(item("a")).left(60);
    // XML itself defines only five named entities; eacute comes from HTML and is unknown without a
    // declaration.
    QTest::newRow("unknown entity") << rss(item("caf&eacute;"));
    QTest::newRow("two roots") << rss(item("a")) + "<rss/>";
    QTest::newRow("JSON") << R"({"items":[]})";
}

void TestPodcasts::badXmlFailsInOneLine()
{
    QFETCH(QString, text);
    const QString failure = failureOf(text);
    // An empty failure, which means that the text parsed, is caught here as well.
    QVERIFY2(failure.startsWith("Not valid XML: "), qPrintable(failure));
    QVERIFY(failure.contains("(line "));
    QVERIFY(!failure.contains('\n'));
}

void TestPodcasts::parseFeedDate_data()
{
    QTest::addColumn<QString>("text"); // "<none>" for none
    QTest::addColumn<QString>("utc");  // ISO, or empty for none
    // In this form the clock time is taken as UTC and the offset dropped, so 08:30 +0100 stays
    // 08:30. The ISO row with an offset below does convert, and 08:30+01:00 becomes 07:30.
    QTest::newRow("RFC 822, offset ignored") << "Tue, 5 Mar 2024 08:30:00 +0100"
                                             << "2024-03-05T08:30:00Z";
    QTest::newRow("ISO") << "2024-03-05T08:30:00Z"
                         << "2024-03-05T08:30:00Z";
    QTest::newRow("ISO with offset") << "2024-03-05T08:30:00+01:00"
                                     << "2024-03-05T07:30:00Z";
    QTest::newRow("ISO with fraction") << "2024-03-05T08:30:00.250Z"
                                       << "2024-03-05T08:30:00.250Z";
    QTest::newRow("ISO date only") << "2024-03-05"
                                   << "2024-03-05T00:00:00Z";
    QTest::newRow("ISO without offset is UTC") << "2024-03-05 08:30"
                                               << "2024-03-05T08:30:00Z";
    QTest::newRow("German month") << "5 Mrz 2024"
                                  << "";
    QTest::newRow("full month name") << "05 March 2024"
                                     << "2024-03-05T00:00:00Z";
    QTest::newRow("month in capitals") << "5 MAR 2024 7:05"
                                       << "2024-03-05T07:05:00Z";
    QTest::newRow("no time") << "Tue, 05 Mar 2024"
                             << "2024-03-05T00:00:00Z";
    // April has 30 days, so the 31st becomes 1 May instead of being refused. Contrast the ISO row
    // with month 13, which gives no date.
    QTest::newRow("day past the month carries over") << "31 Apr 2024 10:00"
                                                     << "2024-05-01T10:00:00Z";
    // The date is found in the middle of other words. "noon" is not read as a time, so the result
    // is midnight.
    QTest::newRow("words around") << "published on 7 Dec 2023 at noon"
                                  << "2023-12-07T00:00:00Z";
    QTest::newRow("nonsense") << "gestern"
                              << "";
    QTest::newRow("invalid ISO") << "2024-13-05T08:30:00Z"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("none") << "<none>"
                          << "";
}

void TestPodcasts::parseFeedDate()
{
    QFETCH(QString, text);
    QFETCH(QString, utc);
    const auto parsed =
        ::parseFeedDate(text == "<none>" ? std::nullopt : std::optional<QString>(text));
    if (utc.isEmpty()) {
        // Rows with an empty utc expect no date at all; the return keeps the checks below from
        // reading an empty optional.
        QCOMPARE(parsed, std::nullopt);
        return;
    }
    QVERIFY(parsed);
    // Checked separately, because comparing two QDateTime values compares the moments and would
    // also accept the same moment in another time zone.
    QCOMPARE(parsed->timeSpec(), Qt::UTC);
    QCOMPARE(*parsed, QDateTime::fromString(utc, Qt::ISODateWithMs));
}

void TestPodcasts::realFeeds()
{
    // This test needs feeds from a directory named in the environment and is skipped without it.
    // Once the directory exists, the files named below must be in it.
    const QString data = qEnvironmentVariable("MIRSA_DATA_DIR");
    if (data.isEmpty()) QSKIP("MIRSA_DATA_DIR is not set");
    const QDir dir(data + "/fixtures/feeds");
    if (!dir.exists()) QSKIP("no fixtures/feeds in MIRSA_DATA_DIR");
    auto read = [&](const QString& name) {
        QFile f(dir.filePath(name));
        // An unreadable file ends the whole test program, so it cannot pass for a feed without
        // episodes.
        if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(name));
        return QString::fromUtf8(f.readAll());
    };
    int parsed = 0;
    for (const QString& name : dir.entryList(QDir::Files)) {
        try {
            const QList<PodEpisode> eps = parseFeed(read(name));
            for (const PodEpisode& e : eps)
                QVERIFY(!e.url.isEmpty());
            // A feed that fails is first checked for a one-line message in the catch block and
            // then is missing from this count. The comparison after the loop therefore demands
            // that every file in the directory parses.
            ++parsed;
        } catch (const XmlFail& f) {
            QVERIFY2(!f.text().contains('\n'), qPrintable(f.text()));
        }
    }
    QCOMPARE(parsed, dir.entryList(QDir::Files).size());

    const QList<PodEpisode> ns = parseFeed(read("podcast_namespace_example.xml"));
    QVERIFY(!ns.isEmpty());
    bool someTimed = false;
    for (const PodEpisode& e : ns)
        someTimed = someTimed || e.timedTranscript();
    QVERIFY(someTimed);
    const QList<PodEpisode> apple = parseFeed(read("apple_example.xml"));
    QVERIFY(!apple.isEmpty());
    QVERIFY(apple.first().duration.has_value());
    const QList<PodEpisode> scale = parseFeed(read("scale-your-code_no_duration.xml"));
    // Without this check an empty list would pass, since the loop below would have nothing to
    // compare.
    QVERIFY(!scale.isEmpty());
    for (const PodEpisode& e : scale)
        QCOMPARE(e.duration, std::nullopt);
    // Undeclared prefixes still read: the one item has a transcript and no audio-less skip.
    const QList<PodEpisode> loose = parseFeed(read("malformed_undeclared_prefixes.rss"));
    QCOMPARE(loose.size(), 1);
    QCOMPARE(loose[0].transcriptType, QStringLiteral("text/plain"));
    QVERIFY(!loose[0].timedTranscript());
    // it:duration has no enclosure, so that feed has no episode to give.
    QCOMPARE(parseFeed(read("itunes_duration_other_prefix.rss")).size(), 0);
}

// The main function sets up a core application without a window system, which is enough for the
// event loop that the network calls and the timer use. The moc file is included because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPodcasts)
#include "test_podcasts.moc"
