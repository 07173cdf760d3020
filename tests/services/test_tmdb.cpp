// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/net.h"
#include "services/tmdb.h"
#include "support/fake_server.h"
#include "support/wait.h"

#include <QDate>
#include <QTest>
#include <QUrlQuery>

namespace {

// Tests the Tmdb client against a local fake server: the requests it sends, how it turns replies
// into titles and episode texts, and where the credential may travel. Environment variables point
// the client at the server. A test registers canned replies by path, waits for a call to finish,
// then checks the result and the requests the server recorded. The server and its routes are
// shared by the whole run, so tests keep to their own title ids and page numbers, and the order of
// the slots matters.
const QString imageBase = QStringLiteral("http://img.test/t/p");
const QString key32 = QStringLiteral("0123456789abcdef0123456789abcdef");

// The key fills the first two fields of the Shelf, as no test needs them to differ. Leaving out
// genres gives an empty optional, which is not the same as a genre string that is empty.
Shelf shelf(const char* key, const char* type, const char* sortBy, const char* genres = nullptr)
{
    return {key, key, type, sortBy, genres ? std::optional<QString>(genres) : std::nullopt};
}

// Returns the decoded value, so %7C comes back as a bar. An absent parameter and an empty one both
// give an empty string; use hasParam() to tell them apart.
QString param(const FakeServer::Request& r, const QString& key)
{
    return QUrlQuery(r.url).queryItemValue(key, QUrl::FullyDecoded);
}

bool hasParam(const FakeServer::Request& r, const QString& key)
{
    return QUrlQuery(r.url).hasQueryItem(key);
}

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList captured;

void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured << message;
}

} // namespace

// Qt Test runs these slots in the order they are declared. discoverQuery() expects the empty
// default reply, so it has to come before the tests that register discover routes with results.
class TestTmdb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void credentialForms_data();
    void credentialForms();
    void discoverQuery_data();
    void discoverQuery();
    void pageKeepsTitlesWithImdbIds();
    void filmPageReadsReleaseDates();
    void pageFailuresPass_data();
    void pageFailuresPass();
    void seasonTexts();
    void seasonOfUnknownSeries();
    void keyNeverReachesTheLog();
    void credentialStaysWithTmdb_data();
    void credentialStaysWithTmdb();

private:
    FakeServer server;
    // Raised before each use, so the ten discoverQuery() rows take pages 1 to 10 and the four
    // pageFailuresPass() rows take 11 to 14. Tests with a fixed page use 901 and up to stay clear
    // of these.
    int _page = 0;
};

void TestTmdb::initTestCase()
{
    // Set here because initTestCase() runs before the other slots, and so before any Tmdb object
    // exists. The image address is only ever compared as text.
    qputenv("MIRSA_TMDB_BASE", server.url("/tmdb").toUtf8());
    qputenv("MIRSA_TMDB_IMAGE_BASE", imageBase.toUtf8());
    // Default replies with nothing in them. Tests that need content register a more exact path
    // later, and rely on that one being answered instead.
    server.route("/tmdb/3/discover/*", FakeServer::json({{"page", 1}, {"results", Json::array()}}));
    server.route("/tmdb/3/find/*", FakeServer::json({{"tv_results", Json::array()}}));
}

void TestTmdb::credentialForms_data()
{
    QTest::addColumn<QString>("credential");
    QTest::addColumn<bool>("asKey");
    QTest::newRow("32-character key") << key32 << true;
    // This row and the next pin the limit: a credential of up to 40 characters travels as the
    // api_key parameter, and from 41 on it is a bearer token.
    QTest::newRow("40 characters: a key") << QString(40, 'k') << true;
    QTest::newRow("41 characters: a token") << QString(41, 't') << false;
    QTest::newRow("read-access token") << "eyJhbGciOiJIUzI1NiJ9." + QString(200, 'x') << false;
}

