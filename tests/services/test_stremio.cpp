// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/net.h"
#include "services/stremio.h"
#include "support/fake_server.h"
#include "support/wait.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// A token as add-on links carry it in their path.
const QString token = QStringLiteral("eyJ1c2VyIjoibGVhcm5lciJ9Zm9vYmFyYmF6");

// The flag of a country: its two letters as regional-indicator symbols.
QString flag(const char* country)
{
    // Expects upper-case ASCII letters, since the offset is counted from 'A'. The loop runs to the
    // terminating NUL, so a single letter gives a lone symbol, which streamFlags_data uses as half
    // a flag.
    QString f;
    for (const char* c = country; *c; ++c) {
        // U+1F1E6 is the symbol for A, so 'D' (offset 3) becomes U+1F1E9 and "DE" becomes U+1F1E9
        // U+1F1EA.
        const char32_t symbol = 0x1F1E6 + (*c - 'A');
        // The symbols lie above U+FFFF and take two UTF-16 units apiece, so they can't be appended
        // as a single QChar; a whole flag is four units long.
        f += QString::fromUcs4(&symbol, 1);
    }
    return f;
}

// The marker that stands before audio flags in the stream descriptions of streamFlags_data.
const QString globe = QStringLiteral("\U0001F310");
// The marker that stands before subtitle flags in the same descriptions.
const QString memo = QStringLiteral("\U0001F4DD");

// Builds a catalog answer whose ids follow the position of the name: the first is tt1, the third
// tt3. The entries carry no type on purpose, so tests can check that the search fills it in from
// what was asked.
Json metasOf(std::initializer_list<const char*> names)
{
    // An explicit array keeps an empty list of names as [] where a default-constructed value would
    // be null.
    Json metas = Json::array();
    int n = 0;
    for (const char* name : names)
        metas.push_back({{"id", "tt" + std::to_string(++n)}, {"name", name}});
    return {{"metas", metas}};
}

// Makes an item directly, without a server or a description to parse, so that bestStream can be
// tested on flags alone. The url doubles as the label by which a row names its expected winner.
StreamItem stream(QStringList audio, QStringList subs, const QString& url)
{
    StreamItem s;
    s.url = url;
    s.audioFlags = std::move(audio);
    s.subFlags = std::move(subs);
    return s;
}

// Keeps the order of the list, so a comparison checks the order of the results as well as their
// content.
QStringList names(const QList<Meta>& metas)
{
    QStringList out;
    for (const Meta& m : metas)
        out << m.name;
    return out;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in the order declared here, feeding a slot
// the rows of its _data twin. They share one server whose routes and request log outlive a single
// test, so tests use paths of their own, or note the log's size first and look only past it.
class TestStremio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void resolvesManifestLinks_data();
    void resolvesManifestLinks();
    void stremioScheme_data();
    void stremioScheme();
    void stremioLinkToThisMachine();
    void manifestOffers_data();
    void manifestOffers();
    void torrentOnlyStreams();
    void manifestFailuresKeepTheLinkPrivate();
    void streamFlags_data();
    void streamFlags();
    void readsStreams();
    void streamFailuresKeepTheBasePrivate();
    void bestStream_data();
    void bestStream();
    void searchTitlePrefersExactName_data();
    void searchTitlePrefersExactName();
    void searchAllTakesTwelveOfEach();
    void searchAllSurvivesAFailedHalf();
    void fetchMetaReadsEpisodes();
    void badAnswers_data();
    void badAnswers();
    void subtitleCallsLeave400msApart();

private:
    FakeServer server;
    // Counted up before use, so the first value is 1, and not reset between rows. Paths and ids
    // made from it are new to the server and to anything the services remember from earlier
    // answers.
    int _unique = 0;
    QString unique() { return QString::number(++_unique); }
};

void TestStremio::initTestCase()
{
    // Points the catalog and subtitle services at the fake server. It has to happen before the
    // first test sends a request, which is why it sits in initTestCase.
    qputenv("MIRSA_CINEMETA_BASE", server.url("/cinemeta").toUtf8());
    qputenv("MIRSA_OPENSUBTITLES_BASE", server.url("/os").toUtf8());
}

