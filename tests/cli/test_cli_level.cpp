// SPDX-License-Identifier: GPL-3.0-or-later
// mirsa cues and mirsa level, run as a learner runs them.

#include "data/languages.h"
#include "services/subs.h"
#include "support/fake_server.h"
#include "support/run_mirsa.h"
#include "support/test_home.h"

#include <QFile>
#include <QLocalServer>
#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Runs the mirsa binary's cues and level commands, plus --help and --version, and checks exit
// codes, JSON output and error text. Tests that level files write subtitles and a frequency list
// into their own TestHome, run the command through mirsa() and parse one JSON line per file. The
// title tests take their data from a FakeServer instead, whose address reaches the command through
// the environment or a stored profile. The Spanish cues and list are shared and built so that the
// score can be worked out by hand, so changing either shifts the numbers expected in several
// tests.
CliRun mirsa(const QStringList& args, const TestHome& home, QHash<QString, QString> env = {})
{
    // Inserted last, so the test's home replaces any MIRSA_HOME already in env.
    env.insert("MIRSA_HOME", home.dir().path());
    return runMirsa(args, env);
}

// Ten two-second cues of twenty listed words; "nube" (rank 1500) is three of them.
const char* const spanishSrt = "1\n00:00:01,000 --> 00:00:03,000\nel gato\n\n"
                               "2\n00:00:04,000 --> 00:00:06,000\nla casa\n\n"
                               "3\n00:00:07,000 --> 00:00:09,000\nel perro\n\n"
                               "4\n00:00:10,000 --> 00:00:12,000\nla nube\n\n"
                               "5\n00:00:13,000 --> 00:00:15,000\nel gato\n\n"
                               "6\n00:00:16,000 --> 00:00:18,000\nla casa\n\n"
                               "7\n00:00:19,000 --> 00:00:21,000\nel perro\n\n"
                               "8\n00:00:22,000 --> 00:00:24,000\nla nube\n\n"
                               "9\n00:00:25,000 --> 00:00:27,000\nel gato\n\n"
                               "10\n00:00:28,000 --> 00:00:30,000\nnube casa\n\n";

QByteArray spanishList()
{
    // Five real words take ranks 1 to 5, the fillers 6 to 1499, and "nube" lands on exactly 1500.
    // The counts never rise down the list, so ranking by position or by count puts "nube" last
    // either way.
    QByteArray list = "el 9000\nla 8000\ncasa 7000\ngato 6000\nperro 5000\n";
    for (int i = 6; i < 1500; ++i) {
        QByteArray w = "qz";
        // Spells i in base 26, lowest digit first: 6 gives "qzg", 27 gives "qzbb", 1499 gives
        // "qzrfc". Each i gives a different word, so no duplicate can shift the ranks, and the
        // prefix keeps fillers apart from the real words.
        for (int k = i; k > 0; k /= 26)
            w += char('a' + k % 26);
        list += w + " 10\n";
    }
    return list + "nube 5\n";
}

} // namespace

class TestCliLevel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cuesPrintsMilliseconds();
    void cuesOfDeeplyNestedTranscripts_data();
    void cuesOfDeeplyNestedTranscripts();
    void cuesRefusesFilesTooLarge_data();
    void cuesRefusesFilesTooLarge();
    void levelsAFileAsComputedByHand();
    void unreadableFileDoesNotStopTheOthers();
    void freqListWithoutWordsFails_data();
    void freqListWithoutWordsFails();
    void helpListsLanguageIds();
    void levellingFilesTouchesNoBus_data();
    void levellingFilesTouchesNoBus();
    void commandsLoadNoDesktopLibrary_data();
    void commandsLoadNoDesktopLibrary();
    void usageErrors_data();
    void usageErrors();
    void levelsCatalogueTitlesThroughTheQueue();
    void levellingTitlesLeavesTheProfilesAlone();
};

void TestCliLevel::cuesPrintsMilliseconds()
{
    TestHome home;
    // Carriage returns and an italic tag are in the input on purpose: neither may reach the text,
    // and 1,250 must come out as 1250 milliseconds.
    writeFile(home.path("a.srt"), "1\r\n00:00:01,250 --> 00:00:02,500\r\n<i>Hola</i>\r\n\r\n");
    const CliRun r = mirsa({"cues", home.path("a.srt")}, home);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed(), QStringLiteral(R"([{"start":1250,"end":2500,"text":"Hola"}])"));
}

