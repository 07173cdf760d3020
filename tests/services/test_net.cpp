// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/net.h"
#include "services/net_reply.h"
#include "support/fake_server.h"
#include "support/wait.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

class TestNet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void memoAnswersRepeatsWithinLifetime();
    void failedFetchKeepsOlderMemo();
    void sendsUserAgentAndCallerHeaders();
    void statusBoundary_data();
    void statusBoundary();
    void invalidUtf8IsReplaced();
    void timeoutFails();
    void brokenConnections_data();
    void brokenConnections();
    void jsonOrFormatError();
    void bodiesAreCutAtTheirLimit_data();
    void bodiesAreCutAtTheirLimit();
    void memoDropsExpiredEntries();
    void onlyWebAddresses_data();
    void onlyWebAddresses();
    void redirectsKeepKeysWithTheirOrigin_data();
    void redirectsKeepKeysWithTheirOrigin();
    void redirectedRequestsWithABody();
    void endlessRedirectsFail();
    void droppedGetIsSentOnceMore_data();
    void droppedGetIsSentOnceMore();
    void droppedConnectionFailsOnlyItsOwnGet();
    void finalUrlStopsAtSuccess();
    void finalUrlFollowsSixHops();
    void finalUrlFailsWithCallersUrl();
    void stripHtml_data();
    void stripHtml();
    void redactUrl_data();
    void redactUrl();

private:
    FakeServer server;
    FakeServer other; // another origin: the same host on another port
};

void TestNet::memoAnswersRepeatsWithinLifetime()
{
    server.route("/memo", FakeServer::text("hello"));
    const QString url = server.url("/memo");
    QCOMPARE(wait(net::getText(url, net::cap::api)), QStringLiteral("hello"));
    QCOMPARE(wait(net::getText(url, net::cap::api)), QStringLiteral("hello"));
    QCOMPARE(server.count("/memo"), 1);
    wait(net::getText(url, net::cap::api, {}, 25s, 0s));
    wait(net::getText(url, net::cap::api, {}, 25s, 0s));
    QCOMPARE(server.count("/memo"), 3);
}

void TestNet::failedFetchKeepsOlderMemo()
{
    server.route("/flaky", FakeServer::text("first"));
    const QString url = server.url("/flaky");
    wait(net::getText(url, net::cap::api));
    server.route("/flaky", FakeServer::text("down", 503));
    QVERIFY_THROWS_EXCEPTION(HttpFail, wait(net::getText(url, net::cap::api, {}, 25s, 0s)));
    QCOMPARE(wait(net::getText(url, net::cap::api)), QStringLiteral("first"));
    QCOMPARE(server.count("/flaky"), 2);
}

void TestNet::sendsUserAgentAndCallerHeaders()
{
    server.route("/ua", FakeServer::text("ok"));
    wait(net::getText(server.url("/ua"), net::cap::api, {{"X-Api-Key", "k1"}}, 25s, 0s));
    QCOMPARE(server.requests.last().header("user-agent"), QByteArray(net::userAgent));
    QCOMPARE(server.requests.last().header("x-api-key"), QByteArray("k1"));
    wait(net::getText(server.url("/ua"), net::cap::api, {{"User-Agent", "other"}}, 25s, 0s));
    QCOMPARE(server.requests.last().header("user-agent"), QByteArray("other"));
}

void TestNet::statusBoundary_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("failure");
    QTest::newRow("399 is a success") << 399 << QString();
    QTest::newRow("400") << 400 << "HTTP 400";
    QTest::newRow("404") << 404 << "HTTP 404";
    QTest::newRow("429") << 429 << "HTTP 429";
    QTest::newRow("500") << 500 << "HTTP 500";
}

void TestNet::statusBoundary()
{
    QFETCH(int, status);
    QFETCH(QString, failure);
    const QString path = QStringLiteral("/status/%1").arg(status);
    server.route(path, FakeServer::text("body", status));
    try {
        const QString body = wait(net::getText(server.url(path), net::cap::api));
        QVERIFY2(failure.isEmpty(), "expected a failure");
        QCOMPARE(body, QStringLiteral("body"));
    } catch (const HttpFail& f) {
        QCOMPARE(f.text(), failure);
        QCOMPARE(f.status, status);
        QCOMPARE(f.url, server.url(path));
    }
}

