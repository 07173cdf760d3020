// SPDX-License-Identifier: GPL-3.0-or-later
// Runs twice: inside a private keyring session (MIRSA_TEST_KEYRING=1) and with no keyring.

#include "platform/secret_store.h"
#include "services/store.h"
#include "support/fake_server.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

bool keyringExpected()
{
    return qEnvironmentVariableIntValue("MIRSA_TEST_KEYRING") == 1;
}

std::unique_ptr<AppState> started()
{
    auto s = std::make_unique<AppState>();
    wait(s->init());
    return s;
}

const QStringList secrets{"https://addon.example/SECRETMANIFEST1/manifest.json",
                          "TMDBSECRET2",
                          "TORBOXSECRET3",
                          "https://subs.example/SUBSECRET4",
                          "GROQSECRET5",
                          "IDXSECRET6",
                          "SESSIONSECRET7"};

// Two profiles as an older version stored them, with keys in the clear: the TMDB key only, or
// every key (then nothing is left to read from a keyring).
QString olderProfiles(bool everyKey)
{
    Json list = Json::array();
    for (const std::string id : {"p1", "p2"}) {
        Json p{{"id", id}, {"name", id}, {"tmdb", "PLAINTMDB-" + id}};
        if (everyKey) {
            for (const char* key : {"manifest", "torbox", "subServer", "groq", "session"})
                p[key] = "PLAIN" + std::string(key) + "-" + id;
            p["indexers"] = Json::array();
        }
        list.push_back(p);
    }
    return QString::fromStdString(list.dump());
}

Profile withSecrets(Profile p)
{
    p.manifest = secrets[0];
    p.tmdb = secrets[1];
    p.torbox = secrets[2];
    p.subServer = secrets[3];
    p.groq = secrets[4];
    p.indexers[1].key = secrets[5];
    p.session = secrets[6];
    return p;
}

} // namespace

class TestSecrets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modeIsAnnounced();
    void secretsNeverInTheClear();
    void keyringRoundTrip();
    void olderPlainSecretsStayUntilAKeyringHasThem_data();
    void olderPlainSecretsStayUntilAKeyringHasThem();
    void keyTypedJustBeforeQuittingIsKept();
    void indexerKeysAreEachIndexersOwn();
    void whatNeedsASecretWaitsForTheKeyring();
};

void TestSecrets::modeIsAnnounced()
{
    TestHome home;
    auto s = started();
    s->updateProfile(withSecrets(s->profile())); // the first write tells whether a store answers
    auto again = started();
    QCOMPARE(again->secretsVolatile(), !keyringExpected());
    if (!keyringExpected())
        QVERIFY(
            QString::fromUtf8(fileBytes(home.path("player.log"))).contains("no keyring answered"));
}

void TestSecrets::secretsNeverInTheClear()
{
    TestHome home;
    auto s = started();
    s->updateProfile(withSecrets(s->profile()));
    s->addProfile("Other", secrets[0], {"fr"});
    s->saveProgress();
    s->flush();
    s->logLine("after saving " + s->profile().name);
    QCOMPARE(s->profile().tmdb, secrets[1]); // usable for this run either way
    // The record file's bytes with its journal: what is on disk, deleted rows' leftovers too.
    const QByteArray prefs =
        fileBytes(home.path("records.db")) + fileBytes(home.path("records.db-wal"));
    const QByteArray log = fileBytes(home.path("player.log"));
    QVERIFY(prefs.contains("Other"));
    for (const QString& secret : secrets) {
        QVERIFY2(!prefs.contains(secret.toUtf8()), qPrintable(secret));
        QVERIFY2(!log.contains(secret.toUtf8()), qPrintable(secret));
    }
}