void TestStremio::resolvesManifestLinks_data()
{
    QTest::addColumn<QString>("link");      // relative to the server
    QTest::addColumn<QString>("requested"); // the first path asked for
    QTest::addColumn<QString>("base");
    // The spaces in front and the line end behind must be trimmed, and the manifest name must not
    // be appended a second time.
    QTest::newRow("ends in manifest.json, padded") << "  /a/manifest.json \n"
                                                   << "/a/manifest.json"
                                                   << "/a";
    QTest::newRow("ends in a slash") << "/b/"
                                     << "/b/manifest.json"
                                     << "/b";
    QTest::newRow("ends in neither") << "/c"
                                     << "/c/manifest.json"
                                     << "/c";
    // The base comes from the address the redirect ends at, not from the link: /d leads to
    // /e/f/manifest.json, so the base is /e/f.
    QTest::newRow("redirected") << "/d"
                                << "/d/manifest.json"
                                << "/e/f";
}

void TestStremio::resolvesManifestLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, requested);
    QFETCH(QString, base);
    // The routes are set again for each row, so a row can also be run alone.
    server.route("/a/manifest.json", FakeServer::json(FakeServer::addonManifest("a")));
    server.route("/b/manifest.json", FakeServer::json(FakeServer::addonManifest("b")));
    server.route("/c/manifest.json", FakeServer::json(FakeServer::addonManifest("c")));
    server.route("/d/manifest.json", FakeServer::redirect("/e/f/manifest.json"));
    server.route("/e/f/manifest.json", FakeServer::json(FakeServer::addonManifest("e")));
    // The log still holds requests of earlier rows and tests. Its size now is the index of the
    // first request this row causes.
    const qsizetype before = server.requests.size();
    // Blanks in front of the path have to end up in front of the whole address. For "
    // /a/manifest.json \n" the first slash is at 2, so the padding is two spaces and the link
    // becomes two spaces, the server's base, then "/a/manifest.json \n". Without padding the index
    // is 0 and nothing is moved.
    const QString padding = link.left(link.indexOf('/'));
    const QString full = padding + server.base() + link.mid(padding.size());
    QCOMPARE(wait(resolveAddonBase(full)), server.url(base));
    // Looks at the first request, not the last, because the redirected row causes a second one to
    // /e/f/manifest.json.
    QCOMPARE(server.requests.at(before).path(), requested);
}

void TestStremio::stremioScheme_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("fetched");
    // On a loopback host the scheme turns into plain http, and the port is kept.
    QTest::newRow("127.0.0.1") << "stremio://127.0.0.1:7000/manifest.json"
                               << "http://127.0.0.1:7000/manifest.json";
    QTest::newRow("elsewhere in 127/8") << "stremio://127.4.5.6/x"
                                        << "http://127.4.5.6/x/manifest.json";
    QTest::newRow("localhost") << "stremio://localhost:7000/a/" << "http://localhost:7000/a/manifest.json";
    QTest::newRow("[::1]") << "stremio://[::1]:7000/manifest.json"
                           << "http://[::1]:7000/manifest.json";
    // Away from loopback the same scheme turns into https.
    QTest::newRow("a public host") << "stremio://addon.example.org/t/manifest.json"
                                   << "https://addon.example.org/t/manifest.json";
    // The first address past the loopback block, so a test on the leading digits "12" would be too
    // wide.
    QTest::newRow("128.0.0.1") << "stremio://128.0.0.1/manifest.json"
                               << "https://128.0.0.1/manifest.json";
    // The name merely begins with a loopback address, so the host has to be judged as a whole and
    // not by its prefix.
    QTest::newRow("a host named like a loopback address")
        << "stremio://127.0.0.1.example.org/manifest.json"
        << "https://127.0.0.1.example.org/manifest.json";
    QTest::newRow("http stays") << " http://10.0.0.2:80/m " << "http://10.0.0.2:80/m/manifest.json";
}

void TestStremio::stremioScheme()
{
    QFETCH(QString, link);
    QFETCH(QString, fetched);
    // Compares the computed address without sending a request, so rows can name hosts that don't
    // exist.
    QCOMPARE(_manifestUrl(link), fetched);
}

