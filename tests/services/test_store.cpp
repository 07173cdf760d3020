// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/store.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

std::unique_ptr<AppState> started()
{
    auto state = std::make_unique<AppState>();
    wait(state->init());
    return state;
}

void store(const TestHome& home, const QHash<QString, QString>& values)
{
    auto prefs = home.prefs();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        prefs->setValue(it.key(), it.value());
    prefs->sync();
}

QStringList recovered(const TestHome& home)
{
    return QDir(home.path("recovered")).entryList(QDir::Files);
}

QString readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStart();
    void storedSelectionsAreKept_data();
    void storedSelectionsAreKept();
    void oldScoreDirsAreRemoved();
    void initNotifies();
    void recordsLoadInOrder();
    void corruptValues_data();
    void corruptValues();
    void logLineFormatAndCap();
    void logLineBeforeInitIsHarmless();
    void appStartsWithCorruptPreferences();
};

void TestStore::firstStart()
{
    TestHome home;
    auto s = started();
    QCOMPARE(s->profiles.size(), 1);
    QCOMPARE(s->profile().id, QStringLiteral("p1"));
    QCOMPARE(s->profile().name, QStringLiteral("Me"));
    QCOMPARE(s->profileId, QStringLiteral("p1"));
    QCOMPARE(s->langCode, QStringLiteral("lev"));
    QVERIFY(s->allProgress.isEmpty() && s->history.isEmpty() && s->metas.isEmpty());
    QVERIFY(s->startupNotes.isEmpty());
    QVERIFY(QFileInfo(home.path("scores4")).isDir());
    QVERIFY(QDir(home.path("scores4")).isEmpty());
    QCOMPARE(s->progress().level, QStringLiteral("A1"));
    QVERIFY(s->allProgress.contains("p1|lev")); // created on first use
}

void TestStore::storedSelectionsAreKept_data()
{
    QTest::addColumn<QString>("profileId");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("activeId");
    QTest::addColumn<QString>("langCode");
    QTest::addColumn<QString>("langRow");
    QTest::newRow("removed profile: first is active") << "gone"
                                                      << "fr"
                                                      << "p1"
                                                      << "fr"
                                                      << "fr";
    QTest::newRow("language the profile does not learn stays") << "p2"
                                                               << "ko"
                                                               << "p2"
                                                               << "ko"
                                                               << "ko";
    QTest::newRow("unknown language id: German row, id kept") << "p2"
                                                              << "xx"
                                                              << "p2"
                                                              << "xx"
                                                              << "de";
    QTest::newRow("no lang key: first language of the profile") << "p2"
                                                                << ""
                                                                << "p2"
                                                                << "sv"
                                                                << "sv";
}

void TestStore::storedSelectionsAreKept()
{
    QFETCH(QString, profileId);
    QFETCH(QString, lang);
    QFETCH(QString, activeId);
    QFETCH(QString, langCode);
    QFETCH(QString, langRow);
    TestHome home;
    QHash<QString, QString> values{
        {"profiles", R"([{"id":"p1","name":"Me"},{"id":"p2","name":"Ana","langs":["sv","fr"]}])"},
        {"profileId", profileId}};
    if (!lang.isEmpty()) values.insert("lang", lang);
    store(home, values);
    auto s = started();
    QCOMPARE(s->profile().id, activeId);
    QCOMPARE(s->profileId, activeId);
    QCOMPARE(s->langCode, langCode);
    QCOMPARE(s->lang().id, langRow);
}