void TestSecrets::keyringRoundTrip()
{
    if (!keyringExpected())
        QSKIP("no private keyring session (run through tests/support/with-keyring)");
    TestHome home;
    {
        auto s = started();
        QVERIFY(!s->secretsVolatile());
        s->updateProfile(withSecrets(s->profile()));
        s->addProfile("Ana", "", {"es"});
    }
    QTest::qWait(300); // writes are not waited for
    auto s = started();
    QCOMPARE(s->profile().tmdb, secrets[1]);
    QCOMPARE(s->profile().manifest, secrets[0]);
    QCOMPARE(s->profile().indexers[1].key, secrets[5]);
    QCOMPARE(s->profile().session, secrets[6]);
    const QString removed = s->profile().id;
    s->selectProfile(s->profiles()[1].id);
    s->removeProfile(removed);
    QTest::qWait(300);
    const auto r = wait(secret_store::read(removed + "/tmdb", std::chrono::milliseconds(3000)));
    QVERIFY(r.answered);
    QVERIFY(!r.value); // a removed profile's keys leave the keyring with it
}

// Keys an older version kept in the clear are still read, move into a keyring where one
// answers, and otherwise stay where they are, whatever else is saved; the second profile stays
// the active one.
void TestSecrets::olderPlainSecretsStayUntilAKeyringHasThem_data()
{
    QTest::addColumn<bool>("everyKey");
    QTest::newRow("one key in the clear") << false;
    QTest::newRow("every key in the clear") << true;
}

void TestSecrets::olderPlainSecretsStayUntilAKeyringHasThem()
{
    QFETCH(bool, everyKey);
    TestHome home;
    {
        auto prefs = home.prefs();
        prefs->setValue("profiles", olderProfiles(everyKey));
        prefs->setValue("profileId", "p2");
    }
    {
        auto s = started();
        QCOMPARE(s->profileId(), QStringLiteral("p2"));
        QCOMPARE(s->profile().tmdb, QStringLiteral("PLAINTMDB-p2"));
        s->toggleLang("ko"); // any change saves the profiles
        s->selectProfile("p1");
        s->selectProfile("p2");
        const auto stored = [&] {
            s->flush();
            return home.stored("profiles");
        };
        if (keyringExpected())
            QTRY_VERIFY(!stored().contains("PLAIN")); // once the keyring has them
        else
            QVERIFY(stored().contains("PLAINTMDB-p1"));
        QCOMPARE(home.stored("profileId"), QStringLiteral("p2"));
    }
    auto again = started();
    QCOMPARE(again->profile().id, QStringLiteral("p2"));
    for (const Profile& p : again->profiles()) {
        QCOMPARE(p.tmdb, "PLAINTMDB-" + p.id);
        if (everyKey) QCOMPARE(p.groq, "PLAINgroq-" + p.id);
    }
}