void TestStremio::stremioLinkToThisMachine()
{
    // The install link an add-on running on this machine gives.
    server.route("/local/manifest.json", FakeServer::json(FakeServer::addonManifest("local")));
    // Swaps just the scheme, so the link keeps the host and port the fake server really listens
    // on.
    const QString link = server.base().replace("http://", "stremio://") + "/local/manifest.json";
    QCOMPARE(wait(resolveAddonBase(link)), server.url("/local"));
}

void TestStremio::manifestOffers_data()
{
    using J = nlohmann::ordered_json;
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("linkFailure"); // empty: the link is taken
    QTest::addColumn<QString>("movieFailure"); // asking streams for the film tt7
    QTest::addColumn<QString>("episodeFailure"); // and for the episode tt7:1:2
    // The rows below copy this manifest and change one or two fields, so a refusal can be put down
    // to that change.
    const J valid = FakeServer::addonManifest();
    const QString films = "That add-on offers no streams for films";
    const QString none = "That add-on offers no streams for films or series";
    // QByteArray copies the characters here, which matters because the string from dump() is gone
    // at the end of the statement.
    QTest::newRow("a stream add-on") << QByteArray(valid.dump().c_str()) << "" << "" << "";
    J subsOnly = valid;
    subsOnly["resources"] = {"subtitles"};
    // The link itself is refused, so the last two columns stay empty: manifestOffers returns
    // before it asks for streams.
    QTest::newRow("subtitles only") << QByteArray(subsOnly.dump().c_str()) << none << "" << "";
    // The manifest as a whole says movie, while its stream resource says series. The resource's
    // own types win: the film is refused and the episode is asked for.
    J objects = valid;
    objects["types"] = {"movie"};
    objects["resources"] = J::array(
        {"catalog", J{{"name", "stream"}, {"types", {"series"}}, {"idPrefixes", {"tt"}}}});
    QTest::newRow("resources as objects, series only")
        << QByteArray(objects.dump().c_str()) << "" << films << "";
    // The add-on does offer streams, so the link is taken. The refusal comes later, per title,
    // because tt7 doesn't start with "kitsu:".
    J otherIds = valid;
    otherIds["idPrefixes"] = {"kitsu:"};
    QTest::newRow("id prefixes that exclude the title")
        << QByteArray(otherIds.dump().c_str()) << ""
        << "That add-on offers no streams for this title"
        << "That add-on offers no streams for this title";
    // The stream resource is there but serves neither films nor series, so the link is refused at
    // once instead of failing on each title later.
    J channels = valid;
    channels["types"] = {"tv", "channel"};
    QTest::newRow("streams for other types") << QByteArray(channels.dump().c_str()) << none << ""
                                             << "";
    QTest::newRow("not JSON") << QByteArray("<html>hello</html>") << "The answer is not JSON" << ""
                              << "";
}

void TestStremio::manifestOffers()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QString, linkFailure);
    QFETCH(QString, movieFailure);
    QFETCH(QString, episodeFailure);
    // A path of its own for each row keeps what is known about one row's manifest from deciding
    // the next row.
    const QString path = "/offer" + unique();
    server.route(path + "/manifest.json", FakeServer::text(manifest));
    // The wildcard answers any type and id with one stream, so a missing refusal shows up as a
    // result and not as a 404.
    server.route(path + "/stream/*", FakeServer::json({{"streams", {{{"url", "http://cdn/v"}}}}}));
    QString base;
    try {
        // A row that expects a refusal fails on the next line if this call succeeds. A row that
        // expects none fails in the catch, because a failure's text then has to equal an empty
        // string.
        base = wait(resolveAddonBase(server.url(path)));
        QVERIFY2(linkFailure.isEmpty(), "the link was taken");
    } catch (const Failure& f) {
        QCOMPARE(f.text(), linkFailure);
        // There is no base to ask for streams, so the remaining columns don't apply.
        return;
    }
    // Turns one call into a string to compare: empty when exactly one stream came back, the
    // refusal's text when the add-on was turned down, and a short note for other outcomes.
    // Failures of other kinds aren't caught and fail the test.
    const auto ask = [&](const QString& type, const QString& id) -> QString {
        // Counted before and after, so that a refusal is accepted only if this path received no
        // request in between.
        const int before = server.count(path + "/stream/" + type + "/" + id + ".json");
        try {
            const qsizetype found = wait(fetchStreams(base, type, id)).size();
            return found == 1 ? QString() : QStringLiteral("%1 streams").arg(found);
        } catch (const AddonRefusal& f) {
            // Refused without asking.
            const int after = server.count(path + "/stream/" + type + "/" + id + ".json");
            return after == before ? f.text() : QStringLiteral("asked anyway");
        }
    };
    QCOMPARE(ask("movie", "tt7"), movieFailure);
    // The id names season 1, episode 2 of tt7. The prefix check has to work on this longer form as
    // well as on the bare title.
    QCOMPARE(ask("series", "tt7:1:2"), episodeFailure);
}

