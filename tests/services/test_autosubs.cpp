// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/autosubs.h"
#include "services/net.h"
#include "support/fake_server.h"
#include "support/wait.h"

#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// Runs AutoSubs against a local fake server: a test sets the answer for a path, calls start or
// status, blocks in wait, then checks either the request the server recorded or the decoded
// result. One server object serves the whole class, so the tests keep apart by using different
// paths. Failures come in two kinds, HttpFail for an HTTP error status and FormatError for an
// answer with the wrong shape, while the size limit is checked by its message text. Times are cut
// to whole milliseconds here so that they compare with plain literals.
milliseconds ms(std::chrono::microseconds t)
{
    return std::chrono::duration_cast<milliseconds>(t);
}

} // namespace

// Lets a Response travel inside a QVariant, which addColumn and QFETCH need in order to carry it
// through a data table.
Q_DECLARE_METATYPE(FakeServer::Response)

class TestAutoSubs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startSendsTheJob_data();
    void startSendsTheJob();
    void startFailures();
    void statusReadsProgress();
    void statusDefaults();
    void statusFailures_data();
    void statusFailures();
    void oversizedAnswersFail_data();
    void oversizedAnswersFail();

private:
    // Setting a route again on the same path replaces its answer, and recorded requests pile up
    // across tests, so the checks read requests.last().
    FakeServer server;
};

// The language sent can differ from the app's own id: "lev" goes out as "ar", while "pt" stays as
// it is.
void TestAutoSubs::startSendsTheJob_data()
{
    QTest::addColumn<QString>("langId");
    QTest::addColumn<QString>("groq");
    QTest::addColumn<QString>("sentLang");
    QTest::newRow("Levantine Arabic, with a Groq key") << "lev"
                                                       << "gsk_abc"
                                                       << "ar";
    QTest::newRow("Portuguese, no Groq key") << "pt"
                                             << ""
                                             << "pt";
}

void TestAutoSubs::startSendsTheJob()
{
    QFETCH(QString, langId);
    QFETCH(QString, groq);
    QFETCH(QString, sentLang);
    server.route("/maker/jobs", FakeServer::json({{"key", "job-1"}}));
    // Two trailing slashes on the configured address are not sent.
    const AutoSubs subs(server.url("/maker//"), groq);
    QCOMPARE(subs.base, server.url("/maker"));
    QCOMPARE(wait(subs.start(75900ms, langById(langId), "Film.2020.1080p.mkv",
                             "https://media.example/film.mkv", "tt0000001")),
             QStringLiteral("job-1"));

    // Refers into the server's own list, so it is read before another request is made.
    const FakeServer::Request& r = server.requests.last();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path(), QStringLiteral("/maker/jobs"));
    QCOMPARE(r.header("content-type"), QByteArray("application/json"));
    QCOMPARE(r.header("user-agent"), QByteArray(net::userAgent));
    // Without a key the header must be absent altogether, not sent empty.
    QCOMPARE(r.headers.contains("x-groq-key"), !groq.isEmpty());
    if (!groq.isEmpty()) QCOMPARE(r.header("x-groq-key"), groq.toUtf8());
    const Json body = Json::parse(r.body.toStdString());
    // The position goes out in whole seconds, cut and not rounded: 75900 ms gives 75, where
    // rounding would give 76.
    const Json expected{{"video", "tt0000001"},
                        {"release", "Film.2020.1080p.mkv"},
                        {"url", "https://media.example/film.mkv"},
                        {"lang", sentLang.toStdString()},
                        {"at", 75}};
    // Comparing the whole text catches an extra field or a number sent as a string, and shows both
    // bodies when they differ.
    QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(expected.dump()));
}

// One path answers three ways in turn: an error status, JSON whose key is a number, and a page
// that is not JSON.
void TestAutoSubs::startFailures()
{
    const AutoSubs subs(server.url("/broken"), "");
    // A lambda and not a stored result, because each new answer needs a fresh request.
    const auto start = [&] {
        return subs.start(0ms, langById("de"), "r", "https://media.example/a", "v");
    };
    server.route("/broken/jobs", FakeServer::json({{"error", "full"}}, 503));
    // Caught by hand because the fields matter too: the failure carries the configured base
    // address, without "/jobs".
    try {
        wait(start());
        QFAIL("no failure");
    } catch (const HttpFail& f) {
        QCOMPARE(f.status, 503);
        QCOMPARE(f.url, server.url("/broken"));
    }
    server.route("/broken/jobs", FakeServer::json({{"key", 12}}));
    QVERIFY_THROWS_EXCEPTION(FormatError, wait(start()));
    server.route("/broken/jobs", FakeServer::text("<html>proxy</html>"));
    QVERIFY_THROWS_EXCEPTION(FormatError, wait(start()));
}

