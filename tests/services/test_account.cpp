// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/account.h"
#include "services/store.h"
#include "support/account_server.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// One installation of the app: its own support directory, state and account service.
struct Device {
    // The order of these members counts. They are built from the top and destroyed from the
    // bottom: account refers to state, so it must go first, and home has to outlast them both.
    TestHome home;
    AppState state;
    Account account{state};
    // Waits for loading to end, so a test can use the state as soon as the Device exists.
    Device() { wait(state.init()); }
    // Returns a reference into the state, so a test can replace a whole record by assignment and
    // see later merges through it.
    Progress& progress(const QString& lang) { return state.progressFor(lang); }
    // What the record file holds, once the state has written what it has.
    Json stored(const char* key)
    {
        // Without the flush the file could lag behind the changes held in memory. Text that does
        // not parse gives a discarded value instead of an exception.
        state.flush();
        return Json::parse(storedIn(state.supportDir(), key).toStdString(), nullptr, false);
    }
};

// Only the key, the time and p are set; other fields keep their defaults. History is ordered by
// ts, so tests choose it to fix which entry is newest.
WatchEntry watched(const QString& k, qint64 ts, qint64 p = 0)
{
    WatchEntry e;
    e.k = k;
    e.ts = ts;
    e.p = p;
    return e;
}

// A signed-in installation whose syncs are only counted, with their times.
struct Counted {
    TestHome home;
    AppState state;
    QElapsedTimer clock;
    QList<qint64> syncs; // ms from the start
    explicit Counted(double timerScale)
    {
        // Has to be written before state.init(), which loads it. p1 is the active profile and has
        // a session, without which no sync would be asked for; p2 has none and serves as the other
        // profile.
        home.prefs()->setValue(
            "profiles",
            R"([{"id":"p1","name":"Me","session":"tok","langs":["de","fr"]},{"id":"p2","name":"Ana"}])");
        wait(state.init());
        // Multiplies the waits of the state: with 0.01 the 20 s before a sync become 200 ms.
        StateTestSeam::scaleTimers(state, timerScale);
        // Takes the place of a real sync, so nothing goes over the network. The lambda keeps this,
        // so a Counted must stay where it was built.
        state.setSyncRunner([this]() -> QCoro::Task<void> {
            syncs << clock.elapsed();
            co_return;
        });
        // Started after loading, so the times in syncs leave out the start-up. Tests make their
        // changes after this, so a recorded time is never shorter than the wait it measures.
        clock.start();
    }
};

// Runs the task to its end and gives the detail of its AccountError, or an empty string if it
// succeeds. Any other exception passes through and fails the test.
QString failureOf(QCoro::Task<void>&& task)
{
    try {
        wait(std::move(task));
    } catch (const AccountError& e) {
        return e.detail;
    }
    return {};
}

} // namespace

class TestAccount : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh server per test: faults injected by one test never reach the next.
    void init()
    {
        // Qt Test calls init() before each test function and again before each data row, so every
        // row has its own server too.
        _server = std::make_unique<AccountServer>();
        // Set anew each time because the address changes with the server, and because
        // offlineDeleteChangesNothing leaves it pointing at a dead port.
        qputenv("MIRSA_ACCOUNT_BASE", server().base().toUtf8());
    }
    void signUpVerifySyncsAndKeepsSecretsHome();
    void twoDevicesMergeThroughTheServer();
    void signInFlows();
    void syncWithoutSessionSendsNothing();
    void mergeRules();
    void levelMerge_data();
    void levelMerge();
    void firstSyncOnlyTakesSettings();
    void malformedDocuments_data();
    void malformedDocuments();
    void serverErrors();
    void oversizedAnswersFail();
    void sessionAndPasswordStayWithTheServer();
    void expiredSessionSignsOut();
    void failedPutKeepsTheMerge();
    void offlineDeleteChangesNothing();
    void deleteAccountSignsOut();
    void changesAskForASync_data();
    void changesAskForASync();
    void eachChangeWaitsAnew();
    void aRunOfChangesWaitsTwoMinutesAtMost();

private:
    AccountServer& server() { return *_server; }
    std::unique_ptr<AccountServer> _server;
};