void TestStremio::torrentOnlyStreams()
{
    // Neither entry has a url: one has just a torrent hash, the other a web page. No manifest is
    // registered under /add, so the refusal has to come from reading the stream answer.
    server.route("/add/" + token + "/stream/movie/tt8.json",
                 FakeServer::json({{"streams",
                                    {{{"infoHash", "abc"}, {"name", "1080p"}},
                                     {{"externalUrl", "https://example.org/watch"}}}}}));
    try {
        wait(fetchStreams(server.url("/add/" + token), "movie", "tt8"));
        QFAIL("expected AddonRefusal");
    } catch (const AddonRefusal& f) {
        QCOMPARE(f.text(), QStringLiteral("This add-on only gives torrent or web links, which "
                                          "can\u2019t be played here"));
    }
    // No streams at all is another matter: the title has none.
    server.route("/add/" + token + "/stream/movie/tt9.json", FakeServer::json({{"streams", Json::array()}}));
    // An empty list must come back as an empty result, without the refusal that unplayable entries
    // cause.
    QVERIFY(wait(fetchStreams(server.url("/add/" + token), "movie", "tt9")).isEmpty());
}

void TestStremio::manifestFailuresKeepTheLinkPrivate()
{
    // The token is part of the link and may identify the user, so the failure may carry the status
    // but not the address in full.
    server.route("/gone/*", FakeServer::text("no such user", 404));
    FakeServer::Response cut = FakeServer::text("{}");
    // The server drops the connection instead of answering, which must surface as ConnectionFail
    // and not as an HTTP status.
    cut.fault = FakeServer::Fault::Close;
    server.route("/cut/*", cut);
    try {
        wait(resolveAddonBase(server.url("/gone/" + token + "/manifest.json")));
        QFAIL("expected HttpFail");
    } catch (const HttpFail& f) {
        QCOMPARE(f.status, 404);
        QCOMPARE(f.text(), QStringLiteral("HTTP 404"));
        // The text alone isn't enough: the url kept in the failure object could be logged or shown
        // by a caller.
        QVERIFY(!f.url.contains(token));
    }
    try {
        wait(resolveAddonBase(server.url("/cut/" + token)));
        QFAIL("expected ConnectionFail");
    } catch (const ConnectionFail& f) {
        // Passing the text as the message shows what was leaked if the check fails.
        QVERIFY2(!f.text().contains(token), qPrintable(f.text()));
    }
}

void TestStremio::streamFlags_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("audio");
    QTest::addColumn<QStringList>("subs");
    const QString de = flag("DE"), gb = flag("GB"), fr = flag("FR");
    // Flags after the globe are audio until the memo sign; those after the memo sign are
    // subtitles. The line above, "1080p", has no marker and adds nothing.
    QTest::newRow("audio then subtitles")
        << "1080p\n" + globe + " " + de + " " + gb + " " + memo + " " + fr
        << QStringList{"DE", "GB"} << QStringList{"FR"};
    QTest::newRow("subtitles only") << memo + de << QStringList{} << QStringList{"DE"};
    // The memo's list runs to the end of the line, past the globe, so DE counts both as subtitles
    // and as audio. In the first row, by contrast, the audio list stops at the memo.
    QTest::newRow("memo before globe")
        << memo + fr + " " + globe + de << QStringList{"DE"} << QStringList{"FR", "DE"};
    // A second globe line replaces the audio list instead of adding to it, so DE is gone. The
    // plain letters "GB" in between are no flag.
    QTest::newRow("a later line replaces")
        << globe + de + "\nsize 2 GB\n" + globe + fr << QStringList{"FR"} << QStringList{};
    QTest::newRow("flags without markers") << de + " " + gb << QStringList{} << QStringList{};
    // Three symbols in a row, D E F, are read two at a time: DE, then a lone F that is dropped.
    // Reading at every step would also find EF.
    QTest::newRow("pairs without overlap")
        << globe + de + flag("F") << QStringList{"DE"} << QStringList{};
}