// An older version kept indexer keys under the indexer's name, so two of one name shared a key
// and a renamed one lost it. Each now has an entry under its id, moved there once.
void TestSecrets::indexerKeysAreEachIndexersOwn()
{
    TestHome home;
    const auto entry = [](const QString& key) {
        return wait(secret_store::read(key, std::chrono::milliseconds(3000))).value;
    };
    if (keyringExpected()) {
        secret_store::write("p1/indexer:Same", "OLDKEY");
        secret_store::finishWrites(std::chrono::milliseconds(3000));
    }
    home.prefs()->setValue("profiles", R"([{"id":"p1","name":"Me","indexers":[)"
                                       R"({"name":"Same","url":"https://a.example","key":""},)"
                                       R"({"name":"Same","url":"https://b.example","key":""}]}])");
    const auto storedIds = [&] {
        QStringList ids;
        const Json list = Json::parse(home.stored("profiles").toStdString());
        for (const Json& i : list[0]["indexers"])
            ids << QString::fromStdString(i.value("id", "none"));
        return ids;
    };
    if (!keyringExpected()) {
        auto s = started();
        s->toggleLang("ko");
        s->flush();
        // With nothing moved yet, the stored indexers stay as they were, for the next start.
        QCOMPARE(storedIds(), (QStringList{"none", "none"}));
        return;
    }
    {
        auto s = started();
        QCOMPARE(s->profile().indexers[0].key, QStringLiteral("OLDKEY"));
        QCOMPARE(s->profile().indexers[1].key, QStringLiteral("OLDKEY"));
        s->flush(); // the moves end
        QVERIFY(!entry("p1/indexer:Same"));
        Profile p = s->profile();
        p.indexers[1].key = "NEWKEY";
        s->updateProfile(p);
        s->flush();
    }
    {
        auto s = started();
        QCOMPARE(s->profile().indexers[0].key, QStringLiteral("OLDKEY"));
        QCOMPARE(s->profile().indexers[1].key, QStringLiteral("NEWKEY"));
        Profile p = s->profile();
        p.indexers[0].name = "Renamed";
        s->updateProfile(p);
        s->flush();
    }
    auto s = started();
    QCOMPARE(s->profile().indexers[0].key, QStringLiteral("OLDKEY"));
    QCOMPARE(storedIds(), (QStringList{"i0", "i1"}));
    QVERIFY(!entry("p1/indexer:Same") && !entry("p1/indexer:Renamed"));
}

// Run as a process of its own (below): a key typed just before the app quits.
int typeAKeyAndQuit()
{
    auto s = started();
    Profile p = s->profile();
    p.tmdb = "TYPEDATQUIT";
    s->updateProfile(p);
    s->flush(); // what the app does as it quits; the process ends right after
    return 0;
}

void TestSecrets::keyTypedJustBeforeQuittingIsKept()
{
    if (!keyringExpected())
        QSKIP("no private keyring session (run through tests/support/with-keyring)");
    TestHome home;
    QProcess quitter;
    quitter.start(QCoreApplication::applicationFilePath(), {"--type-a-key-and-quit"});
    QVERIFY(quitter.waitForFinished(20000));
    QCOMPARE(quitter.exitCode(), 0);
    const auto r = wait(secret_store::read("p1/tmdb", std::chrono::milliseconds(3000)));
    QVERIFY(r.answered);
    QCOMPARE(r.value, std::optional<QString>("TYPEDATQUIT"));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains("--type-a-key-and-quit")) return typeAKeyAndQuit();
    TestSecrets test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
// The window asks the keyring after its first frame. Until it has answered (or, with none,
// failed to), the add-on link, the levelling queue and the sync wait instead of acting
// without their keys; then each goes on.
void TestSecrets::whatNeedsASecretWaitsForTheKeyring()
{
    FakeServer server;
    server.route("/u/abc/manifest.json", FakeServer::redirect("/real/cfg/manifest.json"));
    server.route("/real/cfg/manifest.json", FakeServer::json(FakeServer::addonManifest()));
    server.route("/shared/scores", FakeServer::json({{"results", {{"de|tt1", nullptr}}}}));
    TestHome home;
    // Links in the clear, as an older version kept them: they are read with the preferences,
    // yet nothing uses them before the keyring has had its say.
    home.prefs()->setValue(
        "profiles",
        QString::fromStdString(Json::array({{{"id", "p1"},
                                             {"name", "Me"},
                                             {"langs", {"de"}},
                                             {"manifest", jsonr::sstr(server.url("/u/abc/"))},
                                             {"subServer", jsonr::sstr(server.url("/shared"))}}})
                                   .dump()));
    AppState s;
    wait(s.init(AppState::ReadWrite, AppState::SecretsLater));
    StateTestSeam::scaleTimers(s, 0.01);
    int syncs = 0;
    s.setSyncRunner([&]() -> QCoro::Task<void> {
        ++syncs;
        co_return;
    });
    QVERIFY(s.secretsPending());

    auto base = s.addonBase();
    Meta title;
    title.id = "tt1";
    title.type = "movie";
    s.queueScore(title);
    s.syncInBackground();
    QVERIFY(s.isScoring("tt1"));
    QTest::qWait(100); // the queue would ask within 4 ms
    QVERIFY(!base.isReady());
    QCOMPARE(server.count("/shared/scores"), 0);
    QCOMPARE(server.count("/u/abc/manifest.json"), 0);
    QCOMPARE(syncs, 0);

    QSignalSpy told(&s, &AppState::secretsPendingChanged);
    wait(s.loadSecrets()); // answered by the private keyring, or failed without one
    QVERIFY(!s.secretsPending());
    QCOMPARE(told.count(), 1);
    QCOMPARE(s.secretsVolatile(), !keyringExpected());
    QCOMPARE(wait(std::move(base)), server.url("/real/cfg"));
    QTRY_COMPARE(server.count("/shared/scores"), 1);
    QTRY_VERIFY(!s.isScoring("tt1"));
    QVERIFY(s.triedScore("tt1"));
    QCOMPARE(syncs, 1);
}

#include "test_secrets.moc"