void TestAutoSubs::statusReadsProgress()
{
    // The three cues differ in "en": filled, empty and missing. The job id holds a space, which
    // must still reach this route.
    server.route("/st/jobs/job 7", FakeServer::text(R"({
        "cues": [{"s": 12.3456, "e": 14, "t": "Hallo zusammen.", "en": "Hello everyone."},
                 {"s": 15, "e": 16.5, "t": "Wie geht's?", "en": ""},
                 {"s": 17, "e": 18, "t": "Gut."}],
        "done": true, "engine": "local", "error": "",
        "ready": [[0, 30.5], [60, 90]]})"));
    const AutoSubs subs(server.url("/st"), "");
    const AutoStatus s = wait(subs.status("job 7", 75900ms));
    QCOMPARE(QUrlQuery(server.requests.last().url).queryItemValue("at"), QStringLiteral("75"));

    QCOMPARE(s.cues.size(), 3);
    // 12.3456 s is 12345.6 ms, and ms() would cut that to 12345. Getting 12346 shows that the
    // parser has already rounded to the millisecond.
    QCOMPARE(ms(s.cues[0].start), 12346ms);
    QCOMPARE(ms(s.cues[0].end), 14000ms);
    QCOMPARE(s.cues[0].text, QStringLiteral("Hallo zusammen."));
    QCOMPARE(ms(s.cues[1].end), 16500ms);
    // An empty or missing translation makes no English cue, so the list is shorter than cues and
    // the two cannot be matched by index. The one entry takes its times from its cue.
    QCOMPARE(s.english.size(), 1);
    QCOMPARE(ms(s.english[0].start), 12346ms);
    QCOMPARE(s.english[0].text, QStringLiteral("Hello everyone."));
    QVERIFY(s.done);
    QCOMPARE(s.engine, QStringLiteral("local"));
    QCOMPARE(s.error, QString());
    QCOMPARE(s.ready.size(), 2);
    // Ranges arrive as pairs of seconds and are kept as pairs of milliseconds: 30.5 becomes 30500.
    QCOMPARE(s.ready[0], std::pair(0ms, 30500ms));
    QCOMPARE(s.ready[1], std::pair(60000ms, 90000ms));
}

// Missing optional fields read as empty, and a "done" that is not a boolean reads as false without
// failing the whole answer.
void TestAutoSubs::statusDefaults()
{
    server.route("/st/jobs/plain", FakeServer::text(R"({"cues": [], "done": "yes"})"));
    const AutoStatus s = wait(AutoSubs(server.url("/st"), "").status("plain", 0ms));
    QVERIFY(s.cues.isEmpty());
    QVERIFY(s.english.isEmpty());
    QVERIFY(s.ready.isEmpty());
    QVERIFY(!s.done);
    QCOMPARE(s.engine, QString());
    QCOMPARE(s.error, QString());
}

// The status column also picks the expected failure: 404 means HttpFail, and 200 means the body
// itself must be refused with FormatError.
void TestAutoSubs::statusFailures_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("lost job") << QByteArray(R"({"detail":"unknown job"})") << 404;
    QTest::newRow("not JSON") << QByteArray("<html>gateway</html>") << 200;
    QTest::newRow("a list, not an object") << QByteArray("[]") << 200;
    QTest::newRow("cues not a list") << QByteArray(R"({"cues": {"s": 1}})") << 200;
    QTest::newRow("start not a number")
        << QByteArray(R"({"cues": [{"s": "1", "e": 2, "t": "x"}]})") << 200;
    QTest::newRow("no end") << QByteArray(R"({"cues": [{"s": 1, "t": "x"}]})") << 200;
    QTest::newRow("text not text") << QByteArray(R"({"cues": [{"s": 1, "e": 2, "t": 5}]})") << 200;
    // A range needs both its ends; a single number fails the answer and is not skipped.
    QTest::newRow("a range of one number") << QByteArray(R"({"cues": [], "ready": [[1]]})") << 200;
}

void TestAutoSubs::statusFailures()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    server.route("/bad/jobs/k", FakeServer::text(body, status));
    const AutoSubs subs(server.url("/bad"), "");
    if (status == 404) {
        try {
            wait(subs.status("k", 1s));
            QFAIL("no failure");
        } catch (const HttpFail& f) {
            QCOMPARE(f.status, 404);
        }
        return;
    }
    QVERIFY_THROWS_EXCEPTION(FormatError, wait(subs.status("k", 1s)));
}

void TestAutoSubs::oversizedAnswersFail_data()
{
    QTest::addColumn<FakeServer::Response>("response");
    QTest::newRow("endless") << FakeServer::endless();
    // (8 << 20) + 1 is 8388609 bytes, the smallest size that must fail.
    QTest::newRow("a byte over 8 MiB") << FakeServer::oversized((8 << 20) + 1);
}

void TestAutoSubs::oversizedAnswersFail()
{
    QFETCH(FakeServer::Response, response);
    // The row's name becomes the path, so "a byte over 8 MiB" is served under "/a-byte-over-8-MiB"
    // and the rows do not share routes.
    const QString path = "/" + QString(QTest::currentDataTag()).replace(' ', '-');
    server.route(path + "/jobs", response);
    server.route(path + "/jobs/k", response);
    const AutoSubs subs(server.url(path), "");
    const QString failure = "The answer is too large (over 8 MiB)";
    // Both calls must stop at the same limit with the same message, whatever they would have read
    // from the answer.
    QCOMPARE(failureText(subs.status("k", 1s)), failure);
    QCOMPARE(failureText(subs.start(1s, langById("de"), "r", "https://media.example/f.mkv", "tt1")),
             failure);
}

QTEST_GUILESS_MAIN(TestAutoSubs)
#include "test_autosubs.moc"