void TestStremio::streamFlags()
{
    QFETCH(QString, description);
    QFETCH(QStringList, audio);
    QFETCH(QStringList, subs);
    // A new id for each row gives it an address of its own, so no row can be served another row's
    // streams.
    const QString id = "tt9:1:" + unique();
    server.route("/add/" + token + "/stream/series/" + id + ".json",
                 FakeServer::json(
                     {{"streams",
                       {{{"url", "http://cdn/v"}, {"description", description.toStdString()}}}}}));
    const QList<StreamItem> streams = wait(fetchStreams(server.url("/add/" + token), "series", id));
    // QCOMPARE leaves the test on a mismatch, which keeps the indexing below within the list.
    QCOMPARE(streams.size(), 1);
    QCOMPARE(streams[0].audioFlags, audio);
    QCOMPARE(streams[0].subFlags, subs);
}

void TestStremio::readsStreams()
{
    // Three of the eight-odd shapes below are playable: those with a non-empty string as url.
    // Entries without one, and the bare string, are skipped without spoiling their neighbours.
    const Json streams = Json::array({
        {{"infoHash", "abc"}, {"name", "torrent only"}},
        {{"url", ""}, {"name", "empty"}},
        {{"url", 7}, {"name", "not a string"}},
        {{"url", "http://cdn/1"},
         {"name", 4},
         {"title", "from title"},
         {"behaviorHints", {{"filename", "Film.mkv"}}}},
        "not an object",
        {{"url", "http://cdn/2"},
         {"title", "unused"},
         {"description", "described"},
         {"behaviorHints", "odd"}},
        {{"url", "http://cdn/3"}},
    });
    server.route("/add/" + token + "/stream/movie/tt5.json",
                 FakeServer::json({{"streams", streams}}));
    const QList<StreamItem> got = wait(fetchStreams(server.url("/add/" + token), "movie", "tt5"));
    QCOMPARE(got.size(), 3);
    QCOMPARE(got[0].url, QStringLiteral("http://cdn/1"));
    // A number given as the name is kept as its text rather than dropped.
    QCOMPARE(got[0].name, QStringLiteral("4"));
    // The title fills in when there is no description; the second playable entry has both, and
    // there the description wins.
    QCOMPARE(got[0].description, QStringLiteral("from title"));
    QCOMPARE(got[0].filename.value_or(QString()), QStringLiteral("Film.mkv"));
    QCOMPARE(got[1].description, QStringLiteral("described"));
    // The hints of this entry are a string instead of an object, which must read as no file name
    // and not as an error.
    QVERIFY(!got[1].filename);
    QCOMPARE(got[2].name, QString());
    QCOMPARE(got[2].description, QString());
    // An episode id reaches the add-on as the protocol writes it.
    server.route("/add/" + token + "/stream/series/tt5:2:3.json",
                 FakeServer::json({{"streams", streams}}));
    QCOMPARE(wait(fetchStreams(server.url("/add/" + token), "series", "tt5:2:3")).size(), 3);
}

void TestStremio::streamFailuresKeepTheBasePrivate()
{
    // The answer's body, "busy", must not reach the text either: that holds the status alone.
    server.route("/down/*", FakeServer::text("busy", 503));
    try {
        wait(fetchStreams(server.url("/down/" + token), "movie", "tt1"));
        QFAIL("expected HttpFail");
    } catch (const HttpFail& f) {
        QCOMPARE(f.text(), QStringLiteral("HTTP 503"));
        QVERIFY(!f.url.contains(token));
    }
}

