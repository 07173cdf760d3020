// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prefs.h"
#include "services/scoring.h"
#include "services/store.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Stores only a language and no profiles; the records of the state then go under "p1|de". It
// writes to prefs::filePath(), so the caller's TestHome has to exist before the call.
std::unique_ptr<AppState> started()
{
    auto prefs = std::make_unique<QSettings>(prefs::filePath(), QSettings::IniFormat);
    prefs->setValue("lang", "de");
    prefs->sync();
    auto s = std::make_unique<AppState>();
    wait(s->init());
    return s;
}

// A key that was not written gives a null Json. Parsing the empty text would throw, and the null
// lets a test tell "not written yet" from a stored value.
Json stored(const TestHome& home, const char* key)
{
    const QString raw = home.stored(key);
    return raw.isEmpty() ? Json() : Json::parse(raw.toStdString());
}

WatchEntry entry(const QString& k, qint64 p = 0, qint64 d = 0, std::optional<QString> next = {})
{
    WatchEntry e;
    e.k = k;
    e.p = p;
    e.d = d;
    e.n = next;
    return e;
}

// A word of rank 0 gets no entry in the ranks at all. Stored as 0 it could pass for a very
// frequent word, below every base rank.
Score scoreOf(const QList<std::tuple<QString, int, int>>& words) // word, count, rank (0: none)
{
    Score s;
    for (const auto& [w, count, rank] : words) {
        s.words.append({w, count});
        if (rank > 0) s.ranks.insert(w, rank);
    }
    return s;
}

} // namespace

// knowsByBaseRank() and shareAndLeft() work on plain values; the other tests go through an
// AppState from started(). Changes show in memory at once and in storage after a delay or a
// flush(), so tests that read storage do one or the other first.
class TestProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knowsByBaseRank_data();
    void knowsByBaseRank();
    void savingAndKnowingExcludeEachOther();
    void setLevelResetsTunedBase();
    void knownShareAndNewWords();
    void recordCheck_data();
    void recordCheck();
    void progressSavesAreDebounced();
    void flushWritesPendingSaves();
    void recordWatchMovesToFrontAndCaps();
    void continueList_data();
    void continueList();
    void shareAndLeft_data();
    void shareAndLeft();
    void removedWatchIsWritten();
};

void TestProgress::knowsByBaseRank_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("rank");
    QTest::addColumn<bool>("knows");
    // The limit itself counts as known: rank 2000 is within B1, 2001 is not.
    QTest::newRow("within B1") << "haus" << 2000 << true;
    QTest::newRow("beyond B1") << "zug" << 2001 << false;
    // A mark on the word outweighs its rank: 10 is far below 2000, yet the word is not known. The
    // same goes the other way for the marked word of rank 60000.
    QTest::newRow("marked unknown") << "auto" << 10 << false;
    QTest::newRow("saved") << "baum" << 10 << false;
    QTest::newRow("marked known, rare") << "quark" << 60000 << true;
}

void TestProgress::knowsByBaseRank()
{
    QFETCH(QString, word);
    QFETCH(int, rank);
    QFETCH(bool, knows);
    // The record has no tuned base, so baseRank() comes from the level alone.
    Progress p = Progress::fromJson(Json::parse(
        R"({"level":"B1","known":["quark"],"unknown":["auto"],"saved":[{"w":"baum"}]})"));
    QCOMPARE(p.baseRank(), 2000);
    QCOMPARE(p.knows(word, rank), knows);
    // A level that is not in the list counts as 500, the rank of A1.
    p.level = "X9";
    QCOMPARE(p.baseRank(), 500);
}

void TestProgress::savingAndKnowingExcludeEachOther()
{
    TestHome home;
    auto s = started();
    QSignalSpy spy(s.get(), &AppState::progressChanged);
    s->markKnown("haus");
    QVERIFY(s->progress().known.contains("haus"));
    s->saveWord({"haus", "house", "Das Haus.", "Dark", 1}, "de");
    QVERIFY(!s->progress().known.contains("haus"));
    // Saving the same word again replaces the entry: the list stays at one and takes the new
    // meaning.
    s->saveWord({"haus", "home", "", "", 2}, "de");
    QCOMPARE(s->progress().saved.size(), 1);
    QCOMPARE(s->progress().saved[0].m, QStringLiteral("home"));
    s->saveWord({"baum", "", "", "", 3}, "de");
    QCOMPARE(s->progress().saved[0].w, QStringLiteral("baum")); // newest first
    s->markKnown("haus");
    QVERIFY(!s->progress().isSaved("haus"));
    s->unsave("baum");
    QVERIFY(s->progress().saved.isEmpty());
    s->saveWord({"chat", "", "", "", 4}, "fr"); // another language of the same profile
    QVERIFY(s->progressFor("fr").isSaved("chat"));
    // One signal for each of the seven calls that change something: two markKnown(), four
    // saveWord() and one unsave(). Replacing a saved word and saving in another language count
    // too.
    QCOMPARE(spy.count(), 7);
}