void TestAccount::signUpVerifySyncsAndKeepsSecretsHome()
{
    Device d;
    Profile p = d.state.profile();
    // Four recognisable values in the fields that must stay on this device; the loop at the end
    // looks for them in whatever was sent.
    p.tmdb = "TMDBSECRET";
    p.manifest = "https://addon.example/MANIFESTSECRET/manifest.json";
    p.torbox = "TORBOXSECRET";
    p.indexers[0].key = "INDEXERSECRET";
    d.state.updateProfile(p);
    d.state.markKnown("haus", "de");

    wait(d.account.signUp("ana@example.org", "pw-123456", "Ana"));
    // Signing up alone gives no session. It comes with verify, which also runs the first sync, as
    // the valid lastSync below shows.
    QVERIFY(d.state.profile().session.isEmpty());
    wait(d.account.verify("ana@example.org", server().codeFor("ana@example.org")));
    QVERIFY(!d.state.profile().session.isEmpty());
    QCOMPARE(d.state.profile().accountEmail, QStringLiteral("ana@example.org"));
    QCOMPARE(d.state.profile().accountName, QStringLiteral("Ana"));
    QVERIFY(d.account.lastSync().isValid());

    const Json doc = server().document("ana@example.org");
    QCOMPARE(doc["v"].get<int>(), 1);
    QCOMPARE(doc["prefs"]["name"].get<std::string>(), "Me");
    QCOMPARE(doc["progress"]["de"]["known"][0].get<std::string>(), "haus");
    // Joined in document order and compared whole, so a preference that is added, dropped or moved
    // fails here. Whoever adds one to the synced document must decide that it may leave the
    // device.
    QStringList keys;
    for (const auto& [k, v] : doc["prefs"].items())
        keys << QString::fromStdString(k);
    QCOMPARE(keys.join(','),
             QStringLiteral("name,color,langs,pickSource,autoplayNext,episodeInfoInTarget"));
    // Goes through each request since the server started, sign-up and verification included, not
    // only the sync.
    for (const auto& r : server().http.requests) {
        for (const char* secret :
             {"TMDBSECRET", "MANIFESTSECRET", "TORBOXSECRET", "INDEXERSECRET"}) {
            QVERIFY2(!r.body.contains(secret), secret);
        }
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        if (r.path() == "/api/verify") QVERIFY(r.body.contains(R"("device":"macos app")"));
    }
}

void TestAccount::twoDevicesMergeThroughTheServer()
{
    server().addAccount("lea@example.org", "secret-1", "Lea");
    Device a;
    // addMinutes below takes no language, so the current one decides where the 7 minutes go.
    a.state.setLang("de");
    // Signing in before the changes leaves it to the explicit sync further down to carry them to
    // the server.
    wait(a.account.signIn("lea@example.org", "secret-1"));
    a.state.markKnown("haus", "de");
    a.state.saveWord({"baum", "tree", "", "", 100}, "de");
    a.state.recordWatch("de", watched("tt1", 1000, 5000));
    a.state.addMinutes(7);
    wait(a.account.sync());

    // The second device has data of its own before it signs in. The sign-in must merge both ways:
    // b gets haus and baum, and since b makes no other sync, zug can reach a only through it.
    Device b;
    b.state.saveWord({"zug", "train", "", "", 200}, "de");
    b.state.recordWatch("de", watched("tt2", 2000));
    wait(b.account.signIn("lea@example.org", "secret-1"));
    QVERIFY(b.progress("de").known.contains("haus"));
    QCOMPARE(b.progress("de").saved.size(), 2);
    QCOMPARE(b.progress("de").saved[0].w, QStringLiteral("zug")); // newest first
    QCOMPARE(b.progress("de").minutes, 7);
    // History is kept under the profile id and the language, joined by a bar.
    QCOMPARE(b.state.history().value(b.state.profileId() + "|de").size(), 2);

    // The first device learns of zug and tt2 only now. tt2 has ts 2000 against 1000 for tt1, so it
    // comes first.
    wait(a.account.sync());
    QVERIFY(a.progress("de").isSaved("zug"));
    QCOMPARE(a.state.history().value(a.state.profileId() + "|de").first().k, QStringLiteral("tt2"));
    QVERIFY(a.stored("progress").dump().find("zug") != std::string::npos); // and stored
}

