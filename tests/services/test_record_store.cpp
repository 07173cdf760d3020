// SPDX-License-Identifier: GPL-3.0-or-later
// The record file: an older version's preferences move in whole at the first start, and a
// change writes its own rows, whatever else the file holds.

#include "services/record_store.h"
#include "services/store.h"
#include "support/failing_disk.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QFile>
#include <QSettings>
#include <QTest>

using Values = QHash<QString, QString>;

namespace {

// Stores nothing itself: each test first lays out the files that this start is to find.
std::unique_ptr<AppState> started()
{
    auto state = std::make_unique<AppState>();
    wait(state->init());
    return state;
}

// The same i always gives the same word, so a test can work out what to expect without keeping a
// list. The last value falls as i grows, so appending word(0), word(1) and so on gives newest
// first.
SavedWord word(int i)
{
    return {QStringLiteral("wort%1").arg(i), QStringLiteral("a meaning"),
            QStringLiteral("Die Zeile, in der das Wort vorkam, ist ein ganzer Satz."),
            QStringLiteral("Dark"), 1700000000000 - i};
}

// "progress" as an older version wrote it: `saved` and `known` words, newest saved first.
QString progressJson(int saved, int known, const QString& level)
{
    Progress p;
    p.level = level;
    p.minutes = 42;
    for (int i = 0; i < saved; ++i)
        p.saved.append(word(i));
    for (int i = 0; i < known; ++i)
        p.known.insert(QStringLiteral("kennt%1").arg(i));
    // The record goes under "p1|de", the key of profile p1 and German, which the tests read back
    // through progressFor("de").
    return QString::fromStdString(Json({{"p1|de", p.toJson()}}).dump());
}

// Bytes this process has handed to write() so far.
qint64 bytesWritten()
{
    // Linux keeps these counters for the whole process. wchar counts the bytes passed to write
    // calls, whether or not they have reached the disk.
    QFile io(QStringLiteral("/proc/self/io"));
    // Ends the run: a made-up 0 would make the difference between two readings look like a good
    // result.
    if (!io.open(QIODevice::ReadOnly)) qFatal("no /proc/self/io");
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
    qFatal("no wchar in /proc/self/io");
}

} // namespace

// The tests put either an older preferences.ini or a filled record file in place, start the app on
// it and compare. Where it matters that a value was really stored, a second start reads it back.
class TestRecordStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void olderPreferencesMoveIn_data();
    void olderPreferencesMoveIn();
    void aMoveThatFailsLeavesTheOldFile();
    void anEarlierStartsRecordsReadAsAsked();
    void oneHistoryUpdateWritesItsRow();
};

void TestRecordStore::olderPreferencesMoveIn_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("known");
    QTest::addColumn<int>("history");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("recovered");
    // Nothing to move is a valid case too: the file must still be put aside and the defaults hold.
    QTest::newRow("an empty file") << Values{} << 0 << 0 << 0 << "A1" << 0;
    // Records of an older version: no indexer ids, a key in the clear, progress without base
    // rank or checks, history entries of a key alone, a title without a type.
    QTest::newRow("plain keys of an older version")
        << Values{{"profiles", R"([{"id":"p1","name":"Me","tmdb":"PLAIN",)"
                               R"("indexers":[{"name":"A","url":"https://a.example"}]}])"},
                  {"profileId", "p1"},
                  {"lang", "de"},
                  {"progress", R"({"p1|de":{"level":"B2","known":["ja"],"unknown":["nein"],)"
                               R"("saved":[{"w":"haus"}]}})"},
                  {"history", R"({"p1|de":[{"k":"tt1"},{"k":"tt2","p":5}]})"},
                  {"metas", R"({"movie|Lola":{"id":"tt9","name":"Lola"}})"}}
        << 1 << 1 << 2 << "B2" << 0;
    // 25000 saved and 25000 known words, long enough to show a word lost or out of order in the
    // move.
    QTest::newRow("50k words") << Values{{"lang", "de"},
                                         {"progress", progressJson(25000, 25000, "C1")}}
                               << 25000 << 25000 << 0 << "C1" << 0;
    // The JSON breaks off in the middle. Only this key is lost: progress starts afresh at A1, the
    // history still moves in, and one file turns up under "recovered".
    QTest::newRow("a damaged progress key") << Values{{"lang", "de"},
                                                      {"progress", "{\"p1|de\":{\"level\":"},
                                                      {"history", R"({"p1|de":[{"k":"tt1"}]})"}}
                                            << 0 << 0 << 1 << "A1" << 1;
}

