// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/net.h"
#include "services/net_reply.h"
#include "services/torbox.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

// Runs the TorBox client against a local fake HTTP server and checks both the requests it sends
// and the values or exceptions it makes of the replies. init() gives every test and data row a new
// server and publishes its address through an environment variable, while the one box lives
// through the whole run. A typical test routes a canned reply, waits for the client's task, then
// inspects the last request the server recorded. The functions ending in _data supply rows to the
// test of the same name, which reads them with QFETCH.
Q_DECLARE_METATYPE(FakeServer::Response)

namespace {

// Characters that must be escaped in a query, and a "%1" that must survive formatting.
const QString apiKey = QStringLiteral("tb-s3cret/k%1+ey");

// The fields of a multipart/form-data body, read with the boundary its request announced.
QHash<QByteArray, QByteArray> formFields(const FakeServer::Request& r)
{
    // The boundary is taken from the header and not guessed from the body, so a request that
    // announces none yields an empty hash and fails the field count.
    const QByteArray type = r.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0) return {};
    // 9 is the length of "boundary=". Everything after it is taken, so the boundary has to be the
    // last parameter of the header.
    QByteArray boundary = type.mid(at + 9);
    // The boundary may be sent in quotes, which are not part of it: a quoted "ab" has size 4, and
    // mid(1, 2) leaves ab.
    if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
    // In the body each boundary is preceded by two more dashes than the header shows.
    const QByteArray delimiter = "--" + boundary;
    QHash<QByteArray, QByteArray> fields;
    // Each round cuts out the text between two neighbouring delimiters. The closing delimiter has
    // no successor, so the break ends the loop there.
    for (qsizetype from = r.body.indexOf(delimiter); from >= 0;) {
        const qsizetype next = r.body.indexOf(delimiter, from + delimiter.size());
        if (next < 0) break;
        const QByteArray part = r.body.mid(from + delimiter.size(), next - from - delimiter.size());
        // Advance before the checks below, since their continue would otherwise examine the same
        // part forever.
        from = next;
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        const qsizetype name = part.indexOf("name=\"");
        // A name found beyond the blank line belongs to the value and not to the part's headers,
        // so such a part is skipped.
        if (headEnd < 0 || name < 0 || name > headEnd) continue;
        // 6 is the length of name=" up to and including the quote. With name at 40 and the closing
        // quote at 50, the key has 50 - 40 - 6 = 4 characters, as in "link".
        const QByteArray key = part.mid(name + 6, part.indexOf('"', name + 6) - name - 6);
        QByteArray value = part.mid(headEnd + 4);
        // The line break before a delimiter belongs to the delimiter. Just one is removed, so a
        // value that itself ends in a line break keeps it.
        if (value.endsWith("\r\n")) value.chop(2);
        fields.insert(key, value);
    }
    return fields;
}

// Gives the text of the TorBoxError a task ends in. Other exception types pass through, so a
// transport error can't be mistaken for an answer from the service. The task is moved from, even
// when the caller passes a named one.
QString failureOf(auto&& task)
{
    try {
        wait(std::move(task));
    } catch (const TorBoxError& e) {
        return e.text();
    }
    // A task that succeeds yields this marker, which differs from every expected message, so the
    // comparison fails and shows why.
    return QStringLiteral("(no TorBoxError)");
}

// An HTML answer with a chosen status, for replies the client can't read as JSON and for plain
// HTTP failures.
FakeServer::Response page(const QByteArray& body, int status)
{
    return {status, body, {{"Content-Type", "text/html"}}};
}

} // namespace

class TestTorBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so routes and recorded
    // requests don't carry over. The new server is built before the assignment destroys the old
    // one.
    void init()
    {
        server = std::make_unique<FakeServer>();
        // box was constructed before the first init(), so these tests rely on the client reading
        // this variable later than its constructor.
        qputenv("MIRSA_TORBOX_BASE", server->base().toUtf8());
    }
    void addNzbLinkPostsAMultipartForm();
    void downloadIds_data();
    void downloadIds();
    void unwrapFailures_data();
    void unwrapFailures();
    void getFollowsOneUsenetDownload_data();
    void getFollowsOneUsenetDownload();
    void listReadsItems();
    void listOfTorrents();
    void linkCarriesTheKeyInTheQueryOnly_data();
    void linkCarriesTheKeyInTheQueryOnly();
    void linkNeedsText();
    void downloadGivesBytesOrFails();
    void fileListedTooLargeIsNotFetched();
    void transportFailuresKeepTheKeyOut();
    void oversizedRepliesFail_data();
    void oversizedRepliesFail();
    void keyStaysWithTorBox();
    void repliesAreWaitedForWithATimeLimit();
    void fileKinds_data();
    void fileKinds();