void TestStremio::bestStream_data()
{
    QTest::addColumn<QList<StreamItem>>("streams");
    QTest::addColumn<QString>("best"); // url, empty for none
    // German is asked for, and CH and AT count for it as well as DE. The audio match in last place
    // beats the subtitle match in second place.
    QTest::newRow("audio beats subtitles beats order")
        << QList<StreamItem>{stream({}, {}, "plain"), stream({"FR"}, {"AT"}, "subs"),
                             stream({"CH"}, {}, "audio")}
        << "audio";
    // GB audio isn't a match for German, so the first item has no advantage beyond its position.
    QTest::newRow("subtitles beat order")
        << QList<StreamItem>{stream({"GB"}, {}, "plain"), stream({}, {"DE"}, "subs")} << "subs";
    QTest::newRow("first of equals")
        << QList<StreamItem>{stream({"DE"}, {}, "one"), stream({"DE"}, {}, "two")} << "one";
    // Without any match something is still chosen, namely the first item; only an empty list gives
    // none.
    QTest::newRow("no flags: the first")
        << QList<StreamItem>{stream({}, {}, "one"), stream({}, {}, "two")} << "one";
    QTest::newRow("empty") << QList<StreamItem>{} << QString();
}

void TestStremio::bestStream()
{
    QFETCH(QList<StreamItem>, streams);
    QFETCH(QString, best);
    // The leading colons are needed, because inside this class the plain name finds the test slot
    // and not the function under test.
    const auto chosen = ::bestStream(streams, langById("de"));
    QCOMPARE(chosen ? chosen->url : QString(), best);
}

void TestStremio::searchTitlePrefersExactName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("id");
    // "Dark" is third and so has the id tt3. "Dark Matter" and "Darkness" come earlier and also
    // begin with the title, but the exact name wins whatever its case.
    QTest::newRow("exact name, any case, later in the list") << "dark"
                                                             << "tt3";
    QTest::newRow("no exact name: the first") << "Dar"
                                              << "tt1";
}

void TestStremio::searchTitlePrefersExactName()
{
    QFETCH(QString, title);
    QFETCH(QString, id);
    server.route("/cinemeta/catalog/series/top/*",
                 FakeServer::json(metasOf({"Dark Matter", "Darkness", "Dark"})));
    const auto meta = wait(searchTitle(title, "series"));
    // Has to come before the accesses below, since a search may find nothing.
    QVERIFY(meta);
    QCOMPARE(meta->id, id);
    QCOMPARE(meta->type, QStringLiteral("series")); // the entries name no type
    QCOMPARE(server.requests.last().url.path(QUrl::FullyEncoded),
             "/cinemeta/catalog/series/top/search=" + title + ".json");
}

void TestStremio::searchAllTakesTwelveOfEach()
{
    Json series = Json::array();
    // Fifteen series are three more than the search takes, so the cut shows; the two films stay
    // below the limit.
    for (int i = 0; i < 15; ++i)
        series.push_back({{"id", "tts" + std::to_string(i)}, {"name", "S" + std::to_string(i)}});
    // The wildcard starts right after "La", so the routes match however the rest is encoded, and
    // the encoding is checked separately below.
    server.route("/cinemeta/catalog/series/top/search=La*", FakeServer::json({{"metas", series}}));
    server.route("/cinemeta/catalog/movie/top/search=La*", FakeServer::json(metasOf({"F1", "F2"})));
    const qsizetype before = server.requests.size();
    // The space, ampersand and slash all need escaping. A bare slash would split the search term
    // into two path segments.
    const QList<Meta> all = wait(searchAll("La casa & co/2"));
    QStringList paths;
    for (const auto& r : server.requests.mid(before))
        paths << r.url.path(QUrl::FullyEncoded);
    // The two halves may be asked for in either order, so the paths are sorted before they are
    // compared.
    paths.sort();
    QCOMPARE(paths,
             (QStringList{"/cinemeta/catalog/movie/top/search=La%20casa%20%26%20co%2F2.json",
                          "/cinemeta/catalog/series/top/search=La%20casa%20%26%20co%2F2.json"}));
    // Twelve series and two films. Series come first, so index 11 is the last series, S11, and
    // index 12 the first film.
    QCOMPARE(all.size(), 14);
    QCOMPARE(all[11].name, QStringLiteral("S11"));
    QCOMPARE(all[11].type, QStringLiteral("series"));
    QCOMPARE(all[12].name, QStringLiteral("F1"));
    QCOMPARE(all[12].type, QStringLiteral("movie"));
}