void TestAccount::signInFlows()
{
    Device d;
    QCOMPARE(failureOf(d.account.signIn("nobody@example.org", "x")),
             QStringLiteral("Wrong email or password"));
    wait(d.account.signUp("max@example.org", "old-pass", "Max"));
    // The password is right, but the address is not confirmed yet, and that gets its own message.
    QCOMPARE(failureOf(d.account.signIn("max@example.org", "old-pass")),
             QStringLiteral("Confirm your email first"));
    wait(d.account.sendCode("max@example.org"));
    // A code sent by mail signs in without the password, even though the sign-up was not confirmed
    // before.
    wait(d.account.codeSignIn("max@example.org", server().codeFor("max@example.org")));
    QCOMPARE(d.state.profile().accountEmail, QStringLiteral("max@example.org"));
    wait(d.account.signOut());
    QVERIFY(d.state.profile().session.isEmpty() && d.state.profile().accountEmail.isEmpty());
    // Signing out clears the profile and tells the server too, as its last request shows.
    QCOMPARE(server().http.requests.last().path(), QStringLiteral("/api/logout"));
    wait(d.account.forgot("max@example.org"));
    // A reset signs in by itself. The sign-out and sign-in after it show that the new password
    // works on its own.
    wait(d.account.reset("max@example.org", server().codeFor("max@example.org"), "new-pass"));
    QVERIFY(!d.state.profile().session.isEmpty());
    wait(d.account.signOut());
    wait(d.account.signIn("max@example.org", "new-pass"));
    QCOMPARE(d.state.profile().accountName, QStringLiteral("Max"));
}

void TestAccount::syncWithoutSessionSendsNothing()
{
    Device d;
    // Counted after the Device is built, so only requests made by the sync and the change below
    // could raise it.
    const auto before = server().http.requests.size();
    wait(d.account.sync());
    d.state.markKnown("x");
    QCOMPARE(server().http.requests.size(), before);
    QVERIFY(!d.account.lastSync().isValid());
}

void TestAccount::mergeRules()
{
    Device d;
    // Both references are used again after another language was added and a document imported, so
    // neither step may move the records that progressFor returns.
    Progress& local = d.progress("de");
    local = Progress::fromJson(Json::parse(
        R"({"level":"B1","known":["auto"],"unknown":["haus"],"saved":[{"w":"zug","t":50},{"w":"baum","t":10}],"min":30,"base":2100,"checks":2})"));
    Progress& fr = d.progress("fr");
    fr = Progress::fromJson(Json::parse(R"({"level":"A2","checks":3})"));
    // 39 entries with ts 100 to 138, and tt1 makes 40. The import updates tt1 and adds tt9, which
    // would make 41; the history is held at 40.
    for (int i = 0; i < 39; ++i)
        d.state.recordWatch("de", watched(QString("old%1").arg(i), 100 + i));
    d.state.recordWatch("de", watched("tt1", 500, 1));
    const Json incoming = Json::parse(R"({"v":1,
        "progress":{"de":{"level":"C1","known":["haus"],"unknown":["auto","neu"],
                          "saved":[{"w":"zug","t":60,"m":"other"},{"w":"see","t":30}],"min":12,"base":9000,"checks":5},
                    "fr":{"level":"C2","checks":3}},
        "history":{"de":[{"k":"tt1","ts":900,"p":42},{"k":"tt9","ts":1000}]}})");
    // The second argument says whether to take the preferences in the document; progress and
    // history are merged either way.
    d.state.importSync(incoming, false);

    // auto is known here and unknown on the server, haus the other way round; both end up known.
    // Only neu, unknown there and absent here, stays unknown.
    QCOMPARE(local.known.list(), (QStringList{"auto", "haus"}));
    QCOMPARE(local.unknown.list(), (QStringList{"neu"})); // known on one side wins
    QStringList saved;
    // By time: zug 50, see 30, baum 10. The server's zug at 60 does not add a second entry.
    for (const SavedWord& w : local.saved)
        saved << w.w;
    QCOMPARE(saved, (QStringList{"zug", "see", "baum"})); // once each, newest first
    QCOMPARE(local.saved[0].t, 50);              // the local copy of a word on both sides stays
    QCOMPARE(local.level, QStringLiteral("C1")); // more check-ins on the server
    // The base goes with the level: 5 check-ins beat 2, so both come from the server, and 9000
    // replaces 2100.
    QCOMPARE(local.base, std::optional<qint64>(9000));
    // The larger of 30 and 12, not their sum: adding would count the same minutes again at every
    // sync.
    QCOMPARE(local.minutes, 30);
    QCOMPARE(fr.level, QStringLiteral("A2")); // equal, non-zero check-ins: local stays

    const auto h = d.state.history().value(d.state.profileId() + "|de");
    QCOMPARE(h.size(), 40);
    QCOMPARE(h[0].k, QStringLiteral("tt9"));
    QCOMPARE(h[1].k, QStringLiteral("tt1"));
    // The entry has ts 900 on the server and 500 here, so its p of 42 replaces 1.
    QCOMPARE(h[1].p, 42); // newer on the server: replaced
    // The import also reaches the record file, with the same 40 entries.
    QCOMPARE(d.stored("history")[jsonr::sstr(d.state.profileId() + "|de")].size(), 40u);
}