void TestTmdb::credentialForms()
{
    QFETCH(QString, credential);
    QFETCH(bool, asKey);
    // The series id is built from the credential so that each row asks for its own address. key32
    // gives tt01232, and the row of 40 letters gives ttkkk40.
    wait(Tmdb(credential)
             .season("tt" + credential.left(3) + QString::number(credential.size()), 1,
                     langById("de")));
    // The default find reply lists no series, so no season request follows and the last request is
    // the find itself.
    const FakeServer::Request& r = server.requests.last();
    QCOMPARE(r.path(), "/tmdb/3/find/tt" + credential.left(3) + QString::number(credential.size()));
    QCOMPARE(param(r, "external_source"), QStringLiteral("imdb_id"));
    QCOMPARE(param(r, "api_key"), asKey ? credential : QString());
    QCOMPARE(hasParam(r, "api_key"), asKey);
    QCOMPARE(r.header("authorization"), asKey ? QByteArray() : "Bearer " + credential.toUtf8());
}

void TestTmdb::discoverQuery_data()
{
    QTest::addColumn<Shelf>("shelf");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("expected"); // key=value; key= for a parameter that is absent
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QTest::newRow("kids series keep news, soap and talk off")
        << shelf("tv_kids", "series", "popularity.desc", "16|10762") << "de"
        << QStringList{"with_genres=16|10762", "without_genres=10763|10766|10767",
                       "vote_count.gte=5",     "sort_by=popularity.desc",
                       "include_adult=false",  "with_original_language=de"};
    // The shelf asks for 10767, which is also on the exclusion list of the row above. Sending both
    // would ask for a genre and rule it out at once, so the whole exclusion is dropped.
    QTest::newRow("talk shows shelf sends no exclusion")
        << shelf("tv_reality", "series", "popularity.desc", "10764|10767") << "de"
        << QStringList{"with_genres=10764|10767", "without_genres="};
    QTest::newRow("film shelves never exclude")
        << shelf("mv_family", "movie", "popularity.desc", "16|10751") << "de"
        << QStringList{"without_genres=", "vote_count.gte=10"};
    // The vote minimum depends on both type and sort order. Films need 100 votes when sorted by
    // rating and 10 by popularity; series need 40 and 5, and 1 when sorted by date.
    QTest::newRow("top rated films")
        << shelf("mv_top", "movie", "vote_average.desc") << "fr"
        << QStringList{"vote_count.gte=100", "with_genres=", "first_air_date.lte="};
    QTest::newRow("top rated series")
        << shelf("tv_top", "series", "vote_average.desc") << "fr"
        << QStringList{"vote_count.gte=40", "without_genres=10763|10766|10767"};
    QTest::newRow("new series") << shelf("tv_new", "series", "first_air_date.desc") << "fr"
                                << QStringList{"vote_count.gte=1", "first_air_date.lte=" + today};
    QTest::newRow("popular series") << shelf("tv_pop", "series", "popularity.desc") << "fr"
                                    << QStringList{"vote_count.gte=5", "first_air_date.lte="};
    // Levantine has no original language of its own in the query: it is sent as ar and narrowed by
    // country. The next row checks that plain Arabic sends no country.
    QTest::newRow("Levantine Arabic")
        << shelf("tv_pop", "series", "popularity.desc") << "lev"
        << QStringList{"with_original_language=ar", "with_origin_country=LB|SY|JO|PS"};
    QTest::newRow("Arabic (MSA)") << shelf("tv_pop", "series", "popularity.desc") << "ar"
                                  << QStringList{"with_original_language=ar",
                                                 "with_origin_country="};
    QTest::newRow("Portuguese") << shelf("mv_pop", "movie", "popularity.desc") << "pt"
                                << QStringList{"with_original_language=pt"};
}