void TestStremio::searchAllSurvivesAFailedHalf()
{
    // One half fails with a status, and the other half's film must still come through.
    server.route("/cinemeta/catalog/series/top/search=half.json", FakeServer::text("down", 500));
    server.route("/cinemeta/catalog/movie/top/search=half.json",
                 FakeServer::json(metasOf({"Film"})));
    QCOMPARE(names(wait(searchAll("half"))), QStringList{"Film"});
    // Here both halves fail, in different ways: an answer that isn't JSON and a dropped
    // connection. The result is an empty list and no exception.
    server.route("/cinemeta/catalog/series/top/search=none.json", FakeServer::text("<html>"));
    FakeServer::Response cut = FakeServer::text("{}");
    cut.fault = FakeServer::Fault::Close;
    server.route("/cinemeta/catalog/movie/top/search=none.json", cut);
    QCOMPARE(wait(searchAll("none")).size(), 0);
}

void TestStremio::fetchMetaReadsEpisodes()
{
    // The videos are out of order, one is in season 0, and one gives its episode as "number"
    // instead of "episode".
    const Json meta = {{"meta",
                        {{"id", "tt7"},
                         {"name", "Serie"},
                         {"videos",
                          {{{"id", "tt7:2:1"}, {"season", 2}, {"episode", 1}},
                           {{"id", "tt7:0:1"}, {"season", 0}, {"episode", 1}},
                           {{"id", "tt7:1:2"}, {"season", 1}, {"number", 2}}}}}}};
    server.route("/cinemeta/meta/series/tt7.json", FakeServer::json(meta));
    const Meta m = wait(fetchMeta("series", "tt7"));
    // The answer names no type, so it is taken from the call.
    QCOMPARE(m.type, QStringLiteral("series"));
    // Season 0 is left out and the rest is sorted by season, so tt7:1:2 comes before tt7:2:1
    // although it was listed last.
    QCOMPARE(m.videos.size(), 2);
    QCOMPARE(m.videos[0].id, QStringLiteral("tt7:1:2"));
    QCOMPARE(m.videos[1].id, QStringLiteral("tt7:2:1"));
}

void TestStremio::badAnswers_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("found"); // entries read, or -1 for a FormatError
    const QByteArray notJson = "<html>Service unavailable</html>";
    // Valid brackets, but nested 100000 deep: a reader that recurses per level could run out of
    // stack. It has to be refused like other malformed answers.
    const QByteArray tooDeep = QByteArray(100000, '[') + QByteArray(100000, ']');
    for (const char* op : {"search", "searchAll", "streams", "subtitles"}) {
        // Comparing through QLatin1String compares the characters; two plain char pointers would
        // be compared by address.
        const QByteArray key = op == QLatin1String("streams")     ? "streams"
                               : op == QLatin1String("subtitles") ? "subtitles"
                                                                  : "metas";
        // searchAll treats a half that fails as empty, so it finds 0 where the other calls throw a
        // FormatError.
        const bool all = op == QLatin1String("searchAll");
        QTest::addRow("%s: not JSON", op) << op << notJson << (all ? 0 : -1);
        QTest::addRow("%s: a list, not an object", op) << op << QByteArray("[]") << (all ? 0 : -1);
        // A missing or null list means nothing was found. A list of the wrong type, two rows down,
        // is an error.
        QTest::addRow("%s: no list", op) << op << QByteArray(R"({"other":[]})") << 0;
        QTest::addRow("%s: null list", op) << op << QByteArray("{\"" + key + "\":null}") << 0;
        QTest::addRow("%s: list of the wrong type", op)
            << op << QByteArray("{\"" + key + "\":\"x\"}") << (all ? 0 : -1);
        // The number, the string and the null are skipped. The one object has a url, a name and a
        // language, so it is a usable entry whichever call reads it.
        QTest::addRow("%s: odd entries", op)
            << op
            << QByteArray("{\"" + key +
                          R"(":[1,"x",null,{"url":"http://f","name":"N","lang":"eng"}]})")
            << 1;
        QTest::addRow("%s: nested too deep", op)
            << op << QByteArray("{\"" + key + "\":[{\"name\":" + tooDeep + "}]}") << (all ? 0 : -1);
    }
    QTest::newRow("meta: not JSON") << "meta" << notJson << -1;
    QTest::newRow("meta: no title") << "meta" << QByteArray(R"({"metas":[]})") << -1;
    QTest::newRow("meta: title not an object") << "meta" << QByteArray(R"({"meta":"tt1"})") << -1;
    // An object with odd fields is still a title: the wrong types inside it are passed over
    // without an error.
    QTest::newRow("meta: odd fields")
        << "meta" << QByteArray(R"({"meta":{"name":5,"genres":"x","videos":[3]}})") << 1;
    QTest::newRow("meta: nested too deep")
        << "meta" << QByteArray("{\"meta\":{\"name\":" + tooDeep + "}}") << -1;
}

