// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/store.h"
#include "support/failing_disk.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

namespace {

// Each call is a new start over whatever the home holds at that moment. It returns once init() has
// run to its end, so a test can look at the loaded records at once, and a second call shows what
// reached the disk.
std::unique_ptr<AppState> started()
{
    auto state = std::make_unique<AppState>();
    wait(state->init());
    return state;
}

// Plants raw strings in the preferences before a start. Nothing checks them, so broken values go
// in as they are; the sync puts them on disk before the state reads them.
void store(const TestHome& home, const QHash<QString, QString>& values)
{
    auto prefs = home.prefs();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        prefs->setValue(it.key(), it.value());
    prefs->sync();
}

// Gives the names of the copies set aside at start-up. A folder that was not made gives an empty
// list, the same as one with no copies.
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

// A saved word of about 150 bytes in the preferences.
SavedWord word(int i)
{
    // The word and the last number change with i, so word(0) to word(299) are 300 separate entries
    // and none can pass for a repeat of another.
    return {QStringLiteral("wort%1").arg(i), QStringLiteral("a meaning"),
            QStringLiteral("Die Zeile, in der das Wort vorkam, ist ein ganzer Satz."),
            QStringLiteral("Dark"), 1700000000000 + i};
}

// The fixed start of the message. The tests append the reason they expect and compare with
// saveProblem().
const QString cannotSave = QStringLiteral("mirsa can't save your changes: ");

} // namespace

// Runs the whole state over a temporary home: a test plants files, starts a state, changes
// something, flushes, then looks at the disk or starts a second state. Every test makes its own
// TestHome, so no records pass from one to the next. A slot ending in _data gives the rows its
// namesake runs through.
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
    void failedSaveKeepsTheLastGoodFile_data();
    void failedSaveKeepsTheLastGoodFile();
    void damagedPreferencesAreCopiedFirst();
    void unreadablePreferencesAreNeverReplaced_data();
    void unreadablePreferencesAreNeverReplaced();
    void storedFilesAreTheOwnersOnly_data();
    void storedFilesAreTheOwnersOnly();
};

void TestStore::firstStart()
{
    TestHome home;
    auto s = started();
    QCOMPARE(s->profiles().size(), 1);
    QCOMPARE(s->profile().id, QStringLiteral("p1"));
    QCOMPARE(s->profile().name, QStringLiteral("Me"));
    QCOMPARE(s->profileId(), QStringLiteral("p1"));
    QCOMPARE(s->langCode(), QStringLiteral("lev"));
    // This has to come before progress() is called below, since that call adds a record for the
    // active profile and language, and the map would no longer be empty.
    QVERIFY(s->allProgress().isEmpty() && s->history().isEmpty() && s->metas().isEmpty());
    QVERIFY(s->startupNotes().isEmpty());
    QVERIFY(QFileInfo(home.path("scores4")).isDir());
    QVERIFY(QDir(home.path("scores4")).isEmpty());
    QCOMPARE(s->progress().level, QStringLiteral("A1"));
    QVERIFY(s->allProgress().contains("p1|lev")); // created on first use
}

// The first two columns are what is stored, the other three what the state must make of it. An
// empty lang stands for a key that is not there.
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
    // A missing key is the case to test, not an empty value, so for "" nothing is written.
    if (!lang.isEmpty()) values.insert("lang", lang);
    store(home, values);
    auto s = started();
    QCOMPARE(s->profile().id, activeId);
    QCOMPARE(s->profileId(), activeId);
    // The stored code and the language row are checked apart because they can differ: with "xx"
    // stored, langCode() stays "xx" while lang() falls back to the German row. Keeping the code
    // means the user's choice is not overwritten by the fallback.
    QCOMPARE(s->langCode(), langCode);
    QCOMPARE(s->lang().id, langRow);
}