void TestCliLevel::cuesOfDeeplyNestedTranscripts_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("printed");
    // The body is the third level: {"segments": [{"body": ...}]}.
    QTest::newRow("a list as the body") << 1 << R"([{"start":1000,"end":2000,"text":"[]"}])";
    // Three containers enclose the body, so 253 brackets make 256 levels in all, the deepest still
    // read; 254 make 257 and the file gives no cues. A body that is a list is printed as its JSON
    // text.
    QTest::newRow("at the bound") << 253
                                  << QString(R"([{"start":1000,"end":2000,"text":")" +
                                             QString(253, '[') + QString(253, ']') + "\"}]");
    QTest::newRow("one past the bound") << 254 << "[]";
    // Far past the bound, where a reader that recursed once per bracket could exhaust the stack.
    QTest::newRow("100000") << 100000 << "[]";
}

// A transcript nested deeper than the readers allow is unreadable as a whole, never a crash.
void TestCliLevel::cuesOfDeeplyNestedTranscripts()
{
    QFETCH(int, depth);
    QFETCH(QString, printed);
    TestHome home;
    // Opening and closing brackets match at every depth, so the JSON is well formed and only its
    // nesting can make it unreadable.
    writeFile(home.path("t.json"), R"({"segments":[{"startTime":1,"endTime":2,"body":)" +
                                       QByteArray(depth, '[') + QByteArray(depth, ']') + "}]}");
    const CliRun r = mirsa({"cues", home.path("t.json")}, home);
    // An unreadable transcript is not a failure for cues: it exits 0 and prints an empty list.
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed(), printed);
}

void TestCliLevel::cuesRefusesFilesTooLarge_data()
{
    QTest::addColumn<QString>("file"); // a name in the home, or an absolute path
    QTest::addColumn<qint64>("size");  // written when `file` is a name
    QTest::addColumn<int>("code");
    QTest::newRow("at the limit") << "at.srt" << maxSubtitleFileBytes << 0;
    QTest::newRow("one byte past") << "past.srt" << maxSubtitleFileBytes + 1 << 1;
    // The device has no end and no useful size to ask for, so the command passes only if the
    // reading itself stops at the limit.
    QTest::newRow("a device that never ends") << "/dev/zero" << qint64(0) << 1;
}

void TestCliLevel::cuesRefusesFilesTooLarge()
{
    QFETCH(QString, file);
    QFETCH(qint64, size);
    QFETCH(int, code);
    TestHome home;
    QString path = file;
    // An absolute path is used as it stands, so the test never writes to the device.
    if (!file.startsWith('/')) {
        // One cue, then blank lines up to the size.
        const QByteArray cue = "1\n00:00:01,000 --> 00:00:02,000\nhola\n";
        path = home.path(file);
        // The cue's own bytes are taken off the padding, so the file is exactly `size` bytes long
        // and the row at the limit still holds one readable cue.
        writeFile(path, cue + QByteArray(size - cue.size(), '\n'));
    }
    const CliRun r = mirsa({"cues", path}, home);
    QCOMPARE(r.code, code);
    if (code == 0) {
        QCOMPARE(r.out.trimmed(), QStringLiteral(R"([{"start":1000,"end":2000,"text":"hola"}])"));
    } else {
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.trimmed(),
                 "mirsa: " + path + ": larger than 20 MiB, too large for a subtitle file");
    }
}

void TestCliLevel::levelsAFileAsComputedByHand()
{
    TestHome home;
    writeFile(home.path("es.srt"), spanishSrt);
    writeFile(home.path("es.txt"), spanishList());
    const CliRun r =
        mirsa({"level", "--lang", "es", "--freq", home.path("es.txt"), home.path("es.srt")}, home);
    QCOMPARE(r.code, 0);
    const Json line = Json::parse(r.out.toStdString());
    QCOMPARE(line["file"].get<std::string>(), home.path("es.srt").toStdString());
    const Json& s = line["score"];
    // 20 tokens, sorted ranks: 17 of rank 5 or better, then 1500 three times.
    QCOMPARE(s["tokens"].get<int>(), 20);
    QCOMPARE(s["r85"].get<int>(), 1500); // index floor(0.85 * 20) = 17
    // Index floor(0.95 * 20) = 19 is the last of the twenty, "nube" again.
    QCOMPARE(s["r95"].get<int>(), 1500);
    QCOMPARE(s["uniques"].get<int>(), 6);
    QVERIFY(s["wpm"].is_null());                   // 20 s of speech is too little to time
    QCOMPARE(s["level"].get<std::string>(), "A2"); // 1500: between 1200 and 2300
    // Json is ordered_json, which keeps the printed order of keys; the plain json type would sort
    // them and put "casa" first. "el" leads with five uses against four for "la".
    QCOMPARE(s["words"].begin().key(), "el");      // most frequent first
    QCOMPARE(s["source"].get<std::string>(), "subtitles");
}

