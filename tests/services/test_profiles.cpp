// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/store.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Stores the given preferences first and builds AppState after that, so init() starts from them.
// The defaults make p1 active with de, the first of its languages in twoProfiles.
std::unique_ptr<AppState> startedWith(const TestHome& home, const QString& profilesJson,
                                      const QString& active = "p1", const QString& lang = "de")
{
    auto prefs = home.prefs();
    prefs->setValue("profiles", profilesJson);
    prefs->setValue("profileId", active);
    prefs->setValue("lang", lang);
    // Puts the values in the file now, before the state is built, and not whenever the event loop
    // next gets to it.
    prefs->sync();
    auto s = std::make_unique<AppState>();
    wait(s->init());
    return s;
}

// The two profiles share no language, so a switch from one to the other can't keep the current
// language by chance.
const char* twoProfiles =
    R"([{"id":"p1","name":"Me","langs":["de","fr"]},{"id":"p2","name":"Ana","langs":["es","it"]}])";

// Reads what was written to storage, not what AppState holds, so flush() has to come first when a
// change is to be seen.
Json storedProfiles(const TestHome& home)
{
    return Json::parse(home.stored("profiles").toStdString());
}

} // namespace

// QtTest runs each function whose name has a _data partner once per row of that partner's table.
// Each test builds its own TestHome and AppState, so no profile carries over from one test or row
// to the next.
class TestProfiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addProfileAppendsWithNextColour();
    void selectProfileSwitchesLanguageWhenNeeded();
    void removeProfile_data();
    void removeProfile();
    void toggleLang_data();
    void toggleLang();
    void setLangWritesOnlyLang();
    void sharedServer_data();
    void sharedServer();
    void addonBaseResolvesOncePerProfile();
    void addonBaseNeedsAManifest();
    void avatarOutsideOwnFolderIsIgnored();
};

void TestProfiles::addProfileAppendsWithNextColour()
{
    TestHome home;
    auto s = startedWith(home, twoProfiles);
    QSignalSpy spy(s.get(), &AppState::profilesChanged);
    const Profile p = s->addProfile("Lea", "", {"nl"});
    // toLongLong() gives 0 when the rest of the id is not a number, so the comparison also proves
    // that only digits follow the "p".
    QVERIFY(p.id.startsWith('p') && p.id.mid(1).toLongLong() > 1700000000000);
    // The two stored profiles name no colour; the new one, third in the list, gets 2.
    QCOMPARE(p.color, 2);
    QCOMPARE(s->profiles().last().name, QStringLiteral("Lea"));
    QCOMPARE(s->profileId(), QStringLiteral("p1")); // it does not become active
    QCOMPARE(spy.count(), 1);
    s->flush();
    QCOMPARE(storedProfiles(home).size(), 3u);
}

void TestProfiles::selectProfileSwitchesLanguageWhenNeeded()
{
    TestHome home;
    auto s = startedWith(home, twoProfiles, "p1", "fr");
    // The current fr is not among p2's es and it, so the first of them, es, takes over. That
    // choice stays in memory: the stored "lang" is still fr below.
    s->selectProfile("p2");
    QCOMPARE(s->profile().id, QStringLiteral("p2"));
    QCOMPARE(s->langCode(), QStringLiteral("es"));
    s->flush();
    QCOMPARE(home.stored("profileId"), QStringLiteral("p2"));
    QCOMPARE(home.stored("lang"), QStringLiteral("fr")); // "lang" not written
    s->setLang("it");
    // p2 is already active and learns it, so selecting it again must not fall back to es.
    s->selectProfile("p2");
    QCOMPARE(s->langCode(), QStringLiteral("it")); // learnt by p2: kept
}

void TestProfiles::removeProfile_data()
{
    QTest::addColumn<QString>("profiles");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("activeAfter");
    QTest::newRow("the only profile stays") << R"([{"id":"p1","name":"Me"}])"
                                            << "p1"
                                            << "p1" << QStringList{"p1"} << "p1";
    // With p2 gone, p1 heads the list and becomes active.
    QTest::newRow("active removed: first remaining") << twoProfiles << "p2"
                                                     << "p2" << QStringList{"p1"} << "p1";
    QTest::newRow("other removed") << twoProfiles << "p2"
                                   << "p1" << QStringList{"p2"} << "p2";
    // An id that matches no profile changes neither the list nor the active profile.
    QTest::newRow("unknown id") << twoProfiles << "p1"
                                << "p9" << QStringList{"p1", "p2"} << "p1";
}