void TestNet::invalidUtf8IsReplaced()
{
    server.route("/bytes", FakeServer::text("caf\xc3\xa9 \xff\xfe ok"));
    const QString text = wait(net::getText(server.url("/bytes"), net::cap::api));
    QVERIFY(text.startsWith(QString::fromUtf8("café ")));
    QVERIFY(text.contains(QChar::ReplacementCharacter));
    QVERIFY(text.endsWith(QStringLiteral(" ok")));
}

void TestNet::timeoutFails()
{
    FakeServer::Response slow = FakeServer::text("late");
    slow.delayMs = 3000;
    server.route("/slow", slow);
    QElapsedTimer t;
    t.start();
    QVERIFY_THROWS_EXCEPTION(TimeoutFail,
                             wait(net::getText(server.url("/slow"), net::cap::api, {}, 200ms)));
    QVERIFY(t.elapsed() < 2500);
}

void TestNet::brokenConnections_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("closed without answer") << int(FakeServer::Fault::Close);
    QTest::newRow("body cut short") << int(FakeServer::Fault::Truncate);
}

void TestNet::brokenConnections()
{
    QFETCH(int, fault);
    FakeServer::Response r = FakeServer::text(QByteArray(4000, 'x'));
    r.fault = FakeServer::Fault(fault);
    const QString path = QStringLiteral("/broken/%1").arg(fault);
    server.route(path, r);
    QVERIFY_THROWS_EXCEPTION(ConnectionFail, wait(net::getText(server.url(path), net::cap::api)));
}

void TestNet::jsonOrFormatError()
{
    server.route("/json", FakeServer::json({{"b", 1}, {"a", 2}}));
    const Json j = wait(net::getJson(server.url("/json")));
    QCOMPARE(QString::fromStdString(j.dump()), QStringLiteral(R"({"b":1,"a":2})"));
    server.route("/notjson", FakeServer::text("<html>busy</html>"));
    QVERIFY_THROWS_EXCEPTION(FormatError, wait(net::getJson(server.url("/notjson"))));
}

Q_DECLARE_METATYPE(FakeServer::Response)

using Fetch = std::function<QCoro::Task<void>(const QString& url)>;
Q_DECLARE_METATYPE(Fetch)

void TestNet::bodiesAreCutAtTheirLimit_data()
{
    constexpr qint64 mib = 1 << 20;
    QTest::addColumn<Fetch>("fetch");
    QTest::addColumn<FakeServer::Response>("response");
    QTest::addColumn<QString>("failure"); // empty: the whole body arrives
    const Fetch text = [](const QString& url) -> QCoro::Task<void> {
        co_await net::getText(url, mib, {}, 25s, 0s);
    };
    const Fetch json = [](const QString& url) -> QCoro::Task<void> {
        co_await net::getJson(url, {}, 25s, 0s);
    };
    const Fetch post = [](const QString& url) -> QCoro::Task<void> {
        QNetworkRequest req{QUrl(url)};
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
        net::Call call{.request = req, .method = "POST", .limit = mib};
        co_await net::send(std::move(call));
    };
    const Fetch final = [](const QString& url) -> QCoro::Task<void> {
        co_await net::finalUrl(url);
    };
    const QString tooLarge = "The answer is too large (over 1 MiB)";
    QTest::newRow("endless text") << text << FakeServer::endless() << tooLarge;
    QTest::newRow("text a byte over") << text << FakeServer::oversized(mib + 1) << tooLarge;
    QTest::newRow("text at the limit") << text << FakeServer::oversized(mib) << QString();
    QTest::newRow("endless error page")
        << text << FakeServer::Response{404, {}, {}, 0, FakeServer::Fault::Endless} << tooLarge;
    QTest::newRow("endless JSON") << json << FakeServer::endless()
                                  << "The answer is too large (over 8 MiB)";
    QTest::newRow("JSON a byte over") << json << FakeServer::oversized(net::cap::api + 1)
                                      << "The answer is too large (over 8 MiB)";
    QTest::newRow("endless answer to a post") << post << FakeServer::endless() << tooLarge;
    QTest::newRow("post a byte over") << post << FakeServer::oversized(mib + 1) << tooLarge;
    QTest::newRow("endless final address")
        << final << FakeServer::endless() << "The answer is too large (over 8 MiB)";
}

