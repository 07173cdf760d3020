// SPDX-License-Identifier: GPL-3.0-or-later
// `mirsa search` run as a shell would, against a local catalogue.
#include "support/fake_server.h"
#include "support/test_home.h"

#include <QProcess>
#include <QTest>

namespace {

// Runs the built command-line program as a child process and checks its exit code, standard output
// and standard error. Tests of a real search first register canned answers for the series and film
// halves on a local server, then call mirsa(), which points the child at that server and at its
// own home directory. The result comes back as a Run, whose default code of -1 means the command
// did not start or did not finish in time. Server and home live as long as the test object, so
// routes and recorded requests carry over, and each search uses its own word.
struct Run {
    int code = -1;
    QStringList out;
    QStringList err;
};

QStringList lines(const QByteArray& bytes)
{
    // Skipping empty parts drops the piece after the last newline, so "a\nb\n" gives two lines; a
    // blank line in the middle vanishes too.
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestCliSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printsSeriesThenFilms();
    void failedHalfIsNotedOnStderr();
    void bothHalvesFailed();
    void usage_data();
    void usage();

private:
    // The catalogue answers while the command runs, so the loop keeps turning meanwhile.
    Run mirsa(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MIRSA_HOME", home.dir().path());
        env.insert("MIRSA_CINEMETA_BASE", server.url("/cinemeta"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MIRSA_BINARY), args);
        if (!p.waitForStarted()) return {};
        // QProcess::waitForFinished() would block without running the event loop, so the state is
        // polled instead. After 20 seconds the child is killed and reaped, and the empty Run then
        // fails the caller's exit code check.
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return {p.exitCode(), lines(p.readAllStandardOutput()), lines(p.readAllStandardError())};
    }

    TestHome home;
    FakeServer server;
};

void TestCliSearch::printsSeriesThenFilms()
{
    server.route(
        "/cinemeta/catalog/series/top/search=das boot.json",
        FakeServer::json(
            {{"metas", {{{"id", "tt0081834"}, {"name", "Das Boot"}, {"releaseInfo", "1985"}}}}}));
    // "Undated" has no type and no year: the type must come from the half that was asked, and
    // releaseInfo becomes null. The number 1981 must come out as the string "1981".
    server.route(
        "/cinemeta/catalog/movie/top/search=das boot.json",
        FakeServer::json(
            {{"metas",
              {{{"id", "tt0082096"}, {"type", "movie"}, {"name", "Das Boot"}, {"year", 1981}},
               {{"id", "tt9"}, {"name", "Undated"}}}}}));
    const Run r = mirsa({"search", "das boot"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err.join("\n")));
    QCOMPARE(r.out,
             (QStringList{
                 R"({"id":"tt0081834","type":"series","name":"Das Boot","releaseInfo":"1985"})",
                 R"({"id":"tt0082096","type":"movie","name":"Das Boot","releaseInfo":"1981"})",
                 R"({"id":"tt9","type":"movie","name":"Undated","releaseInfo":null})",
             }));
}

void TestCliSearch::failedHalfIsNotedOnStderr()
{
    server.route("/cinemeta/catalog/series/top/search=half.json", FakeServer::text("busy", 503));
    server.route("/cinemeta/catalog/movie/top/search=half.json",
                 FakeServer::json({{"metas", {{{"id", "tt1"}, {"name", "Film"}}}}}));
    const Run r = mirsa({"search", "half"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.size(), 1);
    QCOMPARE(r.err.size(), 1);
    QVERIFY2(r.err[0].contains("HTTP 503"), qPrintable(r.err[0]));
}

void TestCliSearch::bothHalvesFailed()
{
    server.route("/cinemeta/catalog/series/top/search=down.json", FakeServer::text("busy", 503));
    server.route("/cinemeta/catalog/movie/top/search=down.json", FakeServer::text("<html>"));
    const Run r = mirsa({"search", "down"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QStringList());
    // Each half's reason, in the order they failed, then the failure.
    QCOMPARE(r.err.size(), 3);
    // The halves may fail in either order, so the two reasons are searched together; only the
    // third line has a fixed place.
    const QString reasons = r.err[0] + '\n' + r.err[1];
    QVERIFY2(reasons.contains("series search failed: HTTP 503") &&
                 reasons.contains("movie search failed: The answer is not JSON"),
             qPrintable(reasons));
    QCOMPARE(r.err[2], QStringLiteral("mirsa: the catalogue search failed"));
}

void TestCliSearch::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no query") << QStringList{"search"};
    QTest::newRow("empty query") << QStringList{"search", " "};
    QTest::newRow("two words unquoted") << QStringList{"search", "das", "boot"};
    QTest::newRow("an option") << QStringList{"search", "--type"};
}

void TestCliSearch::usage()
{
    QFETCH(QStringList, args);
    // Requests of earlier tests are still recorded, so the count is compared with this snapshot:
    // wrong arguments must be refused before anything is sent.
    const qsizetype before = server.requests.size();
    const Run r = mirsa(args);
    QCOMPARE(r.code, 2);
    QCOMPARE(r.out, QStringList());
    QCOMPARE(r.err.size(), 1);
    QCOMPARE(server.requests.size(), before);
}

QTEST_GUILESS_MAIN(TestCliSearch)
#include "test_cli_search.moc"