private:
    // Members are built in declaration order, so home exists before box and is destroyed after it.
    TestHome home;
    std::unique_ptr<FakeServer> server;
    TorBox box{apiKey};
};

// Checks the whole request for adding a link: method, path, headers and form. The key travels in
// the authorization header here, unlike in link().
void TestTorBox::addNzbLinkPostsAMultipartForm()
{
    const QString path = "/v1/api/usenet/createusenetdownload";
    server->route(path,
                  FakeServer::json({{"success", true}, {"data", {{"usenetdownload_id", 42}}}}));
    // The link has its own "?", "&" and "=", which must arrive as part of one field and not split
    // it.
    const QString link = "https://idx.example/get?id=9&apikey=abc";
    QCOMPARE(wait(box.addNzbLink(link, QStringLiteral("Der Zauberberg – Hörbuch"))), 42);

    const FakeServer::Request& r = server->requests.last();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path(), path);
    QCOMPARE(r.header("authorization"), "Bearer " + apiKey.toUtf8());
    QCOMPARE(r.header("user-agent"), QByteArray(net::userAgent));
    const auto fields = formFields(r);
    // Exactly two fields, so nothing else slips into the form unnoticed.
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.value("link"), link.toUtf8());
    // The dash and the umlaut are outside ASCII, so this fails if the name is sent in anything but
    // UTF-8.
    QCOMPARE(fields.value("name"), QStringLiteral("Der Zauberberg – Hörbuch").toUtf8());
}

// In rows that expect a failure the id is just a filler; downloadIds() doesn't compare it.
void TestTorBox::downloadIds_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("failure");
    // Both ids are present and 7 is expected, so usenetdownload_id wins over id.
    QTest::newRow("usenetdownload_id")
        << QByteArray(R"({"success":true,"data":{"usenetdownload_id":7,"id":1}})") << qint64(7)
        << "";
    QTest::newRow("id") << QByteArray(R"({"success":true,"data":{"id":8}})") << qint64(8) << "";
    // This reply has no "success" at all: leaving it out is not a failure, and 9.0 is accepted as
    // the whole number 9.
    QTest::newRow("a real number") << QByteArray(R"({"data":{"id":9.0}})") << qint64(9) << "";
    QTest::newRow("no id") << QByteArray(R"({"success":true,"data":{"hash":"x"}})") << qint64(0)
                           << "TorBox didn’t return a download id";
    QTest::newRow("data not an object") << QByteArray(R"({"success":true,"data":[5]})") << qint64(0)
                                        << "TorBox didn’t return a download id";
    QTest::newRow("no data") << QByteArray(R"({"success":true})") << qint64(0)
                             << "TorBox didn’t return a download id";
}

void TestTorBox::downloadIds()
{
    QFETCH(QByteArray, reply);
    QFETCH(qint64, id);
    QFETCH(QString, failure);
    server->route("/v1/api/usenet/createusenetdownload", FakeServer::text(reply));
    // An empty failure marks a row that must return an id. The call is made in one branch only, so
    // each row sends one request.
    if (failure.isEmpty())
        QCOMPARE(wait(box.addNzbLink("https://idx.example/n", "n")), id);
    else
        QCOMPARE(failureOf(box.addNzbLink("https://idx.example/n", "n")), failure);
}