void TestProfiles::removeProfile()
{
    QFETCH(QString, profiles);
    QFETCH(QString, active);
    QFETCH(QString, remove);
    QFETCH(QStringList, left);
    QFETCH(QString, activeAfter);
    TestHome home;
    // With p2 active, de is a language that profile does not learn. Starting up keeps it all the
    // same, which is why de is expected in each row.
    auto s = startedWith(home, profiles, active, "de");
    // Creates a record under "<active>|de", for example "p2|de", which must still be there once p2
    // itself is removed.
    s->progressFor("de").minutes = 5;
    s->removeProfile(remove);
    QStringList ids;
    for (const Profile& p : s->profiles())
        ids << p.id;
    QCOMPARE(ids, left);
    QCOMPARE(s->profileId(), activeAfter);
    QCOMPARE(s->langCode(), QStringLiteral("de"));      // unchanged, even when the active one went
    QVERIFY(s->allProgress().contains(active + "|de")); // progress of a removed profile stays
}

// "langs" is JSON text that goes into the profile as it is; "after" is the expected list, in
// order.
void TestProfiles::toggleLang_data()
{
    QTest::addColumn<QString>("langs");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("currentAfter");
    QTest::newRow("add") << R"(["de"])"
                         << "de"
                         << "fr" << QStringList{"de", "fr"} << "de";
    // Taking de out would leave the profile without a language, so the toggle does nothing.
    QTest::newRow("last one stays") << R"(["de"])"
                                    << "de"
                                    << "de" << QStringList{"de"} << "de";
    // Removing de from fr, de, es leaves fr, es. The current language goes to the head of the
    // list, fr, and not to es, which followed de.
    QTest::newRow("current removed: first remaining") << R"(["fr","de","es"])"
                                                      << "de"
                                                      << "de" << QStringList{"fr", "es"} << "fr";
    // The id is not checked against the known languages: zz is appended like any other.
    QTest::newRow("unknown id is harmless") << R"(["de"])"
                                            << "de"
                                            << "zz" << QStringList{"de", "zz"} << "de";
}

void TestProfiles::toggleLang()
{
    QFETCH(QString, langs);
    QFETCH(QString, current);
    QFETCH(QString, toggle);
    QFETCH(QStringList, after);
    QFETCH(QString, currentAfter);
    TestHome home;
    auto s = startedWith(home, QString(R"([{"id":"p1","name":"Me","langs":%1}])").arg(langs), "p1",
                         current);
    s->toggleLang(toggle);
    QCOMPARE(s->profile().langs, after);
    QCOMPARE(s->langCode(), currentAfter);
    QCOMPARE(s->myLangs().size(), after.size());
    QCOMPARE(s->myLangs().last().id, langById(after.last()).id); // "zz" reads as German
    // Read without a flush(): straight after the call the stored language is the one from the
    // start, also in the row where the current one has become fr.
    QCOMPARE(home.stored("lang"), current);
}

void TestProfiles::setLangWritesOnlyLang()
{
    TestHome home;
    auto s = startedWith(home, twoProfiles);
    const QString before = home.stored("profiles");
    QSignalSpy spy(s.get(), &AppState::activeChanged);
    // p1 learns de and fr only. setLang() takes ko anyway and does not add it to the profile, so
    // the stored profiles keep the same text.
    s->setLang("ko");
    QCOMPARE(s->lang().id, QStringLiteral("ko"));
    s->flush();
    QCOMPARE(home.stored("lang"), QStringLiteral("ko"));
    QCOMPARE(home.stored("profiles"), before);
    QCOMPARE(spy.count(), 1);
}