void TestCliLevel::unreadableFileDoesNotStopTheOthers()
{
    TestHome home;
    writeFile(home.path("es.srt"), spanishSrt);
    writeFile(home.path("es.txt"), spanishList());
    writeFile(home.path("short.srt"), "1\n00:00:01,000 --> 00:00:02,000\nhola\n\n");
    // The missing file is named first, so a command that stopped at the first failure would print
    // nothing for the other two.
    const CliRun r = mirsa({"level", "--lang", "es", "--freq", home.path("es.txt"),
                            home.path("missing.srt"), home.path("short.srt"), home.path("es.srt")},
                           home);
    // One unreadable file is enough for exit code 1, though each file still gets its line, in the
    // order of the arguments.
    QCOMPARE(r.code, 1);
    const QStringList lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    const Json missing = Json::parse(lines[0].toStdString());
    QVERIFY(missing["score"].is_null());
    QVERIFY(missing["error"].get<std::string>().find("missing.srt") != std::string::npos);
    const Json tooShort = Json::parse(lines[1].toStdString());
    QVERIFY(tooShort["score"].is_null() && !tooShort.contains("error")); // too few lines: no level
    QCOMPARE(Json::parse(lines[2].toStdString())["score"]["tokens"].get<int>(), 20);
}

void TestCliLevel::freqListWithoutWordsFails_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0');
    // The data holds a zero byte, so its length is passed explicitly; the - 1 drops the terminator
    // the compiler adds. One line even ends in a number, yet the list must still count as having
    // no words.
    static const char binary[] = "\x89PNG\r\n\x1a\n\x00\x01 \xff\xfe\n IHDR 7\n";
    QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1);
    // The second field is a word in two lines and empty in the third, so no line has a count.
    QTest::newRow("words without counts") << QByteArray("el gato\nla casa\nperro \n");
}

// A list that gives no word would level every file C2, a result that says nothing.
void TestCliLevel::freqListWithoutWordsFails()
{
    QFETCH(QByteArray, list);
    TestHome home;
    writeFile(home.path("es.srt"), spanishSrt);
    writeFile(home.path("list.txt"), list);
    const CliRun r = mirsa(
        {"level", "--lang", "es", "--freq", home.path("list.txt"), home.path("es.srt")}, home);
    QCOMPARE(r.code, 1);
    // The subtitle file itself is good, so empty output shows that a bad list stops the command
    // before any score is printed.
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.trimmed(),
             "mirsa: " + home.path("list.txt") + ": no \"word count\" line, not a word list");
}

void TestCliLevel::helpListsLanguageIds()
{
    TestHome home;
    const CliRun r = mirsa({"--help"}, home);
    QCOMPARE(r.code, 0);
    QList<Lang> langs = allLangs();
    langs << englishLang();
    for (const Lang& lang : langs) {
        // A row is two spaces, the id, padding and the name, ending in " (" or a line break. That
        // ending keeps a name from matching as the start of a longer one, and escape() keeps
        // special characters in names literal.
        const QRegularExpression row("\n  " + QRegularExpression::escape(lang.id) + " +" +
                                     QRegularExpression::escape(lang.name) + "( \\(|\n)");
        QVERIFY2(row.match(r.out).hasMatch(), qPrintable(lang.id));
    }
}

void TestCliLevel::levellingFilesTouchesNoBus_data()
{
    QTest::addColumn<bool>("named"); // the list given with --freq, or the support folder's
    QTest::newRow("list named") << true;
    QTest::newRow("support folder's list") << false;
}