// Which level wins a merge: the side with more check-ins; with none on both sides, the incoming
// one unless some words are known.
void TestAccount::levelMerge_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("level");
    // -1 stands for a record without a base, matching value_or(-1) in the test.
    QTest::addColumn<qint64>("base");
    QTest::newRow("no check-ins, no known words: incoming") << R"({"level":"A2"})"
                                                            << R"({"level":"B2","base":4500})"
                                                            << "B2" << qint64(4500);
    // The base must not come over by itself: when the local level stays, the incoming 4500 is
    // dropped with B2.
    QTest::newRow("no check-ins, words known here: local") << R"({"level":"A2","known":["haus"]})"
                                                           << R"({"level":"B2","base":4500})"
                                                           << "A2" << qint64(-1);
    QTest::newRow("no check-ins, words known there: local")
        << R"({"level":"A2"})"
        << R"({"level":"B2","base":4500,"known":["haus"]})"
        << "A2" << qint64(-1);
    // One check-in against none: the local side wins although no words are known on either side.
    QTest::newRow("check-ins only here: local") << R"({"level":"A2","base":1100,"checks":1})"
                                                << R"({"level":"B2","base":4500})"
                                                << "A2" << qint64(1100);
}

void TestAccount::levelMerge()
{
    QFETCH(QString, local);
    QFETCH(QString, incoming);
    QFETCH(QString, level);
    QFETCH(qint64, base);
    Device d;
    d.progress("de") = Progress::fromJson(Json::parse(local.toStdString()));
    // The row holds only the record of one language; it is wrapped here into a document for de.
    d.state.importSync(
        Json::parse(QString(R"({"progress":{"de":%1}})").arg(incoming).toStdString()), false);
    QCOMPARE(d.progress("de").level, level);
    QCOMPARE(d.progress("de").base.value_or(-1), base);
}

void TestAccount::firstSyncOnlyTakesSettings()
{
    Device d;
    const Json doc = Json::parse(R"({"prefs":{"name":"Other","color":4,"langs":["ko","ja"],
        "pickSource":true,"autoplayNext":false,"episodeInfoInTarget":true}})");
    d.state.importSync(doc, false);
    // With false, the preferences are left alone: the colour is still 0, not 4.
    QCOMPARE(d.state.profile().color, 0);
    d.state.importSync(doc, true);
    const Profile& p = d.state.profile();
    // The name is the exception: even with true, the local one stays and Other is not taken.
    QCOMPARE(p.name, QStringLiteral("Me"));
    QCOMPARE(p.color, 4);
    QCOMPARE(p.langs, (QStringList{"ko", "ja"}));
    QVERIFY(p.pickSource && !p.autoplayNext && p.episodeInfoInTarget);
    d.state.importSync(Json::parse(R"({"prefs":{"langs":[]}})"), true);
    QCOMPARE(d.state.profile().langs, (QStringList{"ko", "ja"})); // an empty list is not taken
}

void TestAccount::malformedDocuments_data()
{
    QTest::addColumn<QString>("doc");
    QTest::newRow("progress is a list") << R"({"progress":[1,2]})";
    // Rows like this one put a sound part beside the broken one. The words chat, chien and tt7
    // mark the sound parts, which must still be merged.
    QTest::newRow("progress entry not an object")
        << R"({"progress":{"de":"x","fr":{"known":["chat"]}}})";
    QTest::newRow("progress entry with bad types")
        << R"({"progress":{"de":{"min":"many"},"fr":{"known":["chat"]}}})";
    QTest::newRow("saved word without w")
        << R"({"progress":{"fr":{"known":["chat"],"saved":[{"m":"x"},{"w":"chien"}]}}})";
    QTest::newRow("history entry without k")
        << R"({"history":{"de":[{"ts":5},{"k":"tt7","ts":6}]}})";
    QTest::newRow("history not a list") << R"({"history":{"de":{"k":"x"}}})";
    QTest::newRow("prefs not an object") << R"({"prefs":[1]})";
    QTest::newRow("prefs with wrong types")
        << R"({"prefs":{"color":"red","langs":"de","pickSource":"yes"}})";
}