void TestNet::bodiesAreCutAtTheirLimit()
{
    QFETCH(Fetch, fetch);
    QFETCH(FakeServer::Response, response);
    QFETCH(QString, failure);
    const QString path = "/big/" + QString(QTest::currentDataTag()).replace(' ', '-');
    server.route(path, response);
    QString raised;
    try {
        wait(fetch(server.url(path)));
    } catch (const TooLargeFail& f) {
        raised = f.text();
    }
    QCOMPARE(raised, failure);
}

void TestNet::memoDropsExpiredEntries()
{
    server.route("/short", FakeServer::text("short-lived"));
    server.route("/next", FakeServer::text("next"));
    const QString url = server.url("/short");
    // Kept for no time by its caller: the next fetch of anything drops it...
    wait(net::getText(url, net::cap::api, {}, 25s, 0s));
    wait(net::getText(server.url("/next"), net::cap::api));
    // ...so a caller that would accept an old answer still has it fetched anew.
    wait(net::getText(url, net::cap::api));
    QCOMPARE(server.count("/short"), 2);
}

void TestNet::onlyWebAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("local file") << "file:///etc/hostname";
    QTest::newRow("inline data") << "data:text/plain,hello";
    QTest::newRow("resource") << "qrc:/ui/MirsaApp.qml";
    QTest::newRow("bare path") << "/etc/hostname";
    QTest::newRow("web scheme without a host") << "http:/etc/hostname";
    QTest::newRow("redirect to a local file") << "redirect";
}

void TestNet::onlyWebAddresses()
{
    QFETCH(QString, url);
    if (url == "redirect") {
        server.route("/to-file", FakeServer::redirect("file:///etc/hostname"));
        url = server.url("/to-file");
    }
    const QString expected = "Not a web address: only http and https addresses are fetched";
    for (const bool asBytes : {true, false}) {
        try {
            if (asBytes)
                wait(net::getBytes(url, net::cap::api));
            else
                wait(net::finalUrl(url));
            QFAIL("expected a failure");
        } catch (const Failure& f) {
            QCOMPARE(f.text(), expected);
        }
    }
}

void TestNet::redirectsKeepKeysWithTheirOrigin_data()
{
    QTest::addColumn<bool>("elsewhere");
    QTest::newRow("to another origin") << true;
    QTest::newRow("within the origin") << false;
}

void TestNet::redirectsKeepKeysWithTheirOrigin()
{
    QFETCH(bool, elsewhere);
    FakeServer& target = elsewhere ? other : server;
    target.route("/landed", FakeServer::text("landed"));
    server.route("/moving", FakeServer::redirect(target.url("/landed")));
    const Headers keys{{"Authorization", "Bearer secret-token"}, {"X-Groq-Key", "gsk_secret"}};
    const QString text =
        wait(net::getText(server.url("/moving?api_key=secret-key"), net::cap::api, keys, 25s, 0s));
    QCOMPARE(text, QStringLiteral("landed"));
    const FakeServer::Request& landed = target.requests.last();
    QCOMPARE(landed.path(), QStringLiteral("/landed"));
    QCOMPARE(landed.header("user-agent"), QByteArray(net::userAgent));
    QCOMPARE(landed.header("authorization").isEmpty(), elsewhere);
    QCOMPARE(landed.header("x-groq-key").isEmpty(), elsewhere);
    QVERIFY(!landed.url.toString().contains("secret-key"));
}