// The message is chosen in steps: a reply that isn't JSON is reported by its HTTP status,
// otherwise detail is used, then error, then a fixed text.
void TestTorBox::unwrapFailures_data()
{
    QTest::addColumn<FakeServer::Response>("response");
    QTest::addColumn<QString>("failure");
    QTest::newRow("HTML error page")
        << page("<html><body><h1>502 Bad Gateway</h1></body></html>", 502)
        << "TorBox replied with HTTP 502";
    QTest::newRow("empty body") << page("", 503) << "TorBox replied with HTTP 503";
    QTest::newRow("not JSON with 200")
        << page("<html>maintenance</html>", 200) << "TorBox replied with HTTP 200";
    // The success field decides, not the status: this reply is HTTP 200 and still fails. With both
    // texts present, detail is preferred to error.
    QTest::newRow("detail even with 200")
        << FakeServer::json({{"success", false}, {"detail", "Invalid API key."}, {"error", "AUTH"}})
        << "Invalid API key.";
    // A null detail counts as missing, so the error code is shown instead.
    QTest::newRow("error without detail")
        << FakeServer::json({{"success", false}, {"detail", nullptr}, {"error", "BAD_TOKEN"}}, 403)
        << "BAD_TOKEN";
    QTest::newRow("neither") << FakeServer::json({{"success", false}}, 500) << "TorBox error";
    // A number is turned into text and not dropped in favour of the general message.
    QTest::newRow("a detail that is not text")
        << FakeServer::json({{"success", false}, {"detail", 429}}) << "429";
}

void TestTorBox::unwrapFailures()
{
    QFETCH(FakeServer::Response, response);
    QFETCH(QString, failure);
    // The wildcard covers the usenet and torrent paths alike, so one route serves the four
    // different calls below and shows that they report failures in the same way.
    server->route("/v1/api/*", response);
    QCOMPARE(failureOf(box.get(1)), failure);
    QCOMPARE(failureOf(box.list(false)), failure);
    QCOMPARE(failureOf(box.addNzbLink("https://idx.example/n", "n")), failure);
    QCOMPARE(failureOf(box.link(TbItem{}, TbFile{})), failure);
}

// Rows hold raw JSON for the data field. The service may answer with one object or a list;
// anything without an item gives no value, which is not an error.
void TestTorBox::getFollowsOneUsenetDownload_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("found");
    QTest::newRow("object") << QByteArray(R"({"id":5,"name":"Zauberberg"})") << true;
    QTest::newRow("list: its first")
        << QByteArray(R"([{"id":5,"name":"Zauberberg"},{"id":6}])") << true;
    QTest::newRow("empty list") << QByteArray("[]") << false;
    QTest::newRow("null") << QByteArray("null") << false;
    QTest::newRow("text") << QByteArray(R"("pending")") << false;
}

void TestTorBox::getFollowsOneUsenetDownload()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, found);
    // The row is spliced in as it stands: null becomes {"success":true,"data":null}.
    server->route("/v1/api/usenet/mylist",
                  FakeServer::text(R"({"success":true,"data":)" + data + "}"));
    const auto item = wait(box.get(5));
    QCOMPARE(item.has_value(), found);
    if (found) {
        QCOMPARE(item->id, 5);
        QCOMPARE(item->name, QStringLiteral("Zauberberg"));
        QVERIFY(item->usenet);
    }
    // The request is checked for rows without an item too, since the query doesn't depend on the
    // answer.
    const FakeServer::Request& r = server->requests.last();
    QCOMPARE(QUrlQuery(r.url).queryItemValue("id"), QStringLiteral("5"));
    QCOMPARE(QUrlQuery(r.url).queryItemValue("bypass_cache"), QStringLiteral("true"));
    QCOMPARE(r.header("authorization"), "Bearer " + apiKey.toUtf8());
}