void TestRecordStore::olderPreferencesMoveIn()
{
    QFETCH(Values, values);
    QFETCH(int, saved);
    QFETCH(int, known);
    QFETCH(int, history);
    QFETCH(QString, level);
    QFETCH(int, recovered);
    TestHome home;
    {
        // The block ends the life of this object before the app starts, so the test no longer
        // holds preferences.ini while it is moved.
        auto prefs = home.prefs();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            prefs->setValue(it.key(), it.value());
        prefs->sync();
        // With no values to set, the file is made by hand, since the checks below expect it to
        // turn into the .bak file.
        if (values.isEmpty()) writeFile(home.path("preferences.ini"), "");
    }
    // Run on the first start and again on the second, so what was moved in and what was stored
    // have to agree.
    const auto check = [&](AppState& s) {
        const Progress& p = s.progressFor("de");
        QCOMPARE(p.saved.size(), saved);
        QCOMPARE(p.known.size(), known);
        QCOMPARE(p.level, level);
        QCOMPARE(s.history().value("p1|de").size(), history);
        // Only the generated rows have more than one word; the single words of the hand-written
        // row do not follow word(i) or the "kennt" pattern.
        if (saved > 1) QCOMPARE(p.saved[saved - 1].w, word(saved - 1).w); // in their order
        if (known > 1) QCOMPARE(p.known.list().last(), QStringLiteral("kennt%1").arg(known - 1));
    };
    auto first = started();
    check(*first);
    QVERIFY(!QFileInfo::exists(home.path("preferences.ini")));
    QVERIFY(QFileInfo::exists(home.path("preferences.ini.bak")));
    QCOMPARE(QDir(home.path("recovered")).entryList(QDir::Files).size(), recovered);
    if (values.contains("metas")) QCOMPARE(first->metas().value("movie|Lola").id, "tt9");
    if (values.contains("profiles")) QCOMPARE(first->profile().indexers.size(), 1);
    first->flush();
    // The first state is gone before the second starts, so nothing can come from memory.
    first.reset();

    auto again = started(); // from the record file alone
    check(*again);
    if (values.contains("metas")) {
        QCOMPARE(again->metas().value("movie|Lola").id, "tt9");
        // The title was stored without a type and reads as "series", although its key begins with
        // "movie".
        QCOMPARE(again->metas().value("movie|Lola").type, "series");
    }
    if (values.value("progress").contains("nein"))
        QVERIFY(again->progressFor("de").unknown.contains("nein"));
    // The empty file names no language; the state then uses "lev".
    QCOMPARE(again->langCode(), values.value("lang", "lev"));
}

// Where the record file cannot be written at the first start, the older file stays as it was
// and the next start moves it in.
void TestRecordStore::aMoveThatFailsLeavesTheOldFile()
{
    TestHome home;
    home.prefs()->setValue("progress", progressJson(3, 2, "B1"));
    home.prefs()->sync();
    // Kept to compare byte for byte: the failed start must not touch the file, and the later move
    // must leave the same bytes in the .bak file.
    const QByteArray old = fileBytes(home.path("preferences.ini"));
    {
        // Declared before the state and so destroyed after it: whatever the state does on its way
        // out still meets the limit. The second start below runs without it.
        const FileSizeCap cap(4096); // the journal cannot take the tables
        auto s = started();
        QVERIFY(s->saveProblem().startsWith("mirsa can't save your changes: "));
        // The older records are there to use in this session even though they could not be stored.
        QCOMPARE(s->progressFor("de").saved.size(), 3);
        // This word does not last: the next start takes the older file again and finds 3 saved
        // words, not 4.
        s->saveWord(word(99), "de");
        s->flush();
    }
    QCOMPARE(fileBytes(home.path("preferences.ini")), old);
    auto again = started();
    QVERIFY(again->saveProblem().isEmpty());
    QCOMPARE(again->progressFor("de").saved.size(), 3);
    QCOMPARE(again->progressFor("de").known.size(), 2);
    QCOMPARE(fileBytes(home.path("preferences.ini.bak")), old);
}