void TestStore::oldScoreDirsAreRemoved()
{
    TestHome home;
    for (const char* d : {"scores/de", "scores2", "scores3/de", "scores4"})
        home.dir().mkpath(d);
    // A file in the current folder shows that the clean-up goes by folder and leaves scores4 and
    // its contents alone.
    QFile kept(home.path("scores4/de|tt1.json"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("{}");
    kept.close();
    auto s = started();
    // Polled, so the folders may still be going away after init() has returned.
    QTRY_VERIFY(!QFileInfo::exists(home.path("scores")) &&
                !QFileInfo::exists(home.path("scores2")) &&
                !QFileInfo::exists(home.path("scores3")));
    QVERIFY(QFileInfo::exists(home.path("scores4/de|tt1.json")));
}

void TestStore::initNotifies()
{
    // Built by hand instead of through started(), because the spy has to be attached before init()
    // for its signal to be counted.
    TestHome home;
    AppState s;
    QSignalSpy spy(&s, &AppState::activeChanged);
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
    QCOMPARE(s->allProgress().value("p1|de").level, QStringLiteral("B2"));
    QVERIFY(s->allProgress().contains("p7|fr")); // other profiles' progress is kept as it is
    const auto h = s->history().value("p1|de");
    QCOMPARE(h.size(), 2);
    QCOMPARE(h[0].k, QStringLiteral("tt2"));
    // The stored record for Dark has no type. It still loads as "series", the part of its key
    // before the bar.
    QCOMPARE(s->metas().value("series|Dark").type, QStringLiteral("series"));
    QCOMPARE(s->metas().value("movie|Lola").scoreId(), QStringLiteral("tt9"));
}

// For each key: a stored value, and what must survive it.
void TestStore::corruptValues_data()
{
    // Damage comes in two sizes. A value that is not JSON, or not the expected list or object,
    // loses everything, so kept is 0. In one of the right shape, just the bad record is dropped
    // and its neighbours load.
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
    // The min here is a string where a number belongs, and that costs the whole p1|de record;
    // p1|fr remains, so one is kept.
    QTest::newRow("progress one bad record")
        << "progress"
        << R"({"p1|de":{"min":"x"},"p1|fr":{"level":"B1"}})" << 1;
    // The damage sits one level deeper: the saved word without w is dropped, but its record stays,
    // with "gut" and the known word. So kept is 1.
    QTest::newRow("progress one saved word without w")
        << "progress"
        << R"({"p1|de":{"level":"B1","saved":[{"w":"gut"},{"m":"no word"}],"known":["ja"]}})" << 1;
    QTest::newRow("history not json") << "history"
                                      << "{{" << 0;
    // For history, kept counts entries, not lists: the number under p1|de gives none and the list
    // under p1|fr gives one.
    QTest::newRow("history list is a number") << "history"
                                              << R"({"p1|de":5,"p1|fr":[{"k":"a"}]})" << 1;
    QTest::newRow("history one bad entry") << "history"
                                           << R"({"p1|de":[{"k":"a"},{"p":1},{"k":"c"}]})" << 2;
    QTest::newRow("metas not json") << "metas"
                                    << "nope" << 0;
    QTest::newRow("metas one not an object") << "metas"
                                             << R"({"movie|A":{"id":"tt1"},"movie|B":"x"})" << 1;
    // The brackets match, so this is well-formed JSON, but 100000 levels could exhaust the stack
    // of code that descends by recursion. The value has to be refused whole, the good id with it.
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
        // When no stored profile is readable the state makes one itself, so the size would be 1.
        // That one is not a loaded record: it counts as 0 here and is checked by its id below.
        loaded = kept == 0 ? 0 : int(s->profiles().size());
        QVERIFY(!s->profiles().isEmpty()); // a profile to start with, always
        if (kept == 0) QCOMPARE(s->profile().id, QStringLiteral("p1"));
    } else if (key == "progress") {
        loaded = int(s->allProgress().size());
        if (value.contains("gut")) { // the bad word alone is left out
            QCOMPARE(s->allProgress().value("p1|de").saved.size(), 1);
            QVERIFY(s->allProgress().value("p1|de").known.contains("ja"));
        }
    } else if (key == "history") {
        for (const auto& list : s->history())
            loaded += int(list.size());
    } else {
        loaded = int(s->metas().size());
    }
    QCOMPARE(loaded, kept);

    // The unreadable value is kept aside byte for byte, logged, and reported once.
    const QStringList copies = recovered(home);
    // One copy per damaged value, even when part of it loaded: for the list with one bad profile
    // of three, the copy holds all three, as the comparison with the full value shows.
    QCOMPARE(copies.size(), 1);
    QVERIFY(copies[0].startsWith(key + "-"));
    QCOMPARE(readFile(home.path("recovered/" + copies[0])), value);
    QVERIFY(readFile(home.path("player.log")).contains('"' + key + '"'));
    QCOMPARE(s->startupNotes().size(), 1);
    QVERIFY(s->startupNotes()[0].contains(key));
}

void TestStore::logLineFormatAndCap()
{
    TestHome home;
    auto s = started();
    // Start-up may have logged lines of its own; without them the count below is exact.
    QFile::remove(home.path("player.log"));
    s->logLine("first");
    s->logLine("second");
    const QStringList lines = readFile(home.path("player.log")).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // A line is the time to the second, with a T between day and hour, then one space and the
    // text.
    static const QRegularExpression line(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d second$)");
    QVERIFY2(line.match(lines[1]).hasMatch(), qPrintable(lines[1]));

    QFile big(home.path("player.log"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // One byte over the cap. The next line then starts the file anew, so it is the one line left
    // and the 200001 bytes are gone.
    big.write(QByteArray(200001, 'x'));
    big.close();
    s->logLine("after the cap");
    const QStringList after = readFile(home.path("player.log")).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(after.size(), 1);
    QVERIFY(after[0].endsWith(" after the cap"));

    QVERIFY(big.open(QIODevice::WriteOnly));
    // Exactly at the cap the line is appended. A file started anew would hold some 30 bytes, so a
    // size above 200000 proves the old content is still there.
    big.write(QByteArray(200000, 'x'));
    big.close();
    s->logLine("at the cap");
    QVERIFY(QFileInfo(home.path("player.log")).size() > 200000); // 200000 is not over the cap
}

void TestStore::logLineBeforeInitIsHarmless()
{
    TestHome home;
    // Without init() the state has not opened its home, so a line is dropped quietly and no file
    // is made.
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
    // The offscreen platform lets the program run without a display, and MIRSA_HOME points it at
    // the planted preferences.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MIRSA_HOME", home.dir().path());
    mirsa.setProcessEnvironment(env);
    mirsa.start(QStringLiteral(MIRSA_BINARY), {});
    QVERIFY(mirsa.waitForStarted());
    // Six values are planted but four copies expected: profiles, progress, history and metas are
    // damaged records, while the odd profileId and lang are merely ids that match nothing. Waiting
    // for the copies also shows that loading got through all four.
    QTRY_VERIFY_WITH_TIMEOUT(recovered(home).size() == 4, 10000);
    QVERIFY(!mirsa.waitForFinished(1500)); // still running
    QVERIFY(QFileInfo(home.path("scores4")).isDir());
    mirsa.terminate();
    QVERIFY(mirsa.waitForFinished(5000));
    // SIGTERM ends the loop normally, which is where pending saves are written.
    QCOMPARE(mirsa.exitStatus(), QProcess::NormalExit);
    QCOMPARE(mirsa.exitCode(), 0);
}

// A save the disk refuses (a full small tmpfs, where the test may mount one, or a cap on file
// size, always) leaves what was written before, is told once, and the next change that the
// disk takes writes everything that waited.
void TestStore::failedSaveKeepsTheLastGoodFile_data()
{
    // The reasons are SQLite's own messages for a full disk and for a write that failed, shown
    // after the fixed start of the message.
    QTest::addColumn<bool>("tmpfs");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << true << "database or disk is full";
    QTest::newRow("file size cap") << false << "disk I/O error";
}

void TestStore::failedSaveKeepsTheLastGoodFile()
{
    QFETCH(bool, tmpfs);
    QFETCH(QString, reason);
    TestHome home;
    // Declared before the state, so it is destroyed after it: the small disk must not go away
    // while the state still has files there.
    std::optional<SmallDisk> disk;
    QString where = home.dir().path();
    if (tmpfs) {
        disk.emplace(512);
        if (!disk->error().isEmpty()) QSKIP(qPrintable("cannot mount a tmpfs: " + disk->error()));
        where = disk->path("home");
        // Set before the state starts, so that its records land on the small disk and not in the
        // temporary home.
        qputenv("MIRSA_HOME", where.toUtf8());
    }
    // Counts the words in the stored record. The running state would not do, as it holds all the
    // words in memory whether or not a save went through.
    const auto storedSaved = [&] {
        const Json progress = Json::parse(home.stored("progress").toStdString());
        return progress["p1|de"]["saved"].size();
    };
    auto s = started();
    QSignalSpy told(s.get(), &AppState::saveProblemChanged);
    for (int i = 0; i < 3; ++i)
        s->saveWord(word(i), "de");
    s->flush();
    QCOMPARE(storedSaved(), 3u);

    std::optional<FileSizeCap> cap;
    if (tmpfs) {
        disk->fill(8192);
    } else {
        // The cap is set from the largest record file, journal included, so that it bites soon
        // whatever that size is. With a largest file of 32768 bytes it is 36864: the files already
        // written fit, but the 297 words to come, about 45 kB, do not.
        qint64 largest = 0;
        for (const QFileInfo& f : QDir(where).entryInfoList({"records.db*"}, QDir::Files))
            largest = std::max(largest, f.size());
        cap.emplace(largest + 4096);
    }
    for (int i = 3; i < 300; ++i) // some 45 kB of saved words
        s->saveWord(word(i), "de");
    s->flush();
    QCOMPARE(s->saveProblem(), cannotSave + reason);
    // A second change while the disk still refuses. The save fails again for the same reason, so
    // no new signal may come.
    s->markKnown("haus", "de");
    s->flush();
    QCOMPARE(told.count(), 1); // told once, not at every save
    cap.reset();
    QCOMPARE(storedSaved(), 3u); // what was written stays as it was

    if (tmpfs) disk->unfill();
    // One small change is enough to write all that waited: words 3 to 299 and "haus" go out along
    // with "baum".
    s->markKnown("baum", "de");
    s->flush();
    QVERIFY(s->saveProblem().isEmpty());
    // The second signal is the problem being cleared.
    QCOMPARE(told.count(), 2);
    // Read by a second state, so the 300 words and both known ones come from disk and not from the
    // first state's memory.
    auto again = started();
    QCOMPARE(again->progressFor("de").saved.size(), 300);
    QVERIFY(again->progressFor("de").known.contains("haus"));
    QVERIFY(again->progressFor("de").known.contains("baum"));
}

void TestStore::damagedPreferencesAreCopiedFirst()
{
    TestHome home;
    QByteArray noise;
    // A fixed seed gives the same 4000 bytes on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int i = 0; i < 4000; ++i)
        noise += char(random.bounded(256));
    writeFile(home.path("preferences.ini"), noise);
    auto s = started();
    const QStringList copies = recovered(home);
    QCOMPARE(copies.size(), 1);
    QVERIFY(copies[0].startsWith("preferences-") && copies[0].endsWith(".ini"));
    QCOMPARE(fileBytes(home.path("recovered/" + copies[0])), noise);
    QCOMPARE(s->startupNotes().size(), 1);
    // The note names the full path of the copy, so the user can find it.
    QVERIFY(s->startupNotes()[0].contains(home.path("recovered/" + copies[0])));
    QVERIFY(s->saveProblem().isEmpty());
    s->setLang("fr"); // the copy is kept, so the records may be written
    s->flush();
    QCOMPARE(home.stored("lang"), QStringLiteral("fr"));
}

void TestStore::unreadablePreferencesAreNeverReplaced_data()
{
    QTest::addColumn<bool>("loop");
    QTest::newRow("a loop of links") << true;
    QTest::newRow("no permission to read") << false;
}

void TestStore::unreadablePreferencesAreNeverReplaced()
{
    QFETCH(bool, loop);
    TestHome home;
    const QString file = home.path("preferences.ini");
    if (loop) {
        // A link that points to itself cannot be opened by any user, so this row also works as
        // root, unlike the one about permissions.
        QVERIFY(QFile::link(file, file));
    } else {
        if (::geteuid() == 0) QSKIP("root may read any file");
        writeFile(file, "[General]\nlang=fr\n");
        QVERIFY(QFile::setPermissions(file, {}));
    }
    auto s = started();
    // Only the start is compared, because what follows the bracket is a reason that differs
    // between the two rows.
    QVERIFY2(s->saveProblem().startsWith(cannotSave + "the preferences file can't be read ("),
             qPrintable(s->saveProblem()));
    // Attached after the start on purpose: the problem is already known by then, and the changes
    // below must not announce it again.
    QSignalSpy told(s.get(), &AppState::saveProblemChanged);
    s->setLang("de");
    s->markKnown("haus");
    s->flush();
    QCOMPARE(told.count(), 0); // told at start-up already
    if (loop) {
        // Had a save put a new file in its place, the link would be gone.
        QCOMPARE(QFileInfo(file).symLinkTarget(), file);
    } else {
        // The test needs the right to read back before it can compare. The old bytes show that
        // neither the changes nor the flush touched the file.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(fileBytes(file), QByteArray("[General]\nlang=fr\n"));
    }
}

void TestStore::storedFilesAreTheOwnersOnly_data()
{
    QTest::addColumn<bool>("earlier");
    QTest::newRow("support folder made now") << false;
    QTest::newRow("support folder of an earlier version") << true;
}

void TestStore::storedFilesAreTheOwnersOnly()
{
    QFETCH(bool, earlier);
    TestHome home;
    const QString support = home.path("support");
    // A folder inside the home that does not exist yet, so in the first row the state has to make
    // it, with the right mode, by itself.
    qputenv("MIRSA_HOME", support.toUtf8());
    if (earlier) {
        // Others may read and enter this folder, and read the file in it. Start-up has to take
        // those rights away, not just create new files correctly.
        QVERIFY(QDir().mkdir(support, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther));
        // The broken metas value makes start-up set a copy aside, so the mode of the recovered
        // folder and of the copy can be checked too.
        writeFile(support + "/preferences.ini", "[General]\nmetas=nope\n");
        QVERIFY(QFile::setPermissions(support + "/preferences.ini",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    }
    auto s = started();
    s->setLang("fr");
    s->logLine("a line");
    // Storing "no score" writes a file as well, which gives the mode check below its score file.
    wait(s->storeScore("de", "tt1", std::nullopt));
    // Read and write for the owner is 0600 for files; a folder also needs the right to enter it,
    // which makes 0700.
    const QFile::Permissions file = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions folder = file | QFile::ExeOwner;
    s->flush();
    QCOMPARE(modeOf(support), folder);
    // Checked while the state is still alive: SQLite normally deletes the -wal and -shm files when
    // the last connection closes.
    for (const char* name : {"/records.db", "/records.db-wal", "/records.db-shm"})
        QCOMPARE(modeOf(support + name), file);
    // After the start the earlier preferences are found under the .bak name, and they hold the
    // same private data, so they need the same mode.
    if (earlier) QCOMPARE(modeOf(support + "/preferences.ini.bak"), file);
    QCOMPARE(modeOf(support + "/player.log"), file);
    QCOMPARE(modeOf(support + "/scores4"), folder);
    QCOMPARE(modeOf(support + "/scores4/de_tt1.json"), file);
    if (earlier) {
        QCOMPARE(modeOf(support + "/recovered"), folder);
        const QStringList copies = QDir(support + "/recovered").entryList(QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(modeOf(support + "/recovered/" + copies[0]), file);
    }
}

// Makes an application object without a GUI, enough for the event loop the tests wait on. The one
// test that needs the window runs the real program as a process of its own.
QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