// Feeds one full entry, one sparse entry and one that is no object, to pin down which fields are
// optional and what stands in for them.
void TestTorBox::listReadsItems()
{
    server->route("/v1/api/usenet/mylist", FakeServer::text(R"({"success": true, "data": [
        {"id": 11.0, "name": "Buddenbrooks", "download_state": "completed", "progress": 1,
         "download_finished": false, "download_present": true,
         "files": [{"id": 0, "short_name": "Buddenbrooks.epub", "name": "x/Buddenbrooks.epub",
                    "size": 2048},
                   {"id": 1, "name": "cover.jpg"}, {"id": 2}]},
        {"id": 12, "progress": 0.25, "download_finished": "yes"},
        "not an item"]})"));
    const QList<TbItem> items = wait(box.list(true));
    // The whole query is compared, so a list request must not carry an id as get() does.
    QCOMPARE(server->requests.last().url.query(), QStringLiteral("bypass_cache=true"));
    // Three entries went in; the bare text is skipped without failing the others.
    QCOMPARE(items.size(), 2);
    const TbItem& a = items[0];
    QCOMPARE(a.id, 11);
    QVERIFY(a.usenet);
    QCOMPARE(a.name, QStringLiteral("Buddenbrooks"));
    QCOMPARE(a.downloadState, QStringLiteral("completed"));
    QCOMPARE(a.progress, 1.0);
    // download_finished is false in this entry, yet the item counts as finished, so that field
    // alone doesn't decide.
    QVERIFY(a.finished);
    QCOMPARE(a.files.size(), 3);
    // short_name is preferred to the longer name. The second file has only name, which is then
    // used, and the third has neither and stays empty.
    QCOMPARE(a.files[0].name, QStringLiteral("Buddenbrooks.epub"));
    QCOMPARE(a.files[0].size, 2048);
    QCOMPARE(a.files[1].name, QStringLiteral("cover.jpg"));
    QCOMPARE(a.files[2].name, QString());
    QVERIFY(a.hasBooks());
    const TbItem& b = items[1];
    QCOMPARE(b.name, QString());
    QCOMPARE(b.progress, 0.25);
    // "yes" is text and not a boolean, so it doesn't mark the item as finished.
    QVERIFY(!b.finished);
    QVERIFY(b.files.isEmpty());
    QVERIFY(!b.hasBooks());
}

void TestTorBox::listOfTorrents()
{
    // Here data is a single object, which list() turns into a list of one.
    server->route("/v1/api/torrents/mylist",
                  FakeServer::json({{"success", true}, {"data", {{"id", 3}, {"name", "one"}}}}));
    const QList<TbItem> items = wait(box.list(false));
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0].id, 3);
    QVERIFY(!items[0].usenet);
    // Routing the same path again replaces the earlier answer. A number as data gives an empty
    // list, not an exception.
    server->route("/v1/api/torrents/mylist", FakeServer::json({{"success", true}, {"data", 5}}));
    QVERIFY(wait(box.list(false)).isEmpty());
}

void TestTorBox::linkCarriesTheKeyInTheQueryOnly_data()
{
    QTest::addColumn<bool>("usenet");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("idKey");
    QTest::newRow("usenet") << true << "/v1/api/usenet/requestdl"
                            << "usenet_id";
    QTest::newRow("torrent") << false << "/v1/api/torrents/requestdl"
                             << "torrent_id";
}

// The service expects the key as a query parameter for this call, so the test checks that it
// arrives there unharmed and isn't sent a second time in a header.
void TestTorBox::linkCarriesTheKeyInTheQueryOnly()
{
    QFETCH(bool, usenet);
    QFETCH(QString, path);
    QFETCH(QString, idKey);
    // The returned address has a query of its own and must come back unchanged.
    const QString url = server->url("/dl/book.epub?sig=1");
    server->route(path, FakeServer::json({{"success", true}, {"data", url.toStdString()}}));
    TbItem item;
    item.id = 77;
    item.usenet = usenet;
    TbFile file;
    file.id = 3;
    QCOMPARE(wait(box.link(item, file)), url);
    const FakeServer::Request& r = server->requests.last();
    const QUrlQuery q(r.url);
    // Decoding must give back the exact key. Its "%1" would be damaged if it were treated as a
    // placeholder or left unescaped.
    QCOMPARE(q.queryItemValue("token", QUrl::FullyDecoded), apiKey);
    QCOMPARE(q.queryItemValue(idKey), QStringLiteral("77"));
    QCOMPARE(q.queryItemValue("file_id"), QStringLiteral("3"));
    QVERIFY(!r.headers.contains("authorization"));
    QCOMPARE(r.header("user-agent"), QByteArray(net::userAgent));
}

// A reply can claim success and still lack a usable link. Each form of that must throw instead of
// handing an unusable address to download().
void TestTorBox::linkNeedsText()
{
    for (const char* reply : {R"({"success":true,"data":""})", R"({"success":true,"data":{"u":1}})",
                              R"({"success":true})"}) {
        server->route("/v1/api/usenet/requestdl", FakeServer::text(reply));
        TbItem item;
        item.usenet = true;
        QCOMPARE(failureOf(box.link(item, TbFile{})),
                 QStringLiteral("TorBox didn’t return a link"));
    }
}

