// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through a film's lines on a player whose reports the test makes: previous and next
// line at the ends, jumps without a list of lines, replaying with a timing offset, heard lines,
// where auto-pause stops after the screen's own seeks, the lines with one new word and the
// count of new words behind the difficulty strip.

#include "services/store.h"
#include "services/word_lists.h"
#include "support/fake_player.h"
#include "support/fake_sessions.h"
#include "support/fake_server.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/wait.h"
#include "ui/player/difficulty_strip.h"
#include "ui/player/player_session.h"
#include "ui/player/player_titles.h"
#include "ui/shell/messages.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;
using namespace player_titles;

namespace {

// Ranked 1, 2, 3, …: at level A1 the first 500 are known.
const QStringList words = filler(3000);

QString w(int rank)
{
    return words[rank - 1];
}

} // namespace

class TestLineTools : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<PlayerSession> session;
    FakePlayer* player = nullptr;
    QStringList messages;

    void start()
    {
        session = std::make_unique<PlayerSession>();
        session->open(video(series(), "tt1:1:3", "S1 E3"));
        player->lasting(600000);
    }
    // Plays on from the position now to `to` in steps of 250 ms.
    void playTo(qint64 to)
    {
        player->plays(true);
        for (qint64 t = player->position() + 250; t <= to; t += 250)
            player->at(t);
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<FakeServer>();
        server->route("/freq/*", FakeServer::text(listText(words).toUtf8()));
        qputenv("MIRSA_FREQ_BASE", server->url("/freq").toUtf8());
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        player_timers::timerScale = 0.001;
        useFakePlayers(player);
        connect(&Messages::instance(), &Messages::shown, this,
                [this](const QString& text) { messages << text; });
    }
    void init()
    {
        StateTestSeam::forgetProgress(app());
        messages.clear();
    }
    void cleanup() { session.reset(); }

    // Previous before the first line goes to the first; next on the last replays the last.
    void firstAndLastLine_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<int>("key");
        QTest::addColumn<qint64>("sought");
        QTest::newRow("left before the first") << qint64(500) << int(Qt::Key_Left) << qint64(3000);
        QTest::newRow("right on the last") << qint64(13000) << int(Qt::Key_Right) << qint64(12000);
        QTest::newRow("right after the last") << qint64(30000) << int(Qt::Key_Right)
                                              << qint64(12000);
    }
    void firstAndLastLine()
    {
        QFETCH(qint64, at);
        QFETCH(int, key);
        QFETCH(qint64, sought);
        start();
        // The first line starts at 3 s, so that nothing has started at 0.
        QList<Cue> cues = cuesEvery3s(5);
        cues.removeFirst();
        session->useCues(cues, "Online German subtitles");
        player->at(at);
        QVERIFY(session->handleKey(key));
        QCOMPARE(player->seeks.last(), sought);
        QVERIFY(player->playing());
    }

    // Without a list of lines (a line of the file's own track), the arrows jump 5 s.
    void fiveSecondsWithoutLines_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<int>("key");
        QTest::addColumn<qint64>("sought");
        QTest::newRow("right") << qint64(20000) << int(Qt::Key_Right) << qint64(25000);
        QTest::newRow("left") << qint64(20000) << int(Qt::Key_Left) << qint64(15000);
        QTest::newRow("left near the start") << qint64(3000) << int(Qt::Key_Left) << qint64(0);
    }
    void fiveSecondsWithoutLines()
    {
        QFETCH(qint64, at);
        QFETCH(int, key);
        QFETCH(qint64, sought);
        start();
        player->tracks({}, {MediaTrack{"3", "", "ger"}}); // a German track in the file
        player->at(at);
        QVERIFY(session->handleKey(key));
        QCOMPARE(player->seeks, QList<qint64>{sought});
    }

    // A line of 12 s with the lines 500 ms late: replay goes to its start plus 0.5 s.
    void replayWithAnOffset()
    {
        start();
        session->useCues({cue(2, 4, "Erste"), cue(10, 22, "Die lange Zeile"), cue(25, 27, "Ende")},
                         "Online German subtitles");
        session->setOffsetMs(500);
        player->at(18000);
        QCOMPARE(session->cueIdx(), 1);
        QVERIFY(session->handleKey(Qt::Key_R));
        QCOMPARE(player->seeks.last(), 10500);
        QVERIFY(player->playing());
    }

    void replayWithoutLines_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<qint64>("sought");
        QTest::newRow("4 s back") << qint64(20000) << qint64(16000);
        QTest::newRow("not before the start") << qint64(2500) << qint64(0);
    }
    void replayWithoutLines()
    {
        QFETCH(qint64, at);
        QFETCH(qint64, sought);
        start();
        player->tracks({}, {MediaTrack{"3", "", "ger"}}); // a German track in the file
        player->at(at);
        session->replay();
        QCOMPARE(player->seeks, QList<qint64>{sought});
        QVERIFY(player->playing());
    }

    // A heard line plays from 300 ms before it, never from before the beginning.
    void seekHeardLine()
    {
        start();
        player->tracks({}, {MediaTrack{"3", "", "ger"}}); // a German track in the file
        player->at(200);
        player->lines("Guten Morgen");
        player->at(9000);
        player->lines("Wie geht es?");
        QCOMPARE(session->heard().size(), 2);
        session->seekHeard(1);
        QCOMPARE(player->seeks.last(), 8700);
        session->seekHeard(0);
        QCOMPARE(player->seeks.last(), 0);
        QVERIFY(player->playing());
    }

    // Next line and Replay with auto-pause stop at the end of the line they went to, however
    // far the seek was; a seek of the learner's own (a drag of the seek bar) does not stop at
    // the end of the line it lands in.
    void ownSeeksStillPause_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("pauses");
        QTest::newRow("next, near") << qint64(2500) << "next" << 1;
        QTest::newRow("next, far") << qint64(500) << "next" << 1;
        QTest::newRow("replay, far") << qint64(4900) << "replay" << 1;
        QTest::newRow("the learner's seek") << qint64(500) << "drag" << 0;
    }
    void ownSeeksStillPause()
    {
        QFETCH(qint64, from);
        QFETCH(QString, how);
        QFETCH(int, pauses);
        start();
        session->useCues(cuesEvery3s(5), "Online German subtitles");
        player->at(from);
        session->setAutoPause(true);
        player->plays(true);
        if (how == "next")
            session->seekCue(session->cueIdx() + 1);
        else if (how == "replay")
            session->replay();
        else
            player->seek(3000);
        QCOMPARE(player->seeks.last(), 3000); // line 1, 3-5 s
        playTo(5500);
        QCOMPARE(player->pauses, pauses);
    }

    // 1 of 3 new, 1 of 2, 2 of 4, no words, a repeated word counted twice, tags and capitals
    // that do not count, and a word the learner says they do not know.
    void newWordsPerLine()
    {
        FreqList freq = listOf(words);
        Progress progress; // level A1: ranks up to 500 known
        progress.saved.append(SavedWord{w(2), {}, {}, {}, 0});
        progress.known.insert(w(700));
        progress.unknown.insert(w(300));
        const QList<Cue> cues{
            cue(0, 1, w(1) + " " + w(2) + " " + w(3)),
            cue(1, 2, w(10) + " " + w(600)),
            cue(2, 3, w(700) + " " + w(800) + " " + w(900) + " " + w(4)),
            cue(3, 4, "..."),
            cue(4, 5, w(800) + ", " + w(800) + " " + w(5) + "!"),
            cue(5, 6, "<i>" + w(6) + "</i> " + w(7)),
            cue(6, 7, w(8).toUpper() + " " + w(9)),
            cue(7, 8, w(20) + " " + w(300)),
        };
        const QList<LineWords> lines = countLineWords(cues, langById("de"), freq, progress);
        const QList<std::pair<int, int>> expected{{3, 1}, {2, 1}, {4, 2}, {0, 0},
                                                  {3, 2}, {2, 0}, {2, 0}, {2, 1}};
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].words, expected[i].first);
            QCOMPARE(lines[i].unknown, expected[i].second);
        }
        QCOMPARE(lines[0].share(), 1.0 / 3);
        QCOMPARE(lines[2].share(), 0.5);
        QCOMPARE(lines[3].share(), 0.0);
        QCOMPARE(lines[4].share(), 2.0 / 3);
    }

    // The session's strip counts once the word list is there, and again when a word is marked.
    void stripFollowsTheLearnersWords()
    {
        start();
        QSignalSpy counted(session->difficulty(), &DifficultyStrip::changed);
        session->useCues({cue(1, 2, w(1) + " " + w(900)), cue(3, 4, w(800) + " " + w(900))},
                         "Online German subtitles");
        QTRY_VERIFY(session->freqLoaded());
        QTRY_COMPARE(session->difficulty()->lines().size(), 2);
        QCOMPARE(session->difficulty()->lines()[1].unknown, 2);
        counted.clear();
        app().markKnown(w(900), "de");
        QCOMPARE(counted.size(), 1);
        QCOMPARE(session->difficulty()->lines()[0].unknown, 0);
        QCOMPARE(session->difficulty()->lines()[1].unknown, 1);
    }

    // N goes to the next line with exactly one new word, Shift+N to the previous one; with
    // none left it says so and stays.
    void nextEasyLine()
    {
        start();
        const QList<Cue> cues{
            cue(1, 2, w(1) + " " + w(2)),          // 0 new
            cue(4, 5, w(1) + " " + w(900)),        // 1 new
            cue(7, 8, w(900) + " " + w(901)),      // 2 new
            cue(10, 11, w(3) + " " + w(4) + " " + w(902)), // 1 new
            cue(13, 14, w(5)),                     // 0 new
        };
        session->useCues(cues, "Online German subtitles");
        QTRY_COMPARE(session->difficulty()->lines().size(), 5);
        player->at(1500); // in line 0
        QVERIFY(session->handleKey(Qt::Key_N));
        QCOMPARE(player->seeks.last(), 4000);
        QVERIFY(session->handleKey(Qt::Key_N));
        QCOMPARE(player->seeks.last(), 10000);
        QVERIFY(session->handleKey(Qt::Key_N));
        QCOMPARE(player->seeks.size(), 2);
        QCOMPARE(messages, QStringList{"No line with one new word further on."});
        QVERIFY(session->handleKey(Qt::Key_N, Qt::ShiftModifier));
        QCOMPARE(player->seeks.last(), 4000);
        QVERIFY(session->handleKey(Qt::Key_N, Qt::ShiftModifier));
        QCOMPARE(player->seeks.size(), 3);
        QCOMPARE(messages.last(), "No line with one new word before this one.");
        QVERIFY(!session->handleKey(Qt::Key_N, Qt::ControlModifier));
    }
};

QTEST_MAIN(TestLineTools)
#include "test_line_tools.moc"