void TestProgress::setLevelResetsTunedBase()
{
    TestHome home;
    auto s = started();
    // Stands for a base that check-ins have moved away from the level's rank.
    s->progress().base = 2639;
    s->progress().checks = 2;
    s->setLevel("B2");
    QCOMPARE(s->progress().base, std::optional<qint64>(4000));
    // Only the base starts afresh. The count of check-ins stays, so the next one is not weighed as
    // a first one.
    QCOMPARE(s->progress().checks, 2);
    // An unknown level has no rank to give, so the base becomes empty and does not keep the 4000.
    s->setLevel("??");
    QVERIFY(!s->progress().base);
}

void TestProgress::knownShareAndNewWords()
{
    TestHome home;
    auto s = started();
    // Without words the total is 0; the share is then 0.0 and not the result of a division by
    // zero.
    QCOMPARE(s->knownShare(Score{}), 0.0);
    s->setLevel("A1"); // base 500
    s->markKnown("selten");
    const Score score = scoreOf({{"der", 50, 1},
                                 {"a", 20, 0},
                                 {"haus", 10, 900},
                                 {"selten", 10, 30000},
                                 {"zug", 5, 1200},
                                 {"x", 3, 70},
                                 {"baum", 2, 0}});
    // known: der (rank 1), selten (marked), x (rank 70) = 63 of 100
    QCOMPARE(s->knownShare(score), 0.63);
    // In the order of the score: haus (900) and zug (1200) lie beyond the base rank of 500, and
    // baum has no rank.
    QCOMPARE(s->newWords(score), (QStringList{"haus", "zug", "baum"})); // "a" has one letter
    // der and x, 50 + 3 of 100. French has no record of its own yet and still gets the base rank
    // of 500.
    QCOMPARE(s->knownShare(score, "fr"), 0.53); // another language: "selten" not marked there
}

// A check-in finds the rank at which the words of the text reach a coverage that depends on how
// much was followed, and blends it with the old base on a logarithmic scale. The found rank weighs
// 0.6 at first, then 0.4, and 0.25 by the eleventh time.
void TestProgress::recordCheck_data()
{
    QTest::addColumn<qint64>("checksBefore");
    QTest::addColumn<qint64>("baseBefore"); // -1: none, the level's rank (A1, 500)
    QTest::addColumn<double>("followed");
    QTest::addColumn<QList<int>>("counts"); // of words ranked 100, 8000 and unranked
    QTest::addColumn<qint64>("checks");
    QTest::addColumn<qint64>("base");
    // The highest level whose rank the new base has reached, not the nearest: 3482 is closer to
    // the 4000 of B2 but still gives B1.
    QTest::addColumn<QString>("level");
    // 0.98 of 100 words is reached at the word ranked 8000: exp(0.4 ln 500 + 0.6 ln 8000)
    QTest::newRow("first check-in") << qint64(0) << qint64(-1) << 0.95 << QList<int>{97, 2, 1}
                                    << qint64(1) << qint64(2639) << "B1";
    // 97 + 1 + 1 = 99 words change nothing, not even the count of check-ins; the other rows have
    // 100 and do count.
    QTest::newRow("99 words: too little text")
        << qint64(0) << qint64(-1) << 0.95 << QList<int>{97, 1, 1} << qint64(0) << qint64(-1)
        << "A1";
    // 0.86 is reached at rank 100, which counts as 300: exp(0.4 ln 500 + 0.6 ln 300) = 367.9
    QTest::newRow("rank below 300 counts as 300")
        << qint64(0) << qint64(-1) << 0.5 << QList<int>{100, 0, 0} << qint64(1) << qint64(368)
        << "A1";
    // Coverage first reached by an unranked word: 60000, limited to 20000
    QTest::newRow("unranked words cap at 20000")
        << qint64(0) << qint64(-1) << 1.0 << QList<int>{50, 0, 50} << qint64(1)
        << qint64(std::llround(std::exp(0.4 * std::log(500.0) + 0.6 * std::log(20000.0)))) << "B2";
    // Later check-ins weigh less. With 90, 5 and 5 words, 0.94 is reached at rank 8000 (0.98 and
    // 0.86 would be elsewhere): exp(0.6 ln 2000 + 0.4 ln 8000) = 3482.2
    QTest::newRow("second check-in: 0.4, and 0.94 for 0.8")
        << qint64(1) << qint64(2000) << 0.8 << QList<int>{90, 5, 5} << qint64(2) << qint64(3482)
        << "B1";
    // With 72, 23 and 5 words, 0.72 is reached just at rank 100 (0.86 would be at 8000),
    // which counts as 300: exp(0.6 ln 4000 + 0.4 ln 300) = 1419.7
    QTest::newRow("fourth check-in: still 0.4, and 0.72 for 0.2")
        << qint64(3) << qint64(4000) << 0.2 << QList<int>{72, 23, 5} << qint64(4) << qint64(1419)
        << "A2";
    // exp(0.75 ln 2000 + 0.25 ln 8000) = 2828.4
    QTest::newRow("eleventh check-in: 0.25")
        << qint64(10) << qint64(2000) << 0.8 << QList<int>{90, 5, 5} << qint64(11) << qint64(2828)
        << "B1";
}