void TestTorBox::downloadGivesBytesOrFails()
{
    // The length is spelled out because the data holds a zero byte; measured as a C string it
    // would end after four bytes.
    QByteArray bytes("PK\x03\x04\x00\xff binary", 14);
    server->route("/files/book.epub", FakeServer::Response{200, bytes, {}});
    server->route("/files/moved.epub", FakeServer::redirect(server->url("/files/book.epub")));
    QCOMPARE(wait(box.download(server->url("/files/book.epub"))), bytes);
    QCOMPARE(wait(box.download(server->url("/files/moved.epub"))), bytes);
    // The last request is the one made after the redirect, so this also covers the hop to the
    // final address.
    QVERIFY(!server->requests.last().headers.contains("authorization"));
    server->route("/files/gone.epub", page("<html>gone</html>", 410));
    // Files don't use the service's JSON replies, so a failed one is reported by status and its
    // HTML body is ignored.
    QCOMPARE(failureOf(box.download(server->url("/files/gone.epub"))),
             QStringLiteral("Download failed (HTTP 410)"));
}

// The second argument of download() is the size from the listing. Above the cap, it must stop the
// download before any request goes out.
void TestTorBox::fileListedTooLargeIsNotFetched()
{
    // The real body is only 10 bytes, so a refusal can come from nothing but the listed size.
    QByteArray bytes("PK\x03\x04 small", 10);
    server->route("/files/listed.epub", FakeServer::Response{200, bytes, {}});
    const int before = server->count("/files/listed.epub");
    // 256 shifted left by 20 is 268435456 bytes, or 256 MiB. This exact size is still allowed and
    // one byte more is not.
    const qint64 cap = qint64(256) << 20;
    QCOMPARE(failureOf(box.download(server->url("/files/listed.epub"), cap + 1)),
             QStringLiteral("This file is too large to open (over 256 MiB)"));
    QCOMPARE(server->count("/files/listed.epub"), before);
    // Up to the cap, what the listing says is no reason to refuse.
    QCOMPARE(wait(box.download(server->url("/files/listed.epub"), cap)), bytes);
    QCOMPARE(server->count("/files/listed.epub"), before + 1);
}

// link() puts the key into the address, and a network error text may quote that address. Such text
// can end up in front of a user, so it must not contain the key.
void TestTorBox::transportFailuresKeepTheKeyOut()
{
    FakeServer::Response closed;
    closed.fault = FakeServer::Fault::Close;
    server->route("/v1/api/*", closed);
    TbItem item;
    try {
        wait(box.link(item, TbFile{}));
        // Without this, a link() that returned normally would skip both checks and the test would
        // pass.
        QFAIL("no failure");
    } catch (const ConnectionFail& f) {
        QVERIFY2(!f.text().contains(apiKey), qPrintable(f.text()));
        // In an address the key appears percent-encoded, so looking for the plain form alone would
        // miss it.
        QVERIFY2(!f.text().contains(QUrl::toPercentEncoding(apiKey)), qPrintable(f.text()));
    }
    QVERIFY_THROWS_EXCEPTION(ConnectionFail, wait(box.list(true)));
}

// Service replies are capped at 8 MiB and files at 256 MiB. An endless reply shows that reading
// stops at the cap; one byte over, 8388609 for the list, pins the exact limit.
void TestTorBox::oversizedRepliesFail_data()
{
    QTest::addColumn<bool>("file"); // a book file, else the list
    QTest::addColumn<FakeServer::Response>("response");
    QTest::addColumn<QString>("failure");
    const QString over8 = "The answer is too large (over 8 MiB)";
    const QString over256 = "The answer is too large (over 256 MiB)";
    QTest::newRow("endless list") << false << FakeServer::endless() << over8;
    QTest::newRow("list a byte over 8 MiB")
        << false << FakeServer::oversized((8 << 20) + 1) << over8;
    QTest::newRow("endless file") << true << FakeServer::endless() << over256;
    QTest::newRow("file a byte over 256 MiB")
        << true << FakeServer::oversized((qint64(256) << 20) + 1) << over256;
}

void TestTorBox::oversizedRepliesFail()
{
    QFETCH(bool, file);
    QFETCH(FakeServer::Response, response);
    QFETCH(QString, failure);
    if (file) {
        server->route("/files/huge.epub", response);
        // No listed size is passed, so the limit has to be enforced on the reply itself.
        QCOMPARE(failureText(box.download(server->url("/files/huge.epub"))), failure);
    } else {
        server->route("/v1/api/usenet/mylist", response);
        QCOMPARE(failureText(box.list(true)), failure);
    }
}