void TestCliLevel::levellingFilesTouchesNoBus()
{
    // A session bus that only counts who connects: levelling files needs no keyring and no
    // other service of the session, so a learner's scripts never wake either.
    QFETCH(bool, named);
    TestHome home;
    QLocalServer bus;
    QVERIFY(bus.listen(home.path("bus")));
    writeFile(home.path("es.srt"), spanishSrt);
    // Without --freq the command looks in its home for freq_es.txt, so the file name decides which
    // of the two ways is tested.
    writeFile(home.path(named ? "es.txt" : "freq_es.txt"), spanishList());
    QStringList args{"level", "--lang", "es", home.path("es.srt")};
    if (named) args << "--freq" << home.path("es.txt");
    const CliRun r =
        mirsa(args, home, {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.path("bus")}});
    QCOMPARE(r.code, 0);
    QCOMPARE(Json::parse(r.out.toStdString())["score"]["tokens"].get<int>(), 20);
    QVERIFY(!bus.hasPendingConnections());
}

void TestCliLevel::commandsLoadNoDesktopLibrary_data()
{
    QTest::addColumn<QStringList>("args"); // file names relative to the test home
    QTest::newRow("version") << QStringList{"--version"};
    QTest::newRow("cues") << QStringList{"cues", "es.srt"};
    QTest::newRow("level, list named")
        << QStringList{"level", "--lang", "es", "--freq", "es.txt", "es.srt"};
}

void TestCliLevel::commandsLoadNoDesktopLibrary()
{
    // The dynamic loader names every library it starts: none of the toolkit's screens, the
    // session bus, the keyring or the player.
    QFETCH(QStringList, args);
    TestHome home;
    writeFile(home.path("es.srt"), spanishSrt);
    writeFile(home.path("es.txt"), spanishList());
    // The data rows cannot know the home's path, so file names are made absolute here; options and
    // the language id pass unchanged.
    for (QString& a : args)
        if (a.endsWith(QLatin1String(".srt")) || a.endsWith(QLatin1String(".txt")))
            a = home.path(a);
    // With LD_DEBUG=libs the glibc loader writes its trace to standard error, including a "calling
    // init" line with the path of each library it initialises.
    const CliRun r = mirsa(args, home, {{"LD_DEBUG", "libs"}});
    QCOMPARE(r.code, 0);
    QStringList started;
    static const QRegularExpression init(QStringLiteral("calling init: (\\S+)"));
    // Only the part after the last slash is kept, so the checks do not depend on where libraries
    // are installed.
    for (auto it = init.globalMatch(r.err); it.hasNext();)
        started << it.next().captured(1).section(u'/', -1);
    // Guards the check below: with no trace at all the list would be empty and the test would pass
    // without having looked at anything.
    QVERIFY2(started.contains(QStringLiteral("libQt6Core.so.6")), qPrintable(started.join(' ')));
    // Anchored at the start only, so version suffixes match, and so do longer names: "Qt6Quick"
    // also covers libQt6QuickControls2.
    static const QRegularExpression desktop(
        QStringLiteral("^lib(Qt6(Gui|DBus|Qml|Quick|OpenGL)|qt6keychain|secret|gio|dbus|GL|EGL|"
                       "mpv|xcb|X11|wayland)"));
    const QStringList loaded = started.filter(desktop);
    QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(' ')));
}

void TestCliLevel::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown language") << QStringList{"level", "--lang", "xx", "a.srt"};
    QTest::newRow("no files") << QStringList{"level", "--lang", "de"};
    QTest::newRow("no language") << QStringList{"level", "a.srt"};
    QTest::newRow("option without value") << QStringList{"level", "a.srt", "--lang"};
    QTest::newRow("unknown option") << QStringList{"level", "--fast", "--lang", "de", "a.srt"};
    // The title alone would be valid here; only the value of --type is wrong.
    QTest::newRow("bad type") << QStringList{"level", "--lang",  "de", "--type",
                                             "show",  "--title", "tt1"};
    QTest::newRow("cues without file") << QStringList{"cues"};
}

void TestCliLevel::usageErrors()
{
    QFETCH(QStringList, args);
    TestHome home;
    const CliRun r = mirsa(args, home);
    // a.srt is never created, and a missing file gives code 1, so code 2 shows that the arguments
    // are refused before any file is opened.
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.trimmed().count('\n'), 0); // one line
}