void TestTmdb::discoverQuery()
{
    QFETCH(Shelf, shelf);
    QFETCH(QString, lang);
    QFETCH(QStringList, expected);
    const int n = ++_page; // a fresh address for every row
    // An empty page also means no id lookups follow, so the last recorded request is the discover
    // call.
    QCOMPARE(wait(Tmdb(key32).page(shelf, langById(lang), n)).size(), 0);
    const FakeServer::Request& r = server.requests.last();
    QCOMPARE(r.path(), shelf.type == "series" ? QStringLiteral("/tmdb/3/discover/tv")
                                              : QStringLiteral("/tmdb/3/discover/movie"));
    QCOMPARE(param(r, "page"), QString::number(n));
    // Only the listed parameters are checked; others may be present without failing the row.
    for (const QString& e : expected) {
        const QString key = e.section('=', 0, 0);
        // Takes everything after the first equals sign. "vote_count.gte=5" gives 5, while
        // "without_genres=" gives an empty value, which here means the parameter must not be sent
        // at all.
        const QString value = e.section('=', 1);
        QCOMPARE(hasParam(r, key), !value.isEmpty());
        QCOMPARE(param(r, key), value);
    }
    // Values go out percent-encoded.
    if (shelf.withGenres)
        QVERIFY(r.url.toEncoded().contains("with_genres=" +
                                           shelf.withGenres->toUtf8().replace("|", "%7C")));
}

void TestTmdb::pageKeepsTitlesWithImdbIds()
{
    // Seven entries, of which only 11 and 14 may survive. The others have a null id, an id that
    // does not start with tt, a failing lookup, no number to look up, or are not objects. None of
    // them may spoil the page for the rest.
    const Json results = Json::array({
        {{"id", 11},
         {"name", "Eins"},
         {"poster_path", "/p11.jpg"},
         {"backdrop_path", "/b11.jpg"},
         {"overview", "Synopsis"},
         {"first_air_date", "2023-01-23"}},
        {{"id", 12}, {"name", "Null id"}},
        {{"id", 13}, {"name", "Not tt"}},
        {{"id", 14}, {"title", "Only title"}},
        {{"id", 15}, {"name", "Lookup fails"}},
        {{"name", "No number"}},
        "not an object",
    });
    server.route("/tmdb/3/discover/tv", FakeServer::json({{"results", results}}));
    server.route("/tmdb/3/tv/11/external_ids",
                 FakeServer::json({{"id", 11}, {"imdb_id", "tt0011"}}));
    server.route("/tmdb/3/tv/12/external_ids",
                 FakeServer::json({{"id", 12}, {"imdb_id", nullptr}}));
    server.route("/tmdb/3/tv/13/external_ids",
                 FakeServer::json({{"id", 13}, {"imdb_id", "nm0013"}}));
    server.route("/tmdb/3/tv/14/external_ids",
                 FakeServer::json({{"id", 14}, {"imdb_id", "tt0014"}}));
    server.route("/tmdb/3/tv/15/external_ids", FakeServer::text("busy", 503));

    const Shelf s = shelf("tv_pop", "series", "popularity.desc");
    const QList<Meta> metas = wait(Tmdb(key32).page(s, langById("de"), 901));
    QCOMPARE(metas.size(), 2);
    const Meta& a = metas[0];
    QCOMPARE(a.id, QStringLiteral("tt0011"));
    QCOMPARE(a.type, QStringLiteral("series"));
    QCOMPARE(a.name, QStringLiteral("Eins"));
    // An image address is the base, a width folder and the path from the reply. Posters use w342
    // and backgrounds w1280.
    QCOMPARE(a.poster.value_or(QString()), imageBase + "/w342/p11.jpg");
    QCOMPARE(a.background.value_or(QString()), imageBase + "/w1280/b11.jpg");
    QCOMPARE(a.description.value_or(QString()), QStringLiteral("Synopsis"));
    QCOMPARE(a.releaseInfo.value_or(QString("none")), QStringLiteral("2023"));
    const Meta& d = metas[1];
    QCOMPARE(d.id, QStringLiteral("tt0014"));
    QCOMPARE(d.name, QStringLiteral("Only title"));
    QVERIFY(!d.poster && !d.background && !d.description);
    // The fallback "none" shows that the field is set but empty. A title without a date gets an
    // empty string here, unlike the poster, which stays unset.
    QCOMPARE(d.releaseInfo.value_or(QString("none")), QString());

    // The next page asks again only for the lookup that failed.
    wait(Tmdb(key32).page(s, langById("de"), 902));
    // Each page() call uses a new Tmdb object, so a count of 1 shows that answers outlive the
    // object. A valid reply without a usable id is remembered as well, while the 503 is asked
    // again, once per page.
    QCOMPARE(server.count("/tmdb/3/tv/12/external_ids"), 1);
    QCOMPARE(server.count("/tmdb/3/tv/13/external_ids"), 1);
    QCOMPARE(server.count("/tmdb/3/tv/15/external_ids"), 2);
}