void TestNet::redirectedRequestsWithABody()
{
    server.route("/post-here", [](const FakeServer::Request& r) {
        return FakeServer::text(r.method + " " + r.body);
    });
    const auto post = [&](const QString& path) {
        QNetworkRequest req{QUrl(server.url(path))};
        req.setRawHeader("Authorization", "Bearer secret-token");
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
        net::Call call{.request = req, .method = "POST", .body = "payload"};
        return wait(net::send(std::move(call)));
    };
    // 307 and 308 keep the method and the body, within the origin.
    server.route("/temporary", FakeServer::redirect("/post-here", 307));
    QCOMPARE(post("/temporary").body, QByteArray("POST payload"));
    server.route("/permanent", FakeServer::redirect("/post-here", 308));
    QCOMPARE(post("/permanent").body, QByteArray("POST payload"));
    // 303 goes on as a GET without a body.
    server.route("/see-other", FakeServer::redirect("/post-here", 303));
    QCOMPARE(post("/see-other").body, QByteArray("GET "));
    // The body does not go to another origin.
    other.route("/post-here", FakeServer::text("reached"));
    const qsizetype before = other.requests.size();
    server.route("/elsewhere", FakeServer::redirect(other.url("/post-here"), 307));
    QVERIFY_THROWS_EXCEPTION(ConnectionFail, post("/elsewhere"));
    QCOMPARE(other.requests.size(), before);
}

void TestNet::endlessRedirectsFail()
{
    server.route("/loop", FakeServer::redirect("/loop"));
    try {
        wait(net::getText(server.url("/loop"), net::cap::api, {}, 25s, 0s));
        QFAIL("expected a failure");
    } catch (const ConnectionFail& f) {
        QCOMPARE(f.text(), QStringLiteral("Too many redirects"));
    }
    QCOMPARE(server.count("/loop"), 11);
}

void TestNet::droppedGetIsSentOnceMore_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("dropped"); // how many of our sendings the server drops
    QTest::addColumn<int>("sendings");
    QTest::addColumn<bool>("answered");
    const int close = int(FakeServer::Fault::Close);
    const int cut = int(FakeServer::Fault::Truncate);
    QTest::newRow("GET dropped once") << QByteArray("GET") << close << 1 << 2 << true;
    QTest::newRow("GET dropped twice") << QByteArray("GET") << close << 2 << 2 << false;
    QTest::newRow("GET cut short") << QByteArray("GET") << cut << 1 << 1 << false;
    QTest::newRow("POST dropped once") << QByteArray("POST") << close << 1 << 1 << false;
}

void TestNet::droppedGetIsSentOnceMore()
{
    QFETCH(QByteArray, method);
    QFETCH(int, fault);
    QFETCH(int, dropped);
    QFETCH(int, sendings);
    QFETCH(bool, answered);
    // Qt itself sends a request again on a new connection a few times before it gives up; all
    // of that is one sending of ours.
    int sent = 0;
    FakeServer::Response drop = FakeServer::text(QByteArray(4000, 'x'));
    drop.fault = FakeServer::Fault(fault);
    const QString path = "/dropped/" + QString(QTest::currentDataTag()).replace(' ', '-');
    server.route(path, [&](const FakeServer::Request&) {
        return sent <= dropped ? drop : FakeServer::text("answered");
    });
    QNetworkRequest req{QUrl(server.url(path))};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
    net::Call call{.request = req, .method = method, .body = "x"};
    call.sent = [&](QNetworkReply*) { ++sent; };
    try {
        const net::Answer answer = wait(net::send(std::move(call)));
        QVERIFY(answered);
        QCOMPARE(answer.body, QByteArray("answered"));
    } catch (const ConnectionFail&) {
        QVERIFY(!answered);
    }
    QCOMPARE(sent, sendings);
}