void TestStore::oldScoreDirsAreRemoved()
{
    TestHome home;
    for (const char* d : {"scores/de", "scores2", "scores3/de", "scores4"})
        home.dir().mkpath(d);
    QFile kept(home.path("scores4/de|tt1.json"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("{}");
    kept.close();
    auto s = started();
    QTRY_VERIFY(!QFileInfo::exists(home.path("scores")) &&
                !QFileInfo::exists(home.path("scores2")) &&
                !QFileInfo::exists(home.path("scores3")));
    QVERIFY(QFileInfo::exists(home.path("scores4/de|tt1.json")));
}

void TestStore::initNotifies()
{
    TestHome home;
    AppState s;
    QSignalSpy spy(&s, &AppState::changed);
    wait(s.init());
    QCOMPARE(spy.count(), 1);
}

void TestStore::recordsLoadInOrder()
{
    TestHome home;
    store(
        home,
        {{"progress", R"({"p1|de":{"level":"B2","min":40},"p7|fr":{}})"},
         {"history", R"({"p1|de":[{"k":"tt2","p":5},{"k":"tt1"}]})"},
         {"metas",
          R"({"movie|Lola":{"id":"tt9","type":"movie","name":"Lola"},"series|Dark":{"id":"tt5","name":"Dark"}})"}});
    auto s = started();
    QCOMPARE(s->allProgress.value("p1|de").level, QStringLiteral("B2"));
    QVERIFY(s->allProgress.contains("p7|fr")); // other profiles' progress is kept as it is
    const auto h = s->history.value("p1|de");
    QCOMPARE(h.size(), 2);
    QCOMPARE(h[0].k, QStringLiteral("tt2"));
    QCOMPARE(s->metas.value("series|Dark").type, QStringLiteral("series"));
    QCOMPARE(s->metas.value("movie|Lola").scoreId(), QStringLiteral("tt9"));
}

// For each key: a stored value, and what must survive it.
void TestStore::corruptValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kept"); // records that still load
    QTest::newRow("profiles not json") << "profiles"
                                       << "[{\"id\":" << 0;
    QTest::newRow("profiles an object") << "profiles"
                                        << R"({"id":"p1"})" << 0;
    QTest::newRow("profiles one bad of three")
        << "profiles"
        << R"([{"id":"a","name":"A"},{"name":"no id"},{"id":"c","name":"C"}])" << 2;
    QTest::newRow("progress not json") << "progress"
                                       << "\x01\x02garbage" << 0;
    QTest::newRow("progress a list") << "progress"
                                     << "[1,2]" << 0;
    QTest::newRow("progress one bad record")
        << "progress"
        << R"({"p1|de":{"min":"x"},"p1|fr":{"level":"B1"}})" << 1;
    QTest::newRow("history not json") << "history"
                                      << "{{" << 0;
    QTest::newRow("history list is a number") << "history"
                                              << R"({"p1|de":5,"p1|fr":[{"k":"a"}]})" << 1;
    QTest::newRow("history one bad entry") << "history"
                                           << R"({"p1|de":[{"k":"a"},{"p":1},{"k":"c"}]})" << 2;
    QTest::newRow("metas not json") << "metas"
                                    << "nope" << 0;
    QTest::newRow("metas one not an object") << "metas"
                                             << R"({"movie|A":{"id":"tt1"},"movie|B":"x"})" << 1;
    QTest::newRow("metas nested too deep")
        << "metas"
        << R"({"movie|A":{"id":"tt1","name":)" + QString(100000, '[') + QString(100000, ']') + "}}"
        << 0;
}

void TestStore::corruptValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, kept);
    TestHome home;
    store(home, {{key, value}});
    auto s = started();

    int loaded = 0;
    if (key == "profiles") {
        loaded = kept == 0 ? 0 : int(s->profiles.size());
        QVERIFY(!s->profiles.isEmpty()); // a profile to start with, always
        if (kept == 0) QCOMPARE(s->profile().id, QStringLiteral("p1"));
    } else if (key == "progress") {
        loaded = int(s->allProgress.size());
    } else if (key == "history") {
        for (const auto& list : s->history)
            loaded += int(list.size());
    } else {
        loaded = int(s->metas.size());
    }
    QCOMPARE(loaded, kept);

    // The unreadable value is kept aside byte for byte, logged, and reported once.
    const QStringList copies = recovered(home);
    QCOMPARE(copies.size(), 1);
    QVERIFY(copies[0].startsWith(key + "-"));
    QCOMPARE(readFile(home.path("recovered/" + copies[0])), value);
    QVERIFY(readFile(home.path("player.log")).contains('"' + key + '"'));
    QCOMPARE(s->startupNotes.size(), 1);
    QVERIFY(s->startupNotes[0].contains(key));
}

void TestStore::logLineFormatAndCap()
{
    TestHome home;
    auto s = started();
    QFile::remove(home.path("player.log"));
    s->logLine("first");
    s->logLine("second");
    const QStringList lines = readFile(home.path("player.log")).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    static const QRegularExpression line(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d second$)");
    QVERIFY2(line.match(lines[1]).hasMatch(), qPrintable(lines[1]));

    QFile big(home.path("player.log"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(200001, 'x'));
    big.close();
    s->logLine("after the cap");
    const QStringList after = readFile(home.path("player.log")).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(after.size(), 1);
    QVERIFY(after[0].endsWith(" after the cap"));

    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(200000, 'x'));
    big.close();
    s->logLine("at the cap");
    QVERIFY(QFileInfo(home.path("player.log")).size() > 200000); // 200000 is not over the cap
}

void TestStore::logLineBeforeInitIsHarmless()
{
    TestHome home;
    AppState s;
    s.logLine("nowhere to go");
    QVERIFY(!QFileInfo::exists(home.path("player.log")));
}

// The real program, headless: whatever the preferences hold, it starts and keeps running.
void TestStore::appStartsWithCorruptPreferences()
{
    TestHome home;
    store(home, {{"profiles", "[{\"id\":"},
                 {"profileId", "x"},
                 {"lang", "\xff"},
                 {"progress", "[]"},
                 {"history", R"({"p1|de":[{"p":"x"}]})"},
                 {"metas", "{"}});
    QProcess mirsa;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MIRSA_HOME", home.dir().path());
    mirsa.setProcessEnvironment(env);
    mirsa.start(QStringLiteral(MIRSA_BINARY), {});
    QVERIFY(mirsa.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(recovered(home).size() == 4, 10000);
    QVERIFY(!mirsa.waitForFinished(1500)); // still running
    QVERIFY(QFileInfo(home.path("scores4")).isDir());
    mirsa.terminate();
    QVERIFY(mirsa.waitForFinished(5000));
    // SIGTERM ends the loop normally, which is where pending saves are written.
    QCOMPARE(mirsa.exitStatus(), QProcess::NormalExit);
    QCOMPARE(mirsa.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