void TestCliLevel::levelsCatalogueTitlesThroughTheQueue()
{
    TestHome home;
    FakeServer server;
    server.route("/freq/es/es_50k.txt", FakeServer::text(spanishList()));
    QByteArray longSrt;
    // Forty cues of eight words give the 320 tokens expected below. Seconds run from 10 to 49, so
    // they always have two digits and need no padding.
    for (int i = 0; i < 40; ++i)
        longSrt += QByteArray::number(i + 1) + "\n00:00:" + QByteArray::number(10 + i) +
                   ",000 --> 00:00:" + QByteArray::number(10 + i) +
                   ",900\nel gato la casa el perro la nube\n\n";
    server.route("/files/a.srt", FakeServer::text(longSrt));
    // The catch-all answers for tt2, which therefore has no subtitles; the tt1 route is added
    // after it so that it takes precedence.
    server.route("/os/subtitles/*", FakeServer::json({{"subtitles", Json::array()}}));
    server.route("/os/subtitles/movie/tt1.json",
                 FakeServer::json(
                     {{"subtitles",
                       {{{"url", server.url("/files/a.srt").toStdString()}, {"lang", "spa"}}}}}));
    QHash<QString, QString> env{{"MIRSA_FREQ_BASE", server.url("/freq")},
                                {"MIRSA_OPENSUBTITLES_BASE", server.url("/os")}};
    const CliRun r =
        mirsa({"level", "--lang", "es", "--title", "tt1", "--title", "tt2"}, home, env);
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    const Json first = Json::parse(lines[0].toStdString());
    QCOMPARE(first["key"].get<std::string>(), "es|tt1");
    QCOMPARE(first["score"]["tokens"].get<int>(), 320);
    QVERIFY(Json::parse(lines[1].toStdString())["score"].is_null()); // no subtitles: no level
    // The score is also stored in the home, with the "|" of its key turned into "_" in the file
    // name.
    QVERIFY(QFileInfo::exists(home.path("scores4/es_tt1.json")));
    // Progress goes to standard error, which leaves standard output as pure JSON lines.
    QVERIFY(r.err.contains("levelling 2 of 2"));
    QVERIFY(home.stored("lang").isEmpty()); // the learner's language is left alone
}

// Profiles of an older version, every key in the clear (so no keyring is asked) and the second
// one active: the command reads them and writes nothing back, not even to move the keys.
void TestCliLevel::levellingTitlesLeavesTheProfilesAlone()
{
    TestHome home;
    FakeServer server; // the profile's own shared-levels server
    // The server knows the key but has a null score for it.
    server.route("/shared/scores", FakeServer::json({{"results", {{"es|tt1", nullptr}}}}));
    Json profiles = Json::array();
    for (const std::string id : {"p1", "p2"}) {
        Json p{{"id", id}, {"name", id}, {"indexers", Json::array()}};
        for (const char* key : {"manifest", "tmdb", "torbox", "groq", "session"})
            p[key] = "PLAIN" + std::string(key) + "-" + id;
        // The profile stores the base address only; the command adds /scores to it.
        p["subServer"] = server.url("/shared").toStdString();
        profiles.push_back(p);
    }
    {
        // The inner block ends the life of prefs before the snapshot below is taken, so its writes
        // belong to the state before the run.
        auto prefs = home.prefs();
        prefs->setValue("profiles", QString::fromStdString(profiles.dump()));
        prefs->setValue("profileId", "p2");
        // Differs from the language being levelled, so saving --lang by mistake would change the
        // file.
        prefs->setValue("lang", "fr");
    }
    const QByteArray before = fileBytes(home.path("preferences.ini"));
    const CliRun r = mirsa({"level", "--lang", "es", "--title", "tt1"}, home);
    QCOMPARE(r.code, 0);
    // The server's address is given nowhere but in the profiles, so this one request proves they
    // were read and the unchanged file is not just the result of ignoring them.
    QCOMPARE(server.count("/shared/scores"), 1);
    // Comparing raw bytes also catches a rewrite that changes only the order or layout of the
    // settings.
    QCOMPARE(fileBytes(home.path("preferences.ini")), before);
}

QTEST_GUILESS_MAIN(TestCliLevel)
#include "test_cli_level.moc"