// From the record file, start-up reads the fields and counts at once, the words meanwhile and
// the saved words' texts and the other profiles' history when they are asked for: each gives
// what was stored.
void TestRecordStore::anEarlierStartsRecordsReadAsAsked()
{
    TestHome home;
    {
        RecordStore seed(home.path(RecordStore::fileName()), false);
        seed.hold();
        seed.setProfiles({Profile("p1", "Me").toJson(), Profile("p2", "Other").toJson()});
        seed.setSetting("profileId", "p1");
        seed.setSetting("lang", "de");
        Progress p;
        p.level = "B1";
        p.minutes = 42;
        for (int i = 0; i < 300; ++i)
            p.saved.append(word(i));
        p.known.insert("kennt0");
        p.known.insert("kennt1");
        seed.setProgress("p1|de", p);
        // Two entries for p1 and three for p2, so a mix-up of the profiles shows in the counts.
        for (const auto& [key, n] : {std::pair{"p1|de", 2}, std::pair{"p2|de", 3}}) {
            QList<WatchEntry> entries;
            for (int i = 0; i < n; ++i) {
                WatchEntry e;
                e.k = QStringLiteral("%1-%2").arg(QString(key).left(2)).arg(i);
                entries << e;
            }
            seed.setHistory(key, entries);
        }
        seed.markPopulated();
        seed.release();
        // An empty optional means that the write went through; all that follows rests on these
        // records being on disk.
        QCOMPARE(seed.flush(), std::nullopt);
    }
    // The second pass loads p2's history before p1 is looked at and then goes back. The order of
    // asking must make no difference to the results.
    for (const bool otherProfileFirst : {false, true}) {
        auto s = started();
        if (otherProfileFirst) {
            s->selectProfile("p2");
            QCOMPARE(s->continueList("video").size(), 3);
            s->selectProfile("p1");
        }
        // Asked before progressFor(), so the counts have to be right before this test has touched
        // a single word.
        const ProgressSummary summary = s->progressSummary();
        QCOMPARE(summary.level, QStringLiteral("B1"));
        QCOMPARE(summary.minutes, 42);
        QCOMPARE(summary.known, 2);
        QCOMPARE(summary.saved, 300);
        QVERIFY(s->watchEntry("p1-1"));
        const Progress& p = s->progressFor("de");
        QVERIFY(p.isSaved("wort150") && p.known.contains("kennt1"));
        // The last word first, then jumps back and forth: the texts must come out right in any
        // order, not just from the start.
        for (const int i : {299, 0, 64, 150}) {
            QCOMPARE(p.saved[i].w, word(i).w);
            QCOMPARE(p.saved[i].c, word(i).c);
            QCOMPARE(p.saved[i].t, word(i).t);
        }
        // p1 is active here, so this is the history of a profile that is not selected.
        QCOMPARE(s->history().value("p2|de").size(), 3);
        QCOMPARE(s->history().value("p1|de").size(), 2);
        // The whole list after single words were read: none may be missing or doubled.
        QCOMPARE(p.saved.list().size(), 300);
        QCOMPARE(p.saved.list().last().s, word(299).s);
    }
}

// One history update writes a few pages of the journal, the same with 5000 saved words as with
// 50000.
void TestRecordStore::oneHistoryUpdateWritesItsRow()
{
    QList<qint64> written;
    // Ten times the words with the same history: if the cost of an update grew with the record,
    // the two figures would differ.
    for (const int words : {5000, 50000}) {
        TestHome home;
        {
            RecordStore seed(home.path(RecordStore::fileName()), false);
            Progress p;
            for (int i = 0; i < words; ++i)
                p.saved.append(word(i));
            for (int i = 0; i < words; ++i)
                p.known.insert(QStringLiteral("kennt%1").arg(i));
            seed.setProgress("p1|de", p);
            seed.markPopulated();
            QCOMPARE(seed.flush(), std::nullopt);
        }
        auto s = started();
        // Makes sure that the words are loaded before the measuring begins.
        QCOMPARE(s->progressFor("de").saved.size(), words);
        WatchEntry e;
        e.k = "tt1";
        e.d = 6000000;
        // The first call creates the row and is flushed outside the measurement, so what is
        // measured below is an update of an existing row.
        s->recordWatch("de", e);
        s->flush();
        // Changes the entry, so the second call has something new to write.
        e.p = 15000;
        const qint64 before = bytesWritten();
        s->recordWatch("de", e);
        // Without the flush() the write would still be pending when the counter is read again.
        s->flush();
        written << bytesWritten() - before;
    }
    // Printed after both measurements, so its own output is not counted.
    qInfo("bytes written by one history update: %lld (5000 words), %lld (50000 words)", written[0],
          written[1]);
    QVERIFY(written[0] <= 64 * 1024);
    // Equal to the byte, not just similar: the number of words has no part in what an update
    // writes.
    QCOMPARE(written[1], written[0]);
}

QTEST_GUILESS_MAIN(TestRecordStore)
#include "test_record_store.moc"