// The rows fix the order of choice: the profile's own server, then the app's server if there is a
// session, then an empty string.
void TestProfiles::sharedServer_data()
{
    QTest::addColumn<QString>("subServer");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("expected");
    // The surrounding spaces go first and then both slashes; a trim of slashes alone would stop at
    // the trailing space.
    QTest::newRow("own server, slashes trimmed") << " https://subs.example// "
                                                 << ""
                                                 << "https://subs.example";
    QTest::newRow("own server wins over account") << "https://subs.example"
                                                  << "tok"
                                                  << "https://subs.example";
    QTest::newRow("signed in: the app's server") << ""
                                                 << "tok"
                                                 << "http://127.0.0.1:1/api";
    QTest::newRow("neither: on this device") << ""
                                             << ""
                                             << "";
}

void TestProfiles::sharedServer()
{
    QFETCH(QString, subServer);
    QFETCH(QString, session);
    QFETCH(QString, expected);
    // Set before the state starts, so the base is in place whenever it is read. The signed-in row
    // expects this base followed by /api.
    qputenv("MIRSA_ACCOUNT_BASE", "http://127.0.0.1:1");
    TestHome home;
    auto s = startedWith(home, twoProfiles);
    // A copy: the changes reach the state only through updateProfile().
    Profile p = s->profile();
    p.subServer = subServer;
    p.session = session;
    s->updateProfile(p);
    QCOMPARE(s->sharedServer(), expected);
    // The environment belongs to the whole process, so the variable is cleared for the tests that
    // follow.
    qunsetenv("MIRSA_ACCOUNT_BASE");
}

void TestProfiles::addonBaseResolvesOncePerProfile()
{
    FakeServer addon;
    addon.route("/u/abc/manifest.json", FakeServer::redirect("/real/cfg/manifest.json"));
    addon.route("/real/cfg/manifest.json", FakeServer::json(FakeServer::addonManifest("x")));
    TestHome home;
    auto s = startedWith(home, twoProfiles);
    Profile p = s->profile();
    // The link lacks the file name and ends in a slash. The request still goes to
    // /u/abc/manifest.json, is redirected, and the base is the final address without the file
    // name: /real/cfg.
    p.manifest = addon.url("/u/abc/");
    s->updateProfile(p);
    QCOMPARE(wait(s->addonBase()), addon.url("/real/cfg"));
    QCOMPARE(wait(s->addonBase()), addon.url("/real/cfg"));
    // Two calls, one request: the second is answered from the first result.
    QCOMPARE(addon.count("/u/abc/manifest.json"), 1);
    // The profile goes back unchanged, yet updateProfile() alone makes the next addonBase() ask
    // the server again, so the count goes from 1 to 2.
    s->updateProfile(s->profile()); // a changed link is resolved again
    wait(s->addonBase());
    QCOMPARE(addon.count("/u/abc/manifest.json"), 2);
}

void TestProfiles::addonBaseNeedsAManifest()
{
    TestHome home;
    auto s = startedWith(home, twoProfiles);
    try {
        // Neither stored profile has a manifest. The failure arrives as a StateError thrown out of
        // wait(), with a text meant for the user.
        wait(s->addonBase());
        QFAIL("expected a failure");
    } catch (const StateError& e) {
        QCOMPARE(e.text(), QStringLiteral("Add your AIOStreams manifest link in Profile first"));
    }
}

void TestProfiles::avatarOutsideOwnFolderIsIgnored()
{
    TestHome home;
    // QFile creates the file but not its folder, so the folder has to be there first.
    home.dir().mkpath("avatars");
    for (const char* name : {"avatars/p1.png", "elsewhere.png"}) {
        QFile f(home.path(name));
        // Both files really exist, so an avatar dropped below is dropped for where it lies and not
        // because it is missing.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString own = home.path("avatars/p1.png");
    const QString json =
        QString(
            R"([{"id":"p1","name":"Me","avatar":"%1"},{"id":"p2","name":"B","avatar":"%2"},{"id":"p3","name":"C","avatar":"%3"}])")
            .arg(own, home.path("elsewhere.png"), home.path("avatars/../elsewhere.png"));
    auto s = startedWith(home, json);
    QCOMPARE(s->profiles()[0].avatar, own);
    QVERIFY(s->profiles()[1].avatar.isEmpty());
    // This path begins with the avatars folder as text and leaves it through "..", so comparing
    // the beginnings of the paths would not be enough.
    QVERIFY(s->profiles()[2].avatar.isEmpty());
}

QTEST_GUILESS_MAIN(TestProfiles)
#include "test_profiles.moc"