void TestAccount::malformedDocuments()
{
    QFETCH(QString, doc);
    Device d;
    d.state.markKnown("haus", "de");
    d.state.recordWatch("de", watched("tt1", 1));
    // Imported with true, or the rows with broken preferences would not be looked at.
    d.state.importSync(Json::parse(doc.toStdString()), true);
    QVERIFY(d.progress("de").known.contains("haus"));
    QVERIFY(d.state.watchEntry("tt1", "de"));
    // The six languages a new profile starts with. The text de in place of a list must not replace
    // them.
    QCOMPARE(d.state.profile().langs.size(), 6);
    // The marker words in the document choose the extra checks, so a new row with a sound part
    // should use one of them.
    if (doc.contains("chat")) QVERIFY(d.progress("fr").known.contains("chat"));
    if (doc.contains("chien")) QVERIFY(d.progress("fr").isSaved("chien"));
    if (doc.contains("tt7")) QVERIFY(d.state.watchEntry("tt7", "de"));
}

void TestAccount::serverErrors()
{
    Device d;
    // Neither this empty answer nor the HTML page below has a JSON message to show, so the text is
    // made from the status code.
    server().http.route("/api/login", FakeServer::Response{500, {}, {}});
    QCOMPARE(failureOf(d.account.signIn("a@b.c", "x")),
             QStringLiteral("Something went wrong (500)."));
    server().http.route("/api/login", FakeServer::text("<html>oops</html>", 502));
    QCOMPARE(failureOf(d.account.signIn("a@b.c", "x")),
             QStringLiteral("Something went wrong (502)."));
    FakeServer::Response slow = FakeServer::json({{"session", "s"}});
    slow.delayMs = 1500;
    server().http.route("/api/login", slow);
    // The answer comes after 1500 ms, well past this limit of 200 ms. It is set only now, so the
    // two requests above run with the usual one.
    d.account.timeout = 200ms;
    QCOMPARE(failureOf(d.account.signIn("a@b.c", "x")),
             QStringLiteral("mirsa’s server didn’t answer. Check your connection."));
    QVERIFY(d.state.profile().session.isEmpty());
}

void TestAccount::oversizedAnswersFail()
{
    Device d;
    // An answer without end can fail only if the limit is applied while the bytes arrive.
    server().http.route("/api/login", FakeServer::endless());
    QCOMPARE(failureText(d.account.signIn("a@b.c", "x")),
             QStringLiteral("The answer is too large (over 8 MiB)"));
    // 8 << 20 is 8388608 bytes, exactly 8 MiB, so this is one byte over the limit.
    server().http.route("/api/login", FakeServer::oversized((8 << 20) + 1));
    QCOMPARE(failureText(d.account.signIn("a@b.c", "x")),
             QStringLiteral("The answer is too large (over 8 MiB)"));
    QVERIFY(d.state.profile().session.isEmpty());
}

void TestAccount::sessionAndPasswordStayWithTheServer()
{
    server().addAccount("ina@example.org", "pw-ina", "Ina");
    Device d;
    wait(d.account.signIn("ina@example.org", "pw-ina"));
    const QByteArray session = d.state.profile().session.toUtf8();
    QVERIFY(!session.isEmpty());
    // The server's address now redirects its answers to some other host.
    FakeServer elsewhere;
    elsewhere.route("/*", FakeServer::json({{"data", nullptr}}));
    // Only the GET of the sync is sent on; the PUT is answered here. The handler refers to
    // elsewhere, a local of this test, and goes with the server when the next init() replaces it.
    server().http.route("/api/sync", [&](const FakeServer::Request& r) {
        return r.method == "GET" ? FakeServer::redirect(elsewhere.url("/sync"))
                                 : FakeServer::json({{"ok", true}});
    });
    wait(d.account.sync());
    // The redirect was followed once, but without the header that carries the session.
    QCOMPARE(elsewhere.requests.size(), 1);
    QVERIFY(!elsewhere.requests[0].headers.contains("authorization"));
    // A sign-in is not sent on there at all: the password stays home.
    server().http.route("/api/login", FakeServer::redirect(elsewhere.url("/login"), 307));
    // A 307 repeats the method and the body, so following it would post the password to the other
    // host. The sign-in fails as if there were no connection, and the count over there stays at 1.
    QCOMPARE(failureOf(d.account.signIn("ina@example.org", "pw-ina")),
             QStringLiteral("No connection to mirsa’s server."));
    QCOMPARE(elsewhere.requests.size(), 1);
    QVERIFY(!elsewhere.requests[0].url.toString().contains(QString::fromUtf8(session)));
}