void TestTmdb::filmPageReadsReleaseDates()
{
    // Films carry title and release_date where series carry name and first_air_date, and their ids
    // are looked up under movie instead of tv.
    const Json results =
        Json::array({{{"id", 21}, {"title", "Film"}, {"release_date", "1999-03-31"}},
                     {{"id", 22}, {"title", "Undated"}}});
    server.route("/tmdb/3/discover/movie", FakeServer::json({{"results", results}}));
    server.route("/tmdb/3/movie/21/external_ids", FakeServer::json({{"imdb_id", "tt0021"}}));
    server.route("/tmdb/3/movie/22/external_ids", FakeServer::json({{"imdb_id", "tt0022"}}));
    const auto metas =
        wait(Tmdb(key32).page(shelf("mv_pop", "movie", "popularity.desc"), langById("es"), 903));
    QCOMPARE(metas.size(), 2);
    QCOMPARE(metas[0].type, QStringLiteral("movie"));
    QCOMPARE(metas[0].releaseInfo.value_or(QString()), QStringLiteral("1999"));
    QCOMPARE(metas[1].releaseInfo.value_or(QString("none")), QString());
}

void TestTmdb::pageFailuresPass_data()
{
    // The status is both what the server sends and what decides the expected exception: 401 must
    // end in HttpFail, and 200 with an unusable body in FormatError.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("refused credential") << 401 << QByteArray(R"({"status_code":7})");
    QTest::newRow("not JSON") << 200 << QByteArray("<html>");
    QTest::newRow("results of the wrong type") << 200 << QByteArray(R"({"results":{}})");
    QTest::newRow("not an object") << 200 << QByteArray("[1]");
}

void TestTmdb::pageFailuresPass()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    server.route("/tmdb/3/discover/movie", FakeServer::text(body, status));
    try {
        wait(
            Tmdb(key32).page(shelf("mv_pop", "movie", "popularity.desc"), langById("it"), ++_page));
        // Reached only if page() returns normally. An empty list would hide the failure from the
        // caller, so that counts as an error too.
        QFAIL("expected a failure");
    } catch (const HttpFail& f) {
        QCOMPARE(f.status, status);
        QCOMPARE(f.text(), QStringLiteral("HTTP 401"));
        // key32 is short enough to be sent in the query, so the address kept in the exception must
        // have had it removed.
        QVERIFY(!f.url.contains(key32));
    } catch (const FormatError&) {
        QCOMPARE(status, 200);
    }
}

void TestTmdb::seasonTexts()
{
    server.route("/tmdb/3/find/tt0944947",
                 FakeServer::json({{"movie_results", Json::array()},
                                   {"tv_results", {{{"id", 1399}, {"name", "Show"}}}}}));
    // Covers the odd shapes a reply may take. The number 2.0 counts as episode 2, the later of two
    // entries for episode 3 wins, a numeric overview becomes the text 7, and an entry without a
    // number is dropped. That leaves the keys 1, 2 and 3.
    const Json episodes = Json::array({
        {{"episode_number", 1}, {"name", "Eins"}, {"overview", "Erste"}, {"still_path", "/s1.jpg"}},
        {{"episode_number", 2.0}, {"name", "Zwei"}},
        {{"episode_number", 3}, {"name", "Old"}},
        {{"episode_number", 3}, {"name", "Drei"}, {"overview", 7}},
        {{"name", "no number"}},
    });
    server.route("/tmdb/3/tv/1399/season/2", FakeServer::json({{"episodes", episodes}}));
    const auto season = wait(Tmdb(key32).season("tt0944947", 2, langById("pt")));
    // The find reply maps the IMDb id to 1399, and the season is then requested under that number,
    // so the last request is the one carrying the language.
    QCOMPARE(param(server.requests.last(), "language"), QStringLiteral("pt"));
    QCOMPARE(season.keys(), (QList<int>{1, 2, 3}));
    QCOMPARE(season[1].name, QStringLiteral("Eins"));
    QCOMPARE(season[1].overview, QStringLiteral("Erste"));
    QCOMPARE(season[1].still.value_or(QString()), imageBase + "/w300/s1.jpg");
    QCOMPARE(season[2].overview, QString());
    QVERIFY(!season[2].still);
    QCOMPARE(season[3].name, QStringLiteral("Drei"));
    QCOMPARE(season[3].overview, QStringLiteral("7"));
}