void TestStremio::badAnswers()
{
    QFETCH(QString, op);
    QFETCH(QByteArray, body);
    QFETCH(int, found);
    const QString id = "tt" + unique(); // a fresh address for every row
    const FakeServer::Response answer = FakeServer::text(body);
    server.route("/cinemeta/*", answer);
    server.route("/os/*", answer);
    server.route("/bad/*", answer);
    try {
        int got = 0;
        if (op == "search") got = wait(searchTitle(id, "movie")) ? 1 : 0;
        // Both halves get the same body, so one usable entry is found twice and the total is
        // halved to match the column.
        if (op == "searchAll") got = wait(searchAll(id)).size() / 2;
        if (op == "streams") got = wait(fetchStreams(server.url("/bad"), "movie", id)).size();
        if (op == "subtitles") got = wait(fetchSubtitleFiles("movie", id)).size();
        // Success is judged by the type, which none of these bodies gives and which therefore
        // comes from the call.
        if (op == "meta") got = wait(fetchMeta("movie", id)).type == "movie" ? 1 : 0;
        QCOMPARE(got, found);
    } catch (const FormatError&) {
        // A FormatError passes just where the row says -1. A row that says -1 but gets an answer
        // fails above, since a count is never negative.
        QCOMPARE(-1, found);
    }
}

void TestStremio::subtitleCallsLeave400msApart()
{
    const Json files = {{"subtitles",
                         {{{"id", "1"}, {"url", "http://subs/1.srt"}, {"lang", "ger"}},
                          {{"id", "2"}, {"url", "http://subs/2.srt"}, {"lang", "pob"}}}}};
    server.route("/os/subtitles/*", FakeServer::json(files));
    wait(fetchSubtitleFiles("series", "tt8:1:1")); // the answer is now in memory
    // Taken after the first call, so its request isn't part of the pacing measured below.
    const qsizetype before = server.requests.size();
    // Started together: a second copy of the first, which memory answers, still takes a slot.
    auto a = fetchSubtitleFiles("series", "tt8:1:2");
    auto b = fetchSubtitleFiles("series", "tt8:1:3");
    auto again = fetchSubtitleFiles("series", "tt8:1:1");
    auto c = fetchSubtitleFiles("series", "tt8:1:4");
    // The waits follow the starts; the calls are already under way, so waiting for one doesn't put
    // off the start of the next.
    const QList<SubFile> got = wait(std::move(a));
    wait(std::move(b));
    QCOMPARE(wait(std::move(again)).size(), 2);
    wait(std::move(c));
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[1].url, QStringLiteral("http://subs/2.srt"));
    QCOMPARE(got[1].lang, QStringLiteral("pob"));

    const QList<FakeServer::Request> seen = server.requests.mid(before);
    // Four calls but three requests: the repeated one was answered from memory.
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].path(), QStringLiteral("/os/subtitles/series/tt8:1:2.json"));
    QCOMPARE(seen[1].path(), QStringLiteral("/os/subtitles/series/tt8:1:3.json"));
    QCOMPARE(seen[2].path(), QStringLiteral("/os/subtitles/series/tt8:1:4.json"));
    // Departures are paced; the server sees arrivals, which a busy loop can delay, so the bounds
    // leave room below the 400 ms slots.
    QVERIFY2(seen[1].atMs - seen[0].atMs >= 350,
             qPrintable(QString::number(seen[1].atMs - seen[0].atMs)));
    // The slots are 0, 400, 800 and 1200 ms, and the one at 800 goes to the repeated call, which
    // sends nothing. The last two requests are therefore 800 ms apart, with 50 ms of leeway.
    QVERIFY2(seen[2].atMs - seen[1].atMs >= 750,
             qPrintable(QString::number(seen[2].atMs - seen[1].atMs)));
}

// Gives the test a main with a core application and its event loop but no GUI, so it runs without
// a display.
QTEST_GUILESS_MAIN(TestStremio)
#include "test_stremio.moc"