void TestAccount::expiredSessionSignsOut()
{
    server().addAccount("kim@example.org", "pw", "Kim");
    Device d;
    wait(d.account.signIn("kim@example.org", "pw"));
    d.state.markKnown("haus", "de");
    // Ends the sessions on the server only; the device still holds its own and finds out at the
    // next sync.
    server().expireSessions();
    // A failed sync does not throw, unlike a failed sign-in: the error is kept in lastError(), and
    // wait returns as usual.
    wait(d.account.sync());
    QVERIFY(d.account.lastError()->contains("sign in again"));
    QVERIFY(d.state.profile().session.isEmpty());
    QVERIFY(d.progress("de").known.contains("haus")); // local data stays
    QVERIFY(!d.account.syncing());
}

void TestAccount::failedPutKeepsTheMerge()
{
    server().addAccount("jo@example.org", "pw", "Jo");
    {
        // This device puts fern on the server and is gone before the next one starts, so d can
        // have the word only from the server.
        Device other;
        wait(other.account.signIn("jo@example.org", "pw"));
        other.state.markKnown("fern", "de");
        wait(other.account.sync());
    }
    Device d;
    Profile p = d.state.profile();
    wait(d.account.signIn("jo@example.org", "pw"));
    // Reading still gives the real document and only the PUT fails, so the sync breaks off after
    // its merge.
    server().http.route("/api/sync", [&](const FakeServer::Request& r) {
        if (r.method == "PUT") return FakeServer::Response{503, {}, {}};
        return FakeServer::json({{"data", server().document("jo@example.org")}});
    });
    // A change of its own, so the sync has something from both sides to bring together.
    d.state.markKnown("nah", "de");
    wait(d.account.sync());
    QCOMPARE(*d.account.lastError(), QStringLiteral("Something went wrong (503)."));
    const std::string saved = d.stored("progress").dump();
    QVERIFY(saved.find("fern") != std::string::npos); // the merge is stored, PUT or not
    // A 503 says nothing about the session, so the user stays signed in, unlike after an expired
    // one.
    QVERIFY(!d.state.profile().session.isEmpty());
}

void TestAccount::offlineDeleteChangesNothing()
{
    server().addAccount("off@example.org", "pw", "Off");
    Device d;
    wait(d.account.signIn("off@example.org", "pw"));
    // Changed after the sign-in, and the call below already fails: the address is looked up again
    // for later requests, not kept from when the Account was built.
    qputenv("MIRSA_ACCOUNT_BASE", "http://127.0.0.1:1"); // nothing listens there
    QCOMPARE(failureOf(d.account.deleteAccount()),
             QStringLiteral("No connection to mirsa’s server."));
    // As the server did not confirm the deletion, the device keeps its session and the user can
    // try again.
    QVERIFY(!d.state.profile().session.isEmpty());
}

void TestAccount::deleteAccountSignsOut()
{
    server().addAccount("del@example.org", "pw", "Del");
    Device d;
    wait(d.account.signIn("del@example.org", "pw"));
    wait(d.account.deleteAccount());
    QVERIFY(d.state.profile().session.isEmpty());
    QVERIFY(server().document("del@example.org").is_null());
    // The same answer as for an address that never had an account.
    QCOMPARE(failureOf(d.account.signIn("del@example.org", "pw")),
             QStringLiteral("Wrong email or password"));
}