void TestTorBox::keyStaysWithTorBox()
{
    // TorBox's API answering with a redirect to some other host.
    FakeServer elsewhere;
    elsewhere.route("/*", FakeServer::text(R"({"success": true, "data": []})"));
    server->route("/v1/api/usenet/mylist", FakeServer::redirect(elsewhere.url("/list")));
    QVERIFY(wait(box.list(true)).isEmpty());
    QCOMPARE(elsewhere.requests.size(), 1);
    // The redirect is followed, but the authorization header must be left behind when the host
    // changes.
    QVERIFY(!elsewhere.requests[0].headers.contains("authorization"));
    // A form is not sent on to it at all.
    server->route("/v1/api/usenet/createusenetdownload",
                  FakeServer::redirect(elsewhere.url("/create"), 307));
    QVERIFY_THROWS_EXCEPTION(ConnectionFail, wait(box.addNzbLink("https://idx.example/n", "n")));
    // Still the one request from the list above, so the form never arrived.
    QCOMPARE(elsewhere.requests.size(), 1);
    for (const FakeServer::Request& r : elsewhere.requests)
        QVERIFY(!r.url.toString().contains(QUrl::toPercentEncoding(apiKey)));
}

// Calls net::send directly, without the TorBox client, because a time limit can be set on the call
// there.
void TestTorBox::repliesAreWaitedForWithATimeLimit()
{
    using namespace std::chrono_literals;
    const auto ask = [&](const QString& path) {
        net::Call call{.request = QNetworkRequest(QUrl(server->url(path))), .timeout = 1500ms};
        return net::send(std::move(call));
    };
    server->route("/status", page("<p>busy</p>", 503));
    const net::Answer answer = wait(ask("/status"));
    // At this level an HTTP error is an ordinary answer with status and body; turning it into an
    // exception is left to the caller.
    QCOMPARE(answer.status, 503);
    QCOMPARE(answer.body, QByteArray("<p>busy</p>"));
    FakeServer::Response slow = page("late", 200);
    // Twice the 1500 ms limit, so the timeout comes well before the reply even on a slow machine.
    slow.delayMs = 3000;
    server->route("/slow", slow);
    QVERIFY_THROWS_EXCEPTION(TimeoutFail, wait(ask("/slow")));
}

// kind names the one predicate that must be true, and "none" means that all three are false. The
// extension is what follows the last dot, in lower case: "hoerbuch.teil1.m4b" gives "m4b".
void TestTorBox::fileKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("kind");
    QTest::newRow("epub, upper case") << "Mann.Zauberberg.EPUB"
                                      << "epub"
                                      << "ebook";
    QTest::newRow("txt") << "notes.txt"
                         << "txt"
                         << "ebook";
    QTest::newRow("m4b") << "hoerbuch.teil1.m4b"
                         << "m4b"
                         << "audio";
    QTest::newRow("opus") << "a.opus"
                          << "opus"
                          << "audio";
    QTest::newRow("pdf") << "scan.pdf"
                         << "pdf"
                         << "other";
    QTest::newRow("cbz") << "comic.cbz"
                         << "cbz"
                         << "other";
    QTest::newRow("no dot") << "README"
                            << ""
                            << "none";
    QTest::newRow("trailing dot") << "file."
                                  << ""
                                  << "none";
    QTest::newRow("a picture") << "cover.jpg"
                               << "jpg"
                               << "none";
}

void TestTorBox::fileKinds()
{
    QFETCH(QString, name);
    QFETCH(QString, ext);
    QFETCH(QString, kind);
    TbFile f;
    f.name = name;
    QCOMPARE(f.ext(), ext);
    // Each predicate is compared in every row, so a file that fell into two kinds would fail.
    QCOMPARE(f.isEbook(), kind == "ebook");
    QCOMPARE(f.isAudio(), kind == "audio");
    QCOMPARE(f.isOtherBook(), kind == "other");
    TbItem item;
    // The picture comes first, so hasBooks() has to look past a file that is no book.
    item.files = {TbFile{1, "cover.jpg", 1}, f};
    QCOMPARE(item.hasBooks(), kind != "none");
}

// Runs with a core application, which gives the network code its event loop without needing a
// display. The include below is needed because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestTorBox)
#include "test_torbox.moc"