void TestProgress::recordCheck()
{
    QFETCH(qint64, checksBefore);
    QFETCH(qint64, baseBefore);
    QFETCH(double, followed);
    QFETCH(QList<int>, counts);
    QFETCH(qint64, checks);
    QFETCH(qint64, base);
    QFETCH(QString, level);
    TestHome home;
    auto s = started();
    // A reference into the state, not a copy: it sets the starting values and later shows what
    // recordCheck() made of them.
    Progress& p = s->progressFor("de");
    p.checks = checksBefore;
    // For -1 the base stays empty, so the level's rank of 500 is the old value in the blend.
    if (baseBefore > 0) p.base = baseBefore;
    QList<std::tuple<QString, int, int>> words;
    const int ranks[] = {100, 8000, 0};
    // A count of 0 leaves the word out of the score altogether.
    for (int i = 0; i < 3; ++i)
        if (counts[i] > 0) words.append({QString("w%1").arg(i), counts[i], ranks[i]});
    s->recordCheck(scoreOf(words), "de", followed);
    QCOMPARE(p.checks, checks);
    QCOMPARE(p.base.value_or(-1), base);
    QCOMPARE(p.level, level);
}

void TestProgress::progressSavesAreDebounced()
{
    TestHome home;
    auto s = started();
    for (int i = 0; i < 5; ++i)
        s->addMinutes(1);
    // No event loop has run since the calls, so a save on a timer can't have happened yet.
    QVERIFY(stored(home, "progress").is_null()); // not yet: the debounce holds it
    // Runs the event loop while it waits, which is what lets the delayed save take place.
    QTRY_VERIFY_WITH_TIMEOUT(!stored(home, "progress").is_null(), 2000);
    QCOMPARE(stored(home, "progress")["p1|de"]["min"].get<int>(), 5);
}

void TestProgress::flushWritesPendingSaves()
{
    TestHome home;
    auto s = started();
    s->markKnown("haus");
    s->recordWatch("de", entry("tt1", 5, 10));
    // One call writes progress and history, without waiting for either delay.
    s->flush();
    QCOMPARE(stored(home, "progress")["p1|de"]["known"][0].get<std::string>(), "haus");
    QCOMPARE(stored(home, "history")["p1|de"][0]["k"].get<std::string>(), "tt1");
}