void TestTmdb::seasonOfUnknownSeries()
{
    // The server still holds the requests of earlier tests. Remembering the count lets the loop
    // below look only at those made here.
    const qsizetype before = server.requests.size();
    server.route("/tmdb/3/find/tt0000404", FakeServer::json({{"tv_results", Json::array()}}));
    QVERIFY(wait(Tmdb(key32).season("tt0000404", 1, langById("de"))).isEmpty());
    // This reply has no tv_results key at all, where the one above has an empty list. Both must
    // give an empty season and no further request.
    server.route("/tmdb/3/find/tt0000405", FakeServer::json({{"movie_results", Json::array()}}));
    QVERIFY(wait(Tmdb(key32).season("tt0000405", 1, langById("de"))).isEmpty());
    for (const auto& r : server.requests.mid(before))
        QVERIFY(r.path().startsWith("/tmdb/3/find/"));
}

void TestTmdb::keyNeverReachesTheLog()
{
    server.route("/tmdb/3/discover/tv",
                 FakeServer::json({{"results", {{{"id", 31}}, {{"id", 32}}}}}));
    // One lookup fails by status and the other by an unreadable body, so both kinds of log line
    // are checked. The key is in the query of each request, where a logged address would reveal
    // it.
    server.route("/tmdb/3/tv/31/external_ids", FakeServer::text("down", 500));
    server.route("/tmdb/3/tv/32/external_ids", FakeServer::text("<html>"));
    captured.clear();
    const auto previous = qInstallMessageHandler(captureLog);
    const auto metas =
        wait(Tmdb(key32).page(shelf("tv_pop", "series", "popularity.desc"), langById("nl"), 904));
    // Put back before the checks, because a failing QCOMPARE returns from the function at once and
    // would leave the capture in place for later tests.
    qInstallMessageHandler(previous);
    QCOMPARE(metas.size(), 0);
    QCOMPARE(captured.size(), 2); // each failed lookup is noted
    for (const QString& line : std::as_const(captured))
        QVERIFY2(!line.contains(key32), qPrintable(line));
}

void TestTmdb::credentialStaysWithTmdb_data()
{
    QTest::addColumn<QString>("credential");
    QTest::newRow("key in the query") << key32;
    QTest::newRow("token in the header") << "eyJhbGciOiJIUzI1NiJ9." + QString(200, 'r');
}

void TestTmdb::credentialStaysWithTmdb()
{
    QFETCH(QString, credential);
    // A second server stands for a foreign host. It answers any path with an empty find reply, so
    // season() ends normally after the redirect.
    FakeServer elsewhere;
    elsewhere.route("/*", FakeServer::json({{"tv_results", Json::array()}}));
    // The length differs between the two rows, giving ttmoved32 and ttmoved221, so each row has an
    // address of its own.
    const QString id = "ttmoved" + QString::number(credential.size());
    server.route("/tmdb/3/find/" + id, FakeServer::redirect(elsewhere.url("/find")));
    QVERIFY(wait(Tmdb(credential).season(id, 1, langById("de"))).isEmpty());
    // Proves that the redirect was followed. Without a request here, the two checks below would
    // have nothing to look at.
    QCOMPARE(elsewhere.requests.size(), 1);
    const FakeServer::Request& r = elsewhere.requests[0];
    QVERIFY(!r.headers.contains("authorization"));
    // The first 20 characters are enough to spot the credential, even if only part of it were
    // passed on.
    QVERIFY(!r.url.toString().contains(credential.left(20)));
}

QTEST_GUILESS_MAIN(TestTmdb)
#include "test_tmdb.moc"
