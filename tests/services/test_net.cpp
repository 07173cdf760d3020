// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/net.h"
#include "support/fake_server.h"
#include "support/wait.h"

#include <QCoroTask>
#include <QTest>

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
    void finalUrlStopsAtSuccess();
    void finalUrlFollowsSixHops();
    void finalUrlFailsWithCallersUrl();
    void stripHtml_data();
    void stripHtml();
    void redactUrl_data();
    void redactUrl();

private:
    FakeServer server;
};

void TestNet::memoAnswersRepeatsWithinLifetime()
{
    server.route("/memo", FakeServer::text("hello"));
    const QString url = server.url("/memo");
    QCOMPARE(wait(net::getText(url)), QStringLiteral("hello"));
    QCOMPARE(wait(net::getText(url)), QStringLiteral("hello"));
    QCOMPARE(server.count("/memo"), 1);
    wait(net::getText(url, {}, 25s, 0s));
    wait(net::getText(url, {}, 25s, 0s));
    QCOMPARE(server.count("/memo"), 3);
}

void TestNet::failedFetchKeepsOlderMemo()
{
    server.route("/flaky", FakeServer::text("first"));
    const QString url = server.url("/flaky");
    wait(net::getText(url));
    server.route("/flaky", FakeServer::text("down", 503));
    QVERIFY_THROWS_EXCEPTION(HttpFail, wait(net::getText(url, {}, 25s, 0s)));
    QCOMPARE(wait(net::getText(url)), QStringLiteral("first"));
    QCOMPARE(server.count("/flaky"), 2);
}

void TestNet::sendsUserAgentAndCallerHeaders()
{
    server.route("/ua", FakeServer::text("ok"));
    wait(net::getText(server.url("/ua"), {{"X-Api-Key", "k1"}}, 25s, 0s));
    QCOMPARE(server.requests.last().header("user-agent"), QByteArray(net::userAgent));
    QCOMPARE(server.requests.last().header("x-api-key"), QByteArray("k1"));
    wait(net::getText(server.url("/ua"), {{"User-Agent", "other"}}, 25s, 0s));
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
        const QString body = wait(net::getText(server.url(path)));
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
    const QString text = wait(net::getText(server.url("/bytes")));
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
    QVERIFY_THROWS_EXCEPTION(TimeoutFail, wait(net::getText(server.url("/slow"), {}, 200ms)));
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
    QVERIFY_THROWS_EXCEPTION(ConnectionFail, wait(net::getText(server.url(path))));
}

void TestNet::jsonOrFormatError()
{
    server.route("/json", FakeServer::json({{"b", 1}, {"a", 2}}));
    const Json j = wait(net::getJson(server.url("/json")));
    QCOMPARE(QString::fromStdString(j.dump()), QStringLiteral(R"({"b":1,"a":2})"));
    server.route("/notjson", FakeServer::text("<html>busy</html>"));
    QVERIFY_THROWS_EXCEPTION(FormatError, wait(net::getJson(server.url("/notjson"))));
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
