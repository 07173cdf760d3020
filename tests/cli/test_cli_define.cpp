// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/json_read.h"
#include "support/fake_server.h"
#include "support/test_home.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs the mirsa binary's define command as a child process against fake servers living in the
// test process, then compares exit status, standard output and standard error. One server holds
// dictionary pages and empty translations, the other closes each connection, and a test chooses
// between them by the base address it gives define(). The routes are registered once, before the
// tests, and the servers are shared, so the request log carries over from one test to the next.
struct Run {
    // Stays -1 when the process does not finish in time, which matches none of the expected codes
    // 0, 1 and 2.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

// `mirsa define` as a user runs it, against fake dictionary and translation services.
class TestCliDefine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void printsTheEntry();
    void printsNullWhenNothingIsKnown();
    void unreachableServicesAreAnError();
    void usageErrors_data();
    void usageErrors();

private:
    // The server answers while the process runs, so the loop must keep turning meanwhile.
    Run define(const QStringList& args, const QString& base)
    {
        QProcess mirsa;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MIRSA_HOME", home.dir().path());
        // The three services share one base address, so a single fake server plays them all and
        // tells them apart by path.
        for (const char* name :
             {"MIRSA_WIKTIONARY_BASE", "MIRSA_TRANSLATE_BASE", "MIRSA_MYMEMORY_BASE"})
            env.insert(name, base);
        mirsa.setProcessEnvironment(env);
        // The spy must exist before start(), or a finish signal could go by unseen.
        QSignalSpy finished(&mirsa, &QProcess::finished);
        mirsa.start(QStringLiteral(MIRSA_BINARY), QStringList{"define"} + args);
        // A binary that fails to start never emits finished, so that case also waits the full 20
        // seconds and returns the default Run.
        if (!finished.wait(20000)) return {};
        return {mirsa.exitCode(), mirsa.readAllStandardOutput(), mirsa.readAllStandardError()};
    }

    TestHome home;
    FakeServer server;
    FakeServer down;
};

void TestCliDefine::initTestCase()
{
    // The extra brace layers matter: they make the values of "de" and "definitions" arrays holding
    // one object each.
    const auto page = [](const char* definition) {
        return FakeServer::json(
            {{"de",
              {{{"partOfSpeech", "Noun"}, {"definitions", {{{"definition", definition}}}}}}}});
    };
    // Newer routes win: the catch-all first.
    server.route("/api/rest_v1/page/definition/*", FakeServer::text("{}", 404));
    server.route("/api/rest_v1/page/definition/Katzen",
                 page("plural of <a href=\"/wiki/Katze#German\">Katze</a>"));
    server.route("/api/rest_v1/page/definition/Katze", page("cat"));
    // Both translation answers succeed but hold no text, so an unknown word ends as null with
    // status 0, not as an error.
    server.route("/translate_a/single", FakeServer::json(Json::array({Json::array()})));
    server.route("/get", FakeServer::json({{"responseData", {{"translatedText", ""}}}}));
    FakeServer::Response closed;
    closed.fault = FakeServer::Fault::Close;
    down.route("/*", closed);
}

void TestCliDefine::printsTheEntry()
{
    const Run run = define({"Katzen", "--lang", "de"}, server.base());
    QCOMPARE(run.status, 0);
    // The link in the Katzen page leads to Katze: its sense comes first and supplies "short", and
    // the markup is gone.
    QCOMPARE(run.out, QByteArray(R"({"lemma":"Katze","senses":[)"
                                 R"({"partOfSpeech":"Noun","definitions":["cat"]},)"
                                 R"({"partOfSpeech":"Noun","definitions":["plural of Katze"]}],)"
                                 R"("source":"Wiktionary","short":"cat"})"
                                 "\n"));
    QCOMPARE(run.err, QByteArray());
}

void TestCliDefine::printsNullWhenNothingIsKnown()
{
    const Run run = define({"--lang", "de", "Quatsch"}, server.base());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("null\n"));
}

void TestCliDefine::unreachableServicesAreAnError()
{
    const Run run = define({"Katzen", "--lang", "de"}, down.base());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("mirsa: ") && run.err.count('\n') == 1, run.err.constData());
}

void TestCliDefine::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no language") << QStringList{"Katzen"};
    QTest::newRow("no word") << QStringList{"--lang", "de"};
    QTest::newRow("two words") << QStringList{"Katzen", "Hunde", "--lang", "de"};
    QTest::newRow("unknown language") << QStringList{"Katzen", "--lang", "xx"};
    QTest::newRow("unknown option") << QStringList{"Katzen", "--lang", "de", "--fast"};
}

void TestCliDefine::usageErrors()
{
    QFETCH(QStringList, args);
    // Earlier tests have left requests in the log, so only an unchanged count shows that bad
    // arguments were refused before any lookup.
    const qsizetype asked = server.requests.size();
    const Run run = define(args, server.base());
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(server.requests.size(), asked);
}

QTEST_GUILESS_MAIN(TestCliDefine)
#include "test_cli_define.moc"