// Synced data changed: a sync 20 s later (200 ms at this scale); other changes ask for none.
void TestAccount::changesAskForASync_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("syncs");
    // The names in the first column are matched one by one in the test. A name without a branch
    // there would change nothing, so a new row needs its own line.
    QTest::newRow("word marked known") << "markKnown" << true;
    QTest::newRow("watch recorded") << "recordWatch" << true;
    QTest::newRow("active profile changed") << "updateActive" << true;
    QTest::newRow("other profile changed") << "updateOther" << false;
    QTest::newRow("language added") << "toggleLang" << false;
    QTest::newRow("language chosen") << "setLang" << false;
    QTest::newRow("watch removed") << "removeWatch" << false;
}

void TestAccount::changesAskForASync()
{
    QFETCH(QString, change);
    QFETCH(bool, syncs);
    Counted c(0.01);
    if (change == "markKnown") c.state.markKnown("haus", "de");
    if (change == "recordWatch") c.state.recordWatch("de", watched("tt1", 1));
    // The profile is handed back unchanged and still asks for a sync: the call counts, not a
    // difference in the data.
    if (change == "updateActive") c.state.updateProfile(c.state.profile());
    // The second profile in the list is p2, which is not the active one.
    if (change == "updateOther") c.state.updateProfile(c.state.profiles()[1]);
    if (change == "toggleLang") c.state.toggleLang("es");
    if (change == "setLang") c.state.setLang("fr");
    if (change == "removeWatch") c.state.removeWatch("tt1");
    if (syncs) {
        QTRY_COMPARE_WITH_TIMEOUT(c.syncs.size(), 1, 5000);
        // Not before (a coarse timer may fire up to 5 % early).
        QVERIFY2(c.syncs[0] >= 180, qPrintable(QString::number(c.syncs[0])));
    } else {
        // Three times the scaled wait, so a sync that was wrongly asked for would have come by
        // now.
        QTest::qWait(600);
        QCOMPARE(c.syncs.size(), 0);
    }
}

void TestAccount::eachChangeWaitsAnew()
{
    Counted c(0.25); // 5 s
    c.state.markKnown("haus", "de");
    QTest::qWait(1500);
    // Read just before the second change, so the measured gap cannot come out shorter than the
    // real wait.
    const qint64 last = c.clock.elapsed();
    c.state.markKnown("baum", "de");
    QTRY_COMPARE_WITH_TIMEOUT(c.syncs.size(), 1, 15000);
    // 5 s after the second change, not 3.5 s (a coarse timer may fire up to 5 % early).
    QVERIFY2(c.syncs[0] - last >= 4500, qPrintable(QString::number(c.syncs[0] - last)));
    QTest::qWait(300);
    QCOMPARE(c.syncs.size(), 1); // one for the two
}

// The player records the watch every 15 s: a sync still comes, 2 minutes after the first change.
void TestAccount::aRunOfChangesWaitsTwoMinutesAtMost()
{
    Counted c(0.01); // 200 ms, at most 1.2 s
    QList<qint64> changes;
    // Ends with the first sync, or after 10 s so that a sync that does not come fails the check
    // below instead of hanging the test.
    while (c.syncs.isEmpty() && c.clock.elapsed() < 10000) {
        changes << c.clock.elapsed();
        c.state.recordWatch("de", watched("tt1", changes.last()));
        // Shorter than the wait of 200 ms, so each change starts that wait again before it runs
        // out. qWait also runs the event loop, without which no timer could fire.
        QTest::qWait(50); // 5 s scaled
    }
    QVERIFY(!c.syncs.isEmpty());
    // Unless the machine stalled between two changes for longer than the wait, only the limit
    // can have brought it.
    qint64 longestGap = 0;
    // Only gaps between changes made before the sync count; a later change cannot have affected
    // when it came.
    for (qsizetype i = 1; i < changes.size() && changes[i] < c.syncs[0]; ++i)
        longestGap = std::max(longestGap, changes[i] - changes[i - 1]);
    // A 200 ms timer may fire from 190 ms on, so after a gap of 180 or more the ordinary wait
    // could have brought the sync, and its time proves nothing. Otherwise it must be near the
    // limit: 1140 is 1200 less 5 %.
    if (longestGap < 180)
        QVERIFY2(c.syncs[0] - changes[0] >= 1140, qPrintable(QString::number(c.syncs[0])));
}

QTEST_GUILESS_MAIN(TestAccount)
#include "test_account.moc"