void TestNet::droppedConnectionFailsOnlyItsOwnGet()
{
    // Qt keeps at most six connections to one host and port. Five are held, the sixth is cut
    // off by the server; the seventh request waits in Qt's queue then, and Qt may fail it along
    // with the one cut off although it was never sent.
    FakeServer::Response hold = FakeServer::text("late");
    hold.delayMs = 60000;
    server.route("/hold", hold);
    FakeServer::Response drop = FakeServer::text(QByteArray(4000, 'x'));
    drop.fault = FakeServer::Fault::Truncate;
    server.route("/drop", drop);
    server.route("/queued", FakeServer::text("answered"));
    std::vector<std::unique_ptr<QNetworkReply>> held;
    for (int i = 0; i < 5; ++i)
        held.emplace_back(net::client().get(QNetworkRequest(QUrl(server.url("/hold")))));
    std::unique_ptr<QNetworkReply> dropped(
        net::client().get(QNetworkRequest(QUrl(server.url("/drop")))));
    QCOMPARE(wait(net::getText(server.url("/queued"), net::cap::api, {}, 25s, 0s)),
             QStringLiteral("answered"));
    QVERIFY(dropped->isFinished());

    QCOMPARE(server.count("/queued"), 1);
    for (const auto& reply : held)
        reply->abort();
}

void TestNet::finalUrlStopsAtSuccess()
{
    server.route("/here", FakeServer::text("ok"));
    QCOMPARE(wait(net::finalUrl(server.url("/here"))), server.url("/here"));
    // The answer is the address in its normalised text form.
    const QString upper = server.base().replace("http:", "HTTP:") + "/here";
    QCOMPARE(wait(net::finalUrl(upper)), server.url("/here"));
}

void TestNet::finalUrlFollowsSixHops()
{
    for (int i = 0; i < 7; ++i)
        server.route(QStringLiteral("/hop%1").arg(i),
                     FakeServer::redirect(QStringLiteral("/hop%1").arg(i + 1), i % 2 ? 301 : 302));
    server.route("/hop7", FakeServer::text("end"));
    QCOMPARE(wait(net::finalUrl(server.url("/hop0"))), server.url("/hop6"));
    QCOMPARE(server.count("/hop6"), 0); // the sixth target is given without asking for it
    QCOMPARE(wait(net::finalUrl(server.url("/hop2"))), server.url("/hop7"));
}

void TestNet::finalUrlFailsWithCallersUrl()
{
    server.route("/moved", FakeServer::redirect(server.url("/gone")));
    try {
        wait(net::finalUrl(server.url("/moved")));
        QFAIL("expected HttpFail");
    } catch (const HttpFail& f) {
        QCOMPARE(f.status, 404);
        QCOMPARE(f.url, server.url("/moved"));
    }
}

void TestNet::stripHtml_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("amp before lt/gt") << "&amp;lt;b&amp;gt;"
                                      << "<b>";
    QTest::newRow("paragraph with nbsp") << "  <p>a&nbsp;b</p>  "
                                         << "a b";
    QTest::newRow("quotes") << "&quot;x&quot; &#39;y&#39;"
                            << "\"x\" 'y'";
    QTest::newRow("tags with attributes") << "<a href=\"x\">link</a><br/>"
                                          << "link";
    QTest::newRow("entity made of tags stays") << "&lt;i&gt;"
                                               << "<i>";
}

void TestNet::stripHtml()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(net::stripHtml(in), out);
}

void TestNet::redactUrl_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("indexer key") << "https://idx.example/api?t=search&q=book&apikey=abc123"
                                 << "https://idx.example/api?t=***&q=***&apikey=***";
    QTest::newRow("manifest token") << "https://add.on/stremio/0f3c9a2b-77aa-4e1b/"
                                       "eyJhbGciOiJIUzI1NiJ9abcdefghijkl/manifest.json"
                                    << "https://add.on/stremio/***/***/manifest.json";
    QTest::newRow("user info") << "https://me:secret@host.example/x"
                               << "https://host.example/x";
    QTest::newRow("plain path kept") << "https://v3.example/meta/series/tt0944947.json"
                                     << "https://v3.example/meta/series/tt0944947.json";
    QTest::newRow("not a url") << "no url here"
                               << "<address>";
}

void TestNet::redactUrl()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(net::redactUrl(in), out);
}

QTEST_GUILESS_MAIN(TestNet)
#include "test_net.moc"
