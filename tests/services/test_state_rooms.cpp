// SPDX-License-Identifier: GPL-3.0-or-later
// The state's rooms on their own, each over nothing but the record file of a temporary home:
// what each keeps, what it saves, and the one narrow signal it gives.

#include "services/levelling_queue.h"
#include "services/score_store.h"
#include "services/state_file.h"
#include "services/timer_pace.h"
#include "services/watch_history.h"
#include "support/fake_server.h"
#include "support/test_home.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// One number fills k, t and ts, so watched(7) holds "tt7", "tt7" and 7, and a larger n has the
// larger ts.
WatchEntry watched(int n)
{
    WatchEntry e;
    e.k = QStringLiteral("tt%1").arg(n);
    e.t = e.k;
    e.ts = n;
    return e;
}

} // namespace

class TestStateRooms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void historyKeepsTheNewestAndSavesThem()
    {
        TestHome home;
        StateFile file;
        file.open(false);
        WatchHistory history(file);
        QSignalSpy told(&history, &WatchHistory::changed);
        // One entry more than a list keeps: of 41 the first falls out, which leaves tt41 at the
        // front and tt2 at the back, 40 in all.
        for (int n = 1; n <= 41; ++n)
            history.record("p1", "de", watched(n));
        // Another language has a list of its own, so the German one is not pushed again. The
        // signal count goes from 41 to 42.
        history.record("p1", "fr", watched(7));
        QCOMPARE(told.count(), 42);
        QCOMPARE(told.last(), (QVariantList{"p1", "fr"}));
        const QList<WatchEntry> de = history.list("p1", "de");
        QCOMPARE(de.size(), 40);
        QCOMPARE(de.first().k, QStringLiteral("tt41"));
        QCOMPARE(de.last().k, QStringLiteral("tt2"));
        file.flush();

        // The second file and history share no memory with the first pair, so what they hold was
        // read from disk. That is why the flush comes first.
        StateFile again;
        again.open(true);
        WatchHistory read(again);
        read.load();
        QCOMPARE(read.list("p1", "de").size(), 40);
        QCOMPARE(read.entry("p1", "fr", "tt7")->t, QStringLiteral("tt7"));
        QVERIFY(!read.entry("p2", "de", "tt7"));
    }

    void scoresAreKeptInTheirFiles()
    {
        TestHome home;
        StateFile file;
        file.open(false);
        ScoreStore scores(file);
        scores.prepare();
        QSignalSpy told(&scores, &ScoreStore::stored);
        Score b1;
        b1.level = "B1";
        b1.source = "subtitles";
        scores.store("de", "tt1", b1);
        // No score is a result too: tt2 then counts as tried though of() gives nothing, while tt3,
        // never stored, is not tried.
        scores.store("de", "tt2", std::nullopt);
        Score guess = b1;
        guess.level = "C2";
        guess.source = "other:fr";
        scores.estimate("de|tt1", guess); // a real level wins
        // The estimate was turned down, so it gave no signal: the two calls to store() are what is
        // counted.
        QCOMPARE(told.count(), 2);
        QCOMPARE(told.first().first().toString(), QStringLiteral("de|tt1"));

        ScoreStore read(file);
        QCOMPARE(read.of("de", "tt1")->level, QStringLiteral("B1"));
        QVERIFY(!read.of("de", "tt2"));
        QVERIFY(read.tried("de", "tt2"));
        QVERIFY(!read.tried("de", "tt3"));
    }

    void heldQueueAsksOnlyOnceReleased()
    {
        TestHome home;
        FakeServer server;
        server.route("/shared/scores", FakeServer::json({{"results", {{"de|tt1", nullptr}}}}));
        StateFile file;
        file.open(false);
        ScoreStore scores(file);
        scores.prepare();
        TimerPace pace{0.01};
        LevellingQueue queue(scores, file, pace);
        QSignalSpy counts(&queue, &LevellingQueue::countsChanged);
        queue.setServer(server.url("/shared"), {});
        // Held before the title goes in, so nothing can be sent in between. The title still counts
        // as being scored and as left.
        queue.setHeld(true);
        Meta title;
        title.id = "tt1";
        title.type = "movie";
        queue.queue(title, langById("de"));
        QVERIFY(queue.isScoring("de|tt1"));
        QCOMPARE(queue.left("de"), 1);
        QTest::qWait(50); // released, it would ask within 4 ms
        QCOMPARE(server.count("/shared/scores"), 0);

        queue.setHeld(false);
        // The server's answer for this title is null. That ends the wait as well: one request, and
        // the title is both tried and counted as scored.
        QTRY_VERIFY(!queue.isScoring("de|tt1"));
        QCOMPARE(server.count("/shared/scores"), 1);
        QVERIFY(scores.tried("de", "tt1"));
        QCOMPARE(queue.scoredCount(), 1);
        QVERIFY(counts.count() >= 1);
    }
};

QTEST_GUILESS_MAIN(TestStateRooms)
#include "test_state_rooms.moc"