void TestProgress::recordWatchMovesToFrontAndCaps()
{
    TestHome home;
    auto s = started();
    // k0 to k40 are 41 entries, one more than the list holds; the oldest is dropped at the end.
    for (int i = 0; i < 41; ++i)
        s->recordWatch("de", entry(QString("k%1").arg(i)));
    auto list = s->history().value("p1|de");
    QCOMPARE(list.size(), 40);
    QCOMPARE(list.first().k, QStringLiteral("k40"));
    QCOMPARE(list.last().k, QStringLiteral("k1")); // k0 fell out
    s->recordWatch("de", entry("k20", 777));
    // value() gave a copy, so the list has to be fetched again to show the move.
    list = s->history().value("p1|de");
    QCOMPARE(list.first().p, 777);
    // The older k20 is taken out when the new one goes to the front, so a key is in the list once.
    QCOMPARE(
        std::count_if(list.cbegin(), list.cend(), [](const WatchEntry& e) { return e.k == "k20"; }),
        1);
    QCOMPARE(s->watchEntry("k20")->p, 777);
    QVERIFY(!s->watchEntry("k20", "fr"));
    QTRY_VERIFY_WITH_TIMEOUT(!stored(home, "history").is_null(), 3000);
}

void TestProgress::continueList_data()
{
    QTest::addColumn<qint64>("p");
    QTest::addColumn<qint64>("d");
    QTest::addColumn<bool>("hasNext");
    QTest::addColumn<bool>("listed");
    QTest::newRow("halfway") << qint64(1000000) << qint64(2000000) << false << true;
    // 100 s are left here, more than the 90 s limit, so in the two 95% rows the share decides. A
    // next episode keeps the entry listed although this one is as good as over.
    QTest::newRow("95% with a next episode") << qint64(1900000) << qint64(2000000) << true << true;
    QTest::newRow("95% of the last episode")
        << qint64(1900000) << qint64(2000000) << false << false;
    // 580000 - 500000 = 80000 ms. Only about 86% is done, so it is the time left that takes the
    // entry off the list.
    QTest::newRow("under 90 s left") << qint64(500000) << qint64(580000) << false << false;
    // Without a duration there is no telling that it is finished, so the entry stays.
    QTest::newRow("no duration") << qint64(5000) << qint64(0) << false << true;
}

void TestProgress::continueList()
{
    QFETCH(qint64, p);
    QFETCH(qint64, d);
    QFETCH(bool, hasNext);
    QFETCH(bool, listed);
    TestHome home;
    auto s = started();
    s->recordWatch("de",
                   entry("v", p, d, hasNext ? std::optional<QString>("tt1:1:2") : std::nullopt));
    // Recorded in every row, so the video count also proves that the podcast is not mixed in.
    WatchEntry pod = entry("https://pod/a.mp3", 10, 100000);
    pod.kind = "podcast";
    s->recordWatch("de", pod);
    QCOMPARE(s->continueList("video").size(), listed ? 1 : 0);
    QCOMPARE(s->continueList("podcast").size(), 1);
}

void TestProgress::shareAndLeft_data()
{
    QTest::addColumn<qint64>("p");
    QTest::addColumn<qint64>("d");
    QTest::addColumn<double>("share");
    QTest::addColumn<qint64>("left");
    // A duration of 0 gives 0 for both and is not divided by.
    QTest::newRow("no duration") << qint64(500) << qint64(0) << 0.0 << qint64(0);
    QTest::newRow("quarter") << qint64(250) << qint64(1000) << 0.25 << qint64(750);
    // 1500 / 1000 is limited to 1.0, and 1000 - 1500 to 0, so neither leaves its range.
    QTest::newRow("beyond the end") << qint64(1500) << qint64(1000) << 1.0 << qint64(0);
}

void TestProgress::shareAndLeft()
{
    QFETCH(qint64, p);
    QFETCH(qint64, d);
    QFETCH(double, share);
    QFETCH(qint64, left);
    const WatchEntry e = entry("x", p, d);
    QCOMPARE(e.share(), share);
    QCOMPARE(e.left(), left);
}

void TestProgress::removedWatchIsWritten()
{
    TestHome home;
    auto s = started();
    s->recordWatch("de", entry("a"));
    s->recordWatch("de", entry("b"));
    s->removeWatch("a");
    s->flush();
    const Json h = stored(home, "history");
    QCOMPARE(h["p1|de"].size(), 1u);
    QCOMPARE(h["p1|de"][0]["k"].get<std::string>(), "b");
    // A second state on the same home starts from what was written, so a removal made only in
    // memory would bring "a" back here.
    auto again = std::make_unique<AppState>();
    wait(again->init());
    QVERIFY(!again->watchEntry("a"));
    QVERIFY(again->watchEntry("b"));
}

QTEST_GUILESS_MAIN(TestProgress)
#include "test_progress.moc"
