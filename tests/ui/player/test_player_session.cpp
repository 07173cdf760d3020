// SPDX-License-Identifier: GPL-3.0-or-later
// The player screen's session on a player whose reports the test makes: what it remembers,
// what it counts, what it shows when a stream breaks, the next episode, full screen, the keys,
// the question on leaving and the closing work. Timers run a thousand times faster and the
// playing time is set by hand.

#include "services/store.h"
#include "services/word_lists.h"
#include "support/fake_player.h"
#include "support/fake_server.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/wait.h"
#include "ui/player/player_session.h"
#include "ui/player/player_titles.h"
#include "ui/shell/messages.h"

#include <QSignalSpy>
#include <QtTest>
#include <QWindow>

using namespace std::chrono_literals;
using namespace player_titles;

namespace {

// Positions, lengths and playing time are all in milliseconds here. clockNow is the session's
// clock: it moves only where a test adds to it and is not reset between tests, so only differences
// between two readings mean anything.
const qint64 minute = 60000;
qint64 clockNow = 0;

// listFile is built from words while globals are being initialised, so words has to stay defined
// above it. The fake server hands out listFile as the word list, which is how the lines made below
// consist of listed words.
const QStringList words = filler(3000);
const QByteArray listFile = listText(words).toUtf8();

// A line of three listed words, different for each i.
QString line(int i)
{
    // The three offsets keep the lines apart: line(0) takes words 0, 500 and 1000, line(1) takes
    // 1, 501 and 1001. With 3000 words i has to stay below 2000; the tests go up to 44.
    return words[i] + QLatin1Char(' ') + words[i + 500] + QLatin1Char(' ') + words[i + 1000];
}

// One switchRequested signal, without its Meta. startAt is empty when the signal carried a
// negative start, so a test can tell "no place given" from "start at 0".
struct Recorded {
    QString label;
    QString videoId;
    bool choose = false;
    std::optional<qint64> startAt;
};

} // namespace

// Each test opens a session through start(), plays the part of the player by calling the
// FakePlayer's report methods, and then checks the session, the app's stored state, or the
// switches and messages collected here. Reports take effect at once, while timers and server
// replies need the event loop, which is why some checks use QTRY or qWait and others compare
// directly.
class TestPlayerSession : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Kept for the whole run, because the base addresses put in the environment point at it.
    std::unique_ptr<FakeServer> server;
    // Players made through the hook, in order of creation. The pointers do not own: the hook gives
    // the player itself to its caller, so an entry is good only while that session keeps its
    // player.
    QList<FakePlayer*> players;
    QList<Recorded> switches;
    std::unique_ptr<PlayerSession> session;
    FakePlayer* player = nullptr;

    // Recording is connected before open(), so a switch requested during opening would be caught
    // too. Taking players.last() relies on open() making its player before it returns. A session
    // left from an earlier call is destroyed by the assignment, after the new one has been
    // constructed.
    PlayerSession& start(PlayerArgs args)
    {
        session = std::make_unique<PlayerSession>();
        record(*session);
        session->open(std::move(args));
        player = players.last();
        return *session;
    }
    void record(PlayerSession& s)
    {
        connect(&s, &PlayerSession::switchRequested, this,
                [this](const QString& label, const Meta&, const QString& videoId, bool choose,
                       qint64 startAtMs) {
                    // A negative start stands for none: -1 is recorded as an empty optional,
                    // 240000 as 240000.
                    switches << Recorded{label, videoId, choose,
                                         startAtMs < 0 ? std::nullopt
                                                       : std::optional<qint64>(startAtMs)};
                });
    }
    // Plays from the position now for `ms` of playing time, ending at `to`.
    void playFor(qint64 ms, qint64 to)
    {
        // Playing is reported before the clock moves, so that the added time falls into a playing
        // stretch; time added while paused is not counted. The two arguments are independent:
        // playFor(2 * minute, 100000) counts two minutes but leaves the position at 100 s.
        player->plays(true);
        clockNow += ms;
        player->at(to);
    }
    // The file lists a German subtitle track, which the screen shows.
    void fromGermanTrack() { player->tracks({}, {MediaTrack{"3", "", "ger"}}); }
    // The key differs by kind: the series' id for an episode ("tt1", not "tt1:1:3"), the film's id
    // for a film, the address of the sound file for a podcast. The entry is looked up in the
    // German history whatever language the app shows.
    std::optional<WatchEntry> entry(const QString& key) { return app().watchEntry(key, "de"); }
    QStringList messages;

private Q_SLOTS:
    // Runs once. The addresses are in the environment and the temporary home exists before the app
    // is initialised, so whatever it reads while starting already comes from the test's own
    // surroundings.
    void initTestCase()
    {
        server = std::make_unique<FakeServer>();
        server->route("/freq/*", FakeServer::text(listFile));
        // The online search finds nothing, so the lines in these tests come only from what a test
        // supplies: a track with lines from the player, or cues passed in.
        server->route("/os/subtitles/*",
                      FakeServer::json({{"subtitles", nlohmann::json::array()}}));
        qputenv("MIRSA_FREQ_BASE", server->url("/freq").toUtf8());
        qputenv("MIRSA_OPENSUBTITLES_BASE", server->url("/os").toUtf8());
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        // With this factor the ten-second countdown takes about 10 ms, which is what the short
        // qWait calls below are measured against.
        player_timers::timerScale = 0.001;
        player_timers::clock = [] { return clockNow; };
        // Replaces the way sessions get their player. The raw pointer is noted before ownership
        // goes to the caller, which lets a test drive a player that the session owns. The flag for
        // video is ignored here; audioHasNoFullScreen wraps this maker to look at it.
        PlayerSession::makePlayer = [this](bool) {
            auto p = std::make_unique<FakePlayer>();
            players << p.get();
            return p;
        };
        connect(&Messages::instance(), &Messages::shown, this,
                [this](const QString& text) { messages << text; });
    }
    // Runs before each test and before each row of a data-driven one, so rows cannot see one
    // another's history, minutes or levels.
    void init()
    {
        StateTestSeam::forgetHistory(app());
        StateTestSeam::forgetProgress(app());
        StateTestSeam::forgetScores(app());
        // Levels also lie on disk as files. They are removed along with the ones in memory, since
        // a level left by an earlier test would bring up the closing question or keep a new level
        // from being stored.
        for (const QString& f : app().scoreDir().entryList(QDir::Files))
            QVERIFY(app().scoreDir().remove(f));
        // The language and the autoplay setting are put back because some tests change them:
        // minutesGoToThePlayersLanguage switches to French and noNextEpisode turns autoplay off.
        app().setLang("de");
        Profile p = app().profile();
        p.autoplayNext = true;
        app().updateProfile(p);
        switches.clear();
        messages.clear();
        players.clear();
    }
    // QtTest calls this even when a check has failed and left the test early, so a session with
    // running timers does not live on into the next test.
    void cleanup() { session.reset(); }

    // The two rows lie on either side of the limit below which a viewing leaves no entry.
    void rememberedFrom30Seconds_data()
    {
        QTest::addColumn<qint64>("closedAt");
        QTest::addColumn<bool>("written");
        QTest::newRow("29 s") << qint64(29000) << false;
        QTest::newRow("31 s") << qint64(31000) << true;
    }
    // The entry is read right after dispose(), without waiting, so closing has to record it before
    // returning. For the 31 s row the length is 81 * 60000 = 4860000; for the 29 s row there must
    // be no entry at all, not one with an early place.
    void rememberedFrom30Seconds()
    {
        QFETCH(qint64, closedAt);
        QFETCH(bool, written);
        start(video(film(), "tt9", "Lola rennt"));
        player->lasting(81 * minute);
        playFor(closedAt, closedAt);
        session->dispose();
        const auto e = entry("tt9");
        QCOMPARE(e.has_value(), written);
        if (!written) return;
        QCOMPARE(e->p, closedAt);
        QCOMPARE(e->d, 81 * minute);
        QCOMPARE(e->s, "Film");
        QCOMPARE(e->kind, "video");
        QCOMPARE(e->i, "https://img.example/lola.jpg");
        QVERIFY(!e->n);
    }

    // The session is not closed here, so both values must come from the repeating write during
    // playback. The second position is reported without any further playing time, and the next
    // round still picks it up.
    void rememberedEvery15Seconds()
    {
        start(video(film(), "tt9", "Lola rennt"));
        player->lasting(81 * minute);
        playFor(40000, 40000);
        QTRY_VERIFY(entry("tt9"));
        QCOMPARE(entry("tt9")->p, 40000);
        player->at(41000);
        QTRY_COMPARE(entry("tt9")->p, 41000);
    }

    // The middle row has a following episode without a name, so its text ends after the number:
    // "S1 E5" and no separator. The last row has no following episode.
    void episodeEntryNamesTheNext_data()
    {
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("nl");
        QTest::newRow("S1 E3") << "tt1:1:3"
                               << "S1 E3 · Der Anfang"
                               << "tt1:1:4"
                               << "S1 E4 · Der Plan";
        QTest::newRow("S1 E4, next without a name") << "tt1:1:4"
                                                    << "S1 E4 · Der Plan"
                                                    << "tt1:1:5"
                                                    << "S1 E5";
        QTest::newRow("last episode") << "tt1:1:5"
                                      << "S1 E5"
                                      << ""
                                      << "";
    }
    void episodeEntryNamesTheNext()
    {
        QFETCH(QString, videoId);
        QFETCH(QString, s);
        QFETCH(QString, n);
        QFETCH(QString, nl);
        // The label passed in is deliberately not a real one. The expected text "S1 E3 · Der
        // Anfang" can therefore come only from the series' own episode list, found by the video
        // id.
        start(video(series(), videoId, "S1 E?"));
        player->lasting(50 * minute);
        playFor(10 * minute, 10 * minute);
        session->dispose();
        const auto e = entry("tt1");
        QVERIFY(e);
        QCOMPARE(e->s, s);
        QCOMPARE(e->v, videoId);
        QCOMPARE(e->t, "Dark");
        QCOMPARE(e->ty, "series");
        // The picture is that of the episode, not of the series: the last character of "tt1:1:3"
        // gives still3.jpg.
        QCOMPARE(e->st, QStringLiteral("https://img.example/still%1.jpg").arg(videoId.right(1)));
        // A missing value and an empty one count as the same here, which lets the last-episode row
        // use empty strings.
        QCOMPARE(e->n.value_or(""), n);
        QCOMPARE(e->nl.value_or(""), nl);
    }

    // A podcast has no id of its own, so its entry is filed under the address of the sound file;
    // scoreKey plays no part in the lookup. The transcript's address is kept as well, and there is
    // no type and no still picture.
    void podcastEntry()
    {
        PlayerArgs a;
        a.title = "Easy German";
        a.label = "Folge 1";
        a.url = "https://pod.example/1.mp3";
        a.lang = langById("de");
        a.audio = true;
        a.image = "https://pod.example/art.jpg";
        a.transcriptUrl = "https://pod.example/1.vtt";
        a.scoreKey = "pod_1";
        start(a);
        player->lasting(20 * minute);
        playFor(minute, minute);
        session->dispose();
        const auto e = entry("https://pod.example/1.mp3");
        QVERIFY(e);
        QCOMPARE(e->kind, "podcast");
        QCOMPARE(e->s, "Folge 1");
        QCOMPARE(e->v, "https://pod.example/1.mp3");
        QCOMPARE(e->tr, "https://pod.example/1.vtt");
        QCOMPARE(e->ty, "");
        QVERIFY(!e->st);
    }

    // A stream that breaks off is reported as the end of the file, wherever it stopped.
    void completionCountsOnlyNearTheEnd_data()
    {
        // The length is 3000000 ms. Stopping at 94 % leaves 180 s and still counts as the end,
        // while the last row stops at 2780000, which leaves 220 s or about 92.7 %, and does not.
        QTest::addColumn<qint64>("stoppedAt");
        QTest::addColumn<bool>("atEnd");
        const qint64 d = 50 * minute;
        QTest::newRow("at the end") << d << true;
        QTest::newRow("80 s before the end") << d - 80000 << true;
        QTest::newRow("94 %") << qint64(0.94 * double(d)) << true;
        QTest::newRow("half way") << d / 2 << false;
        QTest::newRow("100 s before the end (92 %)") << d - 100000 - 2 * minute << false;
    }
    void completionCountsOnlyNearTheEnd()
    {
        QFETCH(qint64, stoppedAt);
        QFETCH(bool, atEnd);
        start(video(series(), "tt1:1:3", "S1 E3"));
        player->lasting(50 * minute);
        playFor(stoppedAt, stoppedAt);
        player->complete();
        const auto e = entry("tt1");
        QVERIFY(e);
        // At the end the stored place becomes the full length, even if the file stopped 80 s
        // short; otherwise it stays where the stream broke. No event loop has run since
        // complete(), so the entry must have been written within that call.
        QCOMPARE(e->p, atEnd ? 50 * minute : stoppedAt);
        // The next-episode bar goes with a real end only. A broken stream must not carry the
        // learner on to another episode.
        QCOMPARE(session->nextText().isEmpty(), !atEnd);
        if (atEnd) return;
        // Handled as a stall: the learner hears why the video stopped.
        QTRY_COMPARE(messages, QStringList{"This stream stopped: it ended early. Try another "
                                           "stream from the list."});
    }

    void nextEpisodeCountsDown()
    {
        start(video(series(), "tt1:1:3", "S1 E3"));
        QStringList texts;
        PlayerSession* s = session.get();
        const QObject scope; // the texts go with the test, before the session
        connect(s, &PlayerSession::changed, &scope, [&texts, s] {
            // The changed signal also fires for other reasons, so only a text that differs from
            // the last one is kept. On the empty list value(-1) gives an empty string, so the time
            // before the bar appears adds nothing.
            if (texts.value(texts.size() - 1) != s->nextText()) texts << s->nextText();
        });
        player->lasting(50 * minute);
        playFor(50 * minute, 50 * minute);
        player->complete();
        QCOMPARE(session->nextText(), "Next: S1 E4 · Der Plan in 10s");
        QTRY_COMPARE(switches.size(), 1);
        QCOMPARE(switches[0].videoId, "tt1:1:4");
        QCOMPARE(switches[0].label, "S1 E4");
        QVERIFY(!switches[0].choose);
        // The next episode is requested without a start position and without asking for a choice
        // of source, unlike a change of source.
        QVERIFY(!switches[0].startAt);
        QStringList expected;
        // Eleven texts in all: ten from 10 down to 1, then the empty one when the bar goes. There
        // is no "in 0s".
        for (int n = 10; n >= 1; --n)
            expected << QStringLiteral("Next: S1 E4 · Der Plan in %1s").arg(n);
        expected << "";
        QCOMPARE(texts, expected);
    }

    void cancelKeepsThisEpisode()
    {
        start(video(series(), "tt1:1:3", "S1 E3"));
        player->lasting(50 * minute);
        playFor(50 * minute, 50 * minute);
        player->complete();
        QVERIFY(!session->nextText().isEmpty());
        session->cancelNext();
        QVERIFY(session->nextText().isEmpty());
        QTest::qWait(40); // four times the whole countdown
        QVERIFY(switches.isEmpty());
    }

    // Three separate reasons for no bar: the setting is off although an episode follows, no
    // episode follows, and a film has none.
    void noNextEpisode_data()
    {
        QTest::addColumn<bool>("autoplay");
        QTest::addColumn<QString>("videoId");
        QTest::newRow("autoplay off") << false << "tt1:1:3";
        QTest::newRow("last episode") << true << "tt1:1:5";
        QTest::newRow("film") << true << "tt9";
    }
    // Even after a full viewing with a proper end nothing may be requested. The wait gives a
    // countdown that was started by mistake the time to run out and show itself.
    void noNextEpisode()
    {
        QFETCH(bool, autoplay);
        QFETCH(QString, videoId);
        Profile p = app().profile();
        p.autoplayNext = autoplay;
        app().updateProfile(p);
        start(video(videoId == "tt9" ? film() : series(), videoId, "x"));
        player->lasting(50 * minute);
        playFor(50 * minute, 50 * minute);
        player->complete();
        QVERIFY(session->nextText().isEmpty());
        QTest::qWait(40);
        QVERIFY(switches.isEmpty());
    }

    // A player may report errors and play on, so an error is first only logged. It reaches the
    // learner when playback is then found standing at the same place.
    void errorShownOnlyAfterAStall()
    {
        // The check below looks for a piece of text anywhere in the log, so lines from earlier
        // tests have to go first.
        QFile::remove(home->dir().filePath("player.log"));
        start(video(series(), "tt1:1:3", "S1 E3"));
        player->lasting(50 * minute);
        playFor(100000, 100000);
        // Playing on: logged, not shown.
        player->fail("demuxer error");
        // The log line is read directly after the failure, so it is written at once. It names the
        // title, the file and the position in whole seconds: 100000 ms becomes 100s.
        QVERIFY(fileBytes(home->dir().filePath("player.log"))
                    .contains(" player Dark | Dark.S01E03.mkv | 100s | demuxer error\n"));
        QTest::qWait(30);
        QVERIFY(messages.isEmpty());
        // Stalled at the same place: shown once, with the message.
        player->fail("connection lost");
        // The message carries the latest error, "connection lost", and not the earlier "demuxer
        // error".
        player->plays(false);
        QTRY_COMPARE(messages, QStringList{"This stream stopped: connection lost. Try another "
                                           "stream from the list."});
        // A further error at a new place, with the player still stopped, must not bring a second
        // message.
        player->at(120000);
        player->fail("connection lost again");
        QTest::qWait(30);
        QCOMPARE(messages.size(), 1);
    }

    void errorThenRecoveryShowsNothing()
    {
        start(video(film(), "tt9", "Lola rennt"));
        player->lasting(81 * minute);
        playFor(100000, 100000);
        player->fail("buffer underrun");
        player->plays(false);
        // Half a second of progress is enough to count as recovered, even though the player was
        // last reported as not playing.
        player->at(100500); // it moved on before the check
        QTest::qWait(30);
        QVERIFY(messages.isEmpty());
    }

    void changeSourceKeepsThePlace_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<std::optional<qint64>>("startAt");
        QTest::newRow("3 s in") << qint64(3000) << std::optional<qint64>();
        QTest::newRow("4 min in") << 4 * minute << std::optional<qint64>(4 * minute);
    }
    // The same episode is requested again with the choice of source open. After 4 min the new
    // source starts at 240000; after 3 s no place is passed on.
    void changeSourceKeepsThePlace()
    {
        QFETCH(qint64, at);
        QFETCH(std::optional<qint64>, startAt);
        start(video(series(), "tt1:1:3", "S1 E3"));
        playFor(at, at);
        session->changeSource();
        QCOMPARE(switches.size(), 1);
        QCOMPARE(switches[0].videoId, "tt1:1:3");
        QCOMPARE(switches[0].label, "S1 E3");
        QVERIFY(switches[0].choose);
        QCOMPARE(switches[0].startAt, startAt);
    }

    void volumeAndSpeedCarryOver()
    {
        start(video(series(), "tt1:1:3", "S1 E3"));
        std::unique_ptr<PlayerSession> next;
        // Declared after next, so it is destroyed first and ends the connection before the session
        // that the lambda writes to is gone.
        const QObject scope;
        connect(session.get(), &PlayerSession::switchRequested, &scope,
                [&](const QString& label, const Meta& meta, const QString& videoId) {
                    // The new session is opened inside the signal, while the switch is still under
                    // way. Volume and speed pass only to a session opened in that span;
                    // switchEnded() closes it, and the one opened afterwards starts at 100 and
                    // 1.0.
                    next = std::make_unique<PlayerSession>();
                    next->open(video(meta, videoId, label));
                });
        session->setVolume(40);
        session->setRate(0.75);
        session->switchTo("tt1:1:4", "S1 E4");
        session->switchEnded();
        QVERIFY(next);
        QCOMPARE(next->volume(), 40.0);
        QCOMPARE(next->rate(), 0.75);
        // Checked on the player too: the session knowing 40 would be of no use if its new player
        // were not told.
        QCOMPARE(players.last()->volume(), 40.0);
        QCOMPARE(players.last()->rate(), 0.75);
        // A screen opened afresh starts at full volume and normal speed.
        PlayerSession fresh;
        fresh.open(video(film(), "tt9", "Lola rennt"));
        QCOMPARE(players.last()->volume(), 100.0);
        QCOMPARE(players.last()->rate(), 1.0);
    }

    // One switch at a time; after a switch that found no stream, the next one goes ahead.
    void oneSwitchAtATime()
    {
        start(video(series(), "tt1:1:3", "S1 E3"));
        session->switchTo("tt1:1:4", "S1 E4");
        session->switchTo("tt1:1:5", "S1 E5");
        // The request for tt1:1:5 is dropped, not queued. It has to be made again after
        // switchEnded() to go through.
        QCOMPARE(switches.size(), 1);
        session->switchEnded();
        session->setVolume(30);
        session->switchTo("tt1:1:5", "S1 E5");
        QCOMPARE(switches.size(), 2);
        session->switchEnded();
        PlayerSession fresh;
        fresh.open(video(film(), "tt9", "Lola rennt"));
        // The switch ended without a new session, so the volume of 30 must not wait around and
        // turn up in the next, unrelated one.
        QCOMPARE(players.last()->volume(), 100.0);
    }

    void fullScreenAndEscape()
    {
        QWindow window;
        window.resize(800, 600);
        // Maximised first, so the test can tell whether leaving full screen restores the earlier
        // state or merely a normal window.
        window.showMaximized();
        start(video(film(), "tt9", "Lola rennt"));
        session->setWindow(&window);
        QSignalSpy leaving(session.get(), &PlayerSession::leaveRequested);
        QVERIFY(session->handleKey(Qt::Key_F));
        QVERIFY(session->full());
        QCOMPARE(window.windowStates(), Qt::WindowFullScreen);
        // Full screen hides the controls 3 s after the last move, only while playing.
        player->plays(true);
        session->showControls();
        QTRY_VERIFY(!session->controlsShown());
        session->showControls();
        QVERIFY(session->controlsShown());
        // Nothing has run the event loop since showControls(), so the pause arrives before the
        // hiding timer can fire. The wait then shows that the timer no longer hides them.
        player->plays(false);
        QTest::qWait(20);
        QVERIFY(session->controlsShown());
        // The first Escape leaves full screen, back to the maximised window.
        QVERIFY(session->handleKey(Qt::Key_Escape));
        QVERIFY(!session->full());
        QCOMPARE(window.windowStates(), Qt::WindowMaximized);
        QCOMPARE(leaving.count(), 0);
        // The second tries to close: too short for a question, it leaves at once.
        QVERIFY(session->handleKey(Qt::Key_Escape));
        // No playing time was added to the clock in this test, so there is nothing to ask about
        // and leaving is requested within the key press itself.
        QCOMPARE(leaving.count(), 1);
        QVERIFY(session->canLeave());
    }

    void audioHasNoFullScreen()
    {
        PlayerArgs a;
        a.title = "Podcast";
        a.url = "https://pod.example/2.mp3";
        a.lang = langById("de");
        a.audio = true;
        // Starts as true so that the later check can only pass if the maker was really called with
        // false.
        bool video = true;
        const PlayerSession::PlayerMaker maker = PlayerSession::makePlayer;
        PlayerSession::makePlayer = [&](bool wantsVideo) {
            video = wantsVideo;
            return maker(wantsVideo);
        };
        start(a);
        // Put back before the checks: a failed check returns from the test, and later tests would
        // then call a wrapper holding references to locals that are gone.
        PlayerSession::makePlayer = maker;
        QVERIFY(!video);
        session->setFull(true);
        QVERIFY(!session->full());
    }

    void keys()
    {
        start(video(series(), "tt1:1:3", "S1 E3"));
        session->useCues(cuesEvery3s(5), "Online German subtitles");
        player->at(7000); // in line 2
        QCOMPARE(session->cueIdx(), 2);
        QVERIFY(session->handleKey(Qt::Key_Space));
        QVERIFY(player->playing());
        QVERIFY(session->handleKey(Qt::Key_Space));
        QVERIFY(!player->playing());
        QVERIFY(session->handleKey(Qt::Key_Left));
        QCOMPARE(player->seeks.last(), 3000);
        QVERIFY(session->handleKey(Qt::Key_Right));
        QCOMPARE(player->seeks.last(), 6000);
        QVERIFY(session->handleKey(Qt::Key_R));
        QCOMPARE(player->seeks.last(), 6000);
        QVERIFY(session->handleKey(Qt::Key_Down));
        QCOMPARE(player->volume(), 90.0);
        // The keypad modifier is let through because Qt sets it on ordinary arrow keys on some
        // platforms, such as macOS.
        QVERIFY(session->handleKey(Qt::Key_Up, Qt::KeypadModifier));
        QCOMPARE(player->volume(), 100.0);
        QVERIFY(session->handleKey(Qt::Key_M));
        QCOMPARE(player->volume(), 0.0);
        QVERIFY(session->handleKey(Qt::Key_M));
        QCOMPARE(player->volume(), 100.0);
        // With a modifier they are someone else's keys.
        QVERIFY(!session->handleKey(Qt::Key_F, Qt::ControlModifier));
        QVERIFY(!session->full());
        // An unknown key returns false, which tells the caller it was not used and may be handled
        // elsewhere.
        QVERIFY(!session->handleKey(Qt::Key_Q));
    }

    void autoPauseAfterEachLine()
    {
        start(video(series(), "tt1:1:3", "S1 E3"));
        session->useCues(cuesEvery3s(5), "Online German subtitles");
        session->setAutoPause(true);
        player->plays(true);
        for (qint64 t = 0; t <= 2500; t += 500)
            player->at(t);
        QCOMPARE(player->pauses, 1); // just after line 0 ended at 2 s
        // A seek into the middle of line 3 does not pause at its end, but at the end of line 4.
        player->plays(true);
        player->seek(10000);
        for (qint64 t = 10500; t <= 11500; t += 500)
            player->at(t);
        QCOMPARE(player->pauses, 1);
        player->plays(true);
        for (qint64 t = 12000; t <= 14500; t += 500)
            player->at(t);
        QCOMPARE(player->pauses, 2);
    }

    // Embedded lines: the pause comes when the line disappears, but not when a jump took it.
    void autoPauseOnEmbeddedLinesSkipsJumps()
    {
        start(video(series(), "tt1:1:3", "S1 E3"));
        // Without a German track a line on its own counts as English, and there would be no German
        // line whose end could pause.
        fromGermanTrack();
        session->setAutoPause(true);
        player->plays(true);
        player->lines("Guten Morgen");
        player->at(1000);
        player->at(1500);
        // Jumped 5 s on: the position comes first, the cleared line after it.
        player->seek(6500);
        player->lines("");
        player->at(7000);
        QCOMPARE(player->pauses, 0);
        // Cleared first, then the jump.
        player->lines("Wie geht es dir?");
        player->at(7500);
        player->lines("");
        // Clearing the line alone cannot decide it: the session has to wait for the next position
        // to learn whether playback went on or jumped. Pausing as soon as the line was cleared
        // would make the count 1 here.
        player->seek(2000);
        player->at(2500);
        QCOMPARE(player->pauses, 0);
        // The line ends as playback goes on: pause.
        player->lines("Guten Morgen");
        player->at(3000);
        player->lines("");
        player->at(3500);
        QCOMPARE(player->pauses, 1);
    }

    // Only whole minutes count and the rest is dropped: 179000 ms gives 2, and 59 s gives nothing.
    void minutesPlayed_data()
    {
        QTest::addColumn<qint64>("played");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("25 min") << 25 * minute << qint64(25);
        QTest::newRow("59 s") << qint64(59000) << qint64(0);
        QTest::newRow("2 min 59 s") << 3 * minute - 1000 << qint64(2);
    }
    void minutesPlayed()
    {
        QFETCH(qint64, played);
        QFETCH(qint64, minutes);
        start(video(film(), "tt9", "Lola rennt"));
        player->lasting(90 * minute);
        // Paused time does not count.
        player->plays(false);
        // Ten paused minutes lie before the playing stretch and ten after it, so a session
        // measuring from opening to closing would report 20 too many.
        clockNow += 10 * minute;
        playFor(played, played);
        player->plays(false);
        clockNow += 10 * minute;
        session->dispose();
        QCOMPARE(app().progressFor("de").minutes, minutes);
    }

    // The player's language gets the minutes, whatever language the app shows now.
    void minutesGoToThePlayersLanguage()
    {
        start(video(film(), "tt9", "Lola rennt"));
        playFor(5 * minute, 5 * minute);
        // The app's language changes while the session is open. The session must keep the language
        // it was opened with and not ask the app on closing.
        app().setLang("fr");
        session->dispose();
        QCOMPARE(app().progressFor("de").minutes, 5);
        QCOMPARE(app().progressFor("fr").minutes, 0);
    }

    void levelledFromHeardLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("levelled");
        QTest::newRow("40 lines") << 40 << true;
        QTest::newRow("39 lines") << 39 << false;
    }
    void levelledFromHeardLines()
    {
        QFETCH(int, lines);
        QFETCH(bool, levelled);
        start(video(film(), "tt9", "Lola rennt"));
        // The word list arrives over the event loop. Waiting for it makes sure the 39-line row
        // fails to get a level because of its line count and not because the list is missing.
        QTRY_VERIFY(session->freqLoaded());
        fromGermanTrack();
        for (int i = 0; i < lines; ++i) {
            // Each line is shown twice with a gap between. Only different lines may count, so 39
            // lines shown 78 times still fall short of 40.
            player->lines(line(i));
            player->lines("");      // between lines
            player->lines(line(i)); // heard again
        }
        QCOMPARE(session->heardLines().size(), lines);
        session->dispose();
        const std::optional<Score> score = app().scoreOf("tt9", "de");
        QCOMPARE(score.has_value(), levelled);
        if (levelled) QCOMPARE(score->source, "subtitles in the file");
    }

    void storedLevelIsNotReplaced()
    {
        blockOn(app().storeScore("de", "tt9", levelWith(50)));
        start(video(film(), "tt9", "Lola rennt"));
        QTRY_VERIFY(session->freqLoaded());
        fromGermanTrack();
        // 45 lines would be enough for a new level, so it is the stored one that prevents it. The
        // source tells the two apart: "subtitles" was stored before, "subtitles in the file" would
        // be the new one.
        for (int i = 0; i < 45; ++i)
            player->lines(line(i));
        session->dispose();
        QCOMPARE(app().scoreOf("tt9", "de")->source, "subtitles");
    }

    void questionAfterFourMinutes_data()
    {
        QTest::addColumn<qint64>("played");
        QTest::addColumn<bool>("asked");
        QTest::newRow("3:59") << 4 * minute - 1000 << false;
        QTest::newRow("4:00") << 4 * minute << true;
    }
    void questionAfterFourMinutes()
    {
        QFETCH(qint64, played);
        QFETCH(bool, asked);
        // A stored level is needed for the question to come up at all; without it the 4:00 row
        // would leave at once as well.
        blockOn(app().storeScore("de", "tt9", levelWith(90)));
        start(video(film(), "tt9", "Lola rennt"));
        QSignalSpy question(session.get(), &PlayerSession::questionAsked);
        QSignalSpy leaving(session.get(), &PlayerSession::leaveRequested);
        // Played in two stretches with a long pause between.
        playFor(played / 2, played / 2);
        player->plays(false);
        clockNow += 30 * minute;
        // The second stretch takes what the first left over, so the halves add up exactly: 239000
        // is 119500 twice. The half hour between them must not lift the 3:59 row over the limit.
        playFor(played - played / 2, played);
        session->attemptClose();
        // Either the question is asked or leaving is requested, never both; with the question
        // open, leaving waits for the answer.
        QCOMPARE(question.count(), asked ? 1 : 0);
        QCOMPARE(leaving.count(), asked ? 0 : 1);
        if (!asked) return;
        QVERIFY(!player->playing()); // paused for the question
        session->answer(0.2);
        QCOMPARE(leaving.count(), 1);
    }

    // A negative value means the question was skipped: it does not count as a check and leaves the
    // level alone. A low answer does count, but from A1 there is nothing lower and so no message.
    void answers_data()
    {
        QTest::addColumn<double>("followed");
        QTest::addColumn<int>("checks");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nearly all: A1 to B1")
            << 0.95 << 1 << "B1" << QStringList{"Your German level is now B1."};
        QTest::newRow("very little: stays A1") << 0.2 << 1 << "A1" << QStringList{};
        QTest::newRow("skip") << -1.0 << 0 << "A1" << QStringList{};
    }
    void answers()
    {
        QFETCH(double, followed);
        QFETCH(int, checks);
        QFETCH(QString, level);
        QFETCH(QStringList, shown);
        blockOn(app().storeScore("de", "tt9", levelWith(90)));
        start(video(film(), "tt9", "Lola rennt"));
        QSignalSpy leaving(session.get(), &PlayerSession::leaveRequested);
        playFor(5 * minute, 5 * minute);
        session->attemptClose();
        QVERIFY(session->asking());
        // The level, the count of checks and the message are compared right after this call, so an
        // answer must take full effect before it returns.
        session->answer(followed);
        QVERIFY(!session->asking());
        QCOMPARE(app().progressFor("de").checks, checks);
        QCOMPARE(app().progressFor("de").level, level);
        QCOMPARE(messages, shown);
        QCOMPARE(leaving.count(), 1);
    }

    // In all three rows ten minutes are played, far over the limit, so it is the missing or
    // unusable level that keeps the question away.
    void noQuestion_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("cues");
        QTest::addColumn<bool>("estimated");
        QTest::newRow("no level, embedded lines only") << "de" << 0 << false;
        QTest::newRow("estimated level, 19 lines") << "de" << 19 << true;
        QTest::newRow("a language that is not levelled") << "ja" << 0 << false;
    }
    void noQuestion()
    {
        QFETCH(QString, lang);
        QFETCH(int, cues);
        QFETCH(bool, estimated);
        if (estimated) {
            Score s = levelWith(90);
            // This source marks a level as only estimated. Such a level has to be measured again
            // from the lines before asking, and 19 lines are too few for that.
            s.source = "english";
            blockOn(app().storeScore("de", "tt9", s));
        }
        // The Japanese row has a level stored on purpose: it is the language that rules the
        // question out, not a missing level.
        if (lang == "ja") blockOn(app().storeScore("ja", "tt9", levelWith(90)));
        PlayerArgs a = video(film(), "tt9", "Lola rennt");
        a.lang = langById(lang);
        start(a);
        if (cues) session->useCues(cuesEvery3s(cues), "Online German subtitles");
        QSignalSpy question(session.get(), &PlayerSession::questionAsked);
        QSignalSpy leaving(session.get(), &PlayerSession::leaveRequested);
        playFor(10 * minute, 10 * minute);
        session->attemptClose();
        QCOMPARE(question.count(), 0);
        QCOMPARE(leaving.count(), 1);
    }

    // An estimated level is measured again from the lines shown before asking; a second Back
    // while that runs asks nothing more.
    void secondBackWhileMeasuring()
    {
        Score s = levelWith(90);
        s.source = "english";
        server->route("/freq/*", [](const FakeServer::Request&) {
            FakeServer::Response r = FakeServer::text(listFile);
            // The delay keeps the measuring busy long enough for the second attempt to arrive in
            // the middle of it.
            r.delayMs = 300;
            return r;
        });
        PlayerArgs a = video(film(), "tt9", "Lola rennt");
        // German would not do: the earlier tests have already fetched its list, and measuring
        // would not have to wait.
        a.lang = langById("nl"); // a list not loaded yet in this run
        start(a);
        QList<Cue> cues;
        for (int i = 0; i < 40; ++i)
            cues << Cue{std::chrono::seconds(i * 3), std::chrono::seconds(i * 3 + 2), line(i)};
        blockOn(app().storeScore("nl", "tt9", s));
        session->useCues(cues, "Online Dutch subtitles");
        QSignalSpy question(session.get(), &PlayerSession::questionAsked);
        QSignalSpy leaving(session.get(), &PlayerSession::leaveRequested);
        playFor(10 * minute, 10 * minute);
        session->attemptClose();
        // No event loop runs between the two calls, so the first is still waiting for the list.
        // The third call below comes while the question is open and must not ask again either.
        session->attemptClose();
        QTRY_COMPARE(question.count(), 1);
        session->attemptClose();
        session->answer(0.95);
        QCOMPARE(app().progressFor("nl").checks, 1);
        QCOMPARE(question.count(), 1);
        QCOMPARE(leaving.count(), 1);
        // The route is shared by the whole run, so the answer without a delay is put back.
        server->route("/freq/*", FakeServer::text(listFile));
    }

    void closingEndsTheBar()
    {
        start(video(series(), "tt1:1:3", "S1 E3"));
        player->lasting(50 * minute);
        playFor(50 * minute, 50 * minute);
        player->complete();
        QVERIFY(!session->nextText().isEmpty());
        // Closing has to stop the countdown as well as clear its text; otherwise a switch would be
        // requested from a page that has gone.
        session->dispose();
        QVERIFY(session->nextText().isEmpty());
        QTest::qWait(40);
        QVERIFY(switches.isEmpty());
    }

    void countdownWaitsForTheQuestion()
    {
        blockOn(app().storeScore("de", "tt1:1:3", levelWith(90)));
        start(video(series(), "tt1:1:3", "S1 E3"));
        player->lasting(50 * minute);
        playFor(50 * minute, 50 * minute);
        player->complete();
        session->attemptClose();
        QVERIFY(session->asking());
        // Taken before the event loop runs again. If the countdown went on behind the question, 40
        // ms would be enough to finish it and change episode under the learner.
        const QString frozen = session->nextText();
        QTest::qWait(40);
        QVERIFY(switches.isEmpty());
        QCOMPARE(session->nextText(), frozen);
        session->answer(-1);
        session->dispose();
        QVERIFY(session->nextText().isEmpty());
    }

    // Resumed at 55 s and closed at once: the place of 60 s stays.
    void openAndCloseAtOnceKeepsThePlace()
    {
        // The place left by an earlier viewing, 60000. Resuming goes back 5 s, so the session
        // opens at 55000 and the player reports 55200; storing that on closing would lose a little
        // of the place with each short visit.
        WatchEntry before;
        before.k = "tt9";
        before.v = "tt9";
        before.p = minute;
        before.d = 81 * minute;
        app().recordWatch("de", before);
        PlayerArgs a = video(film(), "tt9", "Lola rennt");
        a.startAt = minute - 5000;
        start(a);
        QCOMPARE(player->openedAt, minute - 5000);
        player->lasting(81 * minute);
        player->at(minute - 4800); // landed a little past the start
        session->dispose();
        QCOMPARE(entry("tt9")->p, minute);
    }

    void quittingRunsTheClosingWork()
    {
        start(video(film(), "tt9", "Lola rennt"));
        player->lasting(81 * minute);
        // Two minutes of playing time but a position of 100 s, so the two stored values cannot be
        // mistaken for one another.
        playFor(2 * minute, 100000);
        // As on quitting: the screens' closing work, then what is still to be written.
        PlayerSession::closeAll();
        // The closing work records the place and the minutes; only then can flush() bring them
        // into the stored files, so the order matters.
        app().flush();
        QCOMPARE(entry("tt9")->p, 100000);
        QCOMPARE(app().progressFor("de").minutes, 2);
        QVERIFY(home->stored("history").contains(R"("p":100000)"));
        QVERIFY(home->stored("progress").contains(R"("min":2)"));
        QVERIFY(player->disposed);
        // The page disposes of its session when it goes, even after closeAll() has done so. The
        // second call must not add the two minutes again.
        session->dispose(); // and again when the page goes
        QCOMPARE(app().progressFor("de").minutes, 2);
    }

    // A line shown again within 8 s is the same line; its English comes with it or later.
    void heardLinesKeepTheirPlaceAndEnglish()
    {
        start(video(film(), "tt9", "Lola rennt"));
        fromGermanTrack();
        QSignalSpy inserted(session.get(), &PlayerSession::heardInserted);
        player->at(10000);
        player->lines("Hallo");
        player->at(17000);
        // 7 s after the first showing, so no new entry is made; the existing one only receives its
        // English.
        player->lines("Hallo", "Hello"); // the same line, now with its English
        player->at(4000);
        player->lines("Früher"); // a seek back: goes before
        player->at(30000);
        player->lines("Hallo"); // heard again later: a new line
        QList<QString> texts;
        // The division turns the cue's microseconds into the milliseconds used for positions.
        for (const Cue& c : session->heard())
            texts << c.text + "@" + QString::number(c.start.count() / 1000);
        QCOMPARE(texts, (QList<QString>{"Früher@4000", "Hallo@10000", "Hallo@30000"}));
        // This list runs parallel to heard(), with an empty text where no English came. The
        // "Hallo" at 30 s does not borrow the English of the earlier one.
        QCOMPARE(session->heardEnText(), (QStringList{"", "Hello", ""}));
        QCOMPARE(session->heard()[1].end.count() / 1000, 13000);
        // Four German reports but three insertions: the repeat at 17 s changed an entry without
        // adding one.
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(session->heardEn().size(), 1);
        QCOMPARE(session->heardEn()[0].end.count() / 1000, 21000);
        // These are the different texts in the order they were first heard, so "Hallo" comes once
        // and before "Früher", whereas heard() is ordered by position in the video.
        QCOMPARE(session->heardLines(), (QStringList{"Hallo", "Früher"}));
    }

    // Which text each line shows, by where the lines come from.
    void currentLines()
    {
        start(video(film(), "tt9", "Lola rennt"));
        player->lines("Hello there");
        QCOMPARE(session->currentTarget(), "");
        QCOMPARE(session->currentEnglish(), "Hello there"); // shown on its own: English
        // The player sends no new line here: learning of the German track is enough to move the
        // one already showing from English to German.
        fromGermanTrack();
        QCOMPARE(session->currentTarget(), "Hello there");
        QCOMPARE(session->currentEnglish(), "");
        session->useCues(cuesEvery3s(3), "Online German subtitles");
        player->at(3500);
        QCOMPARE(session->currentTarget(), session->cues()->at(1).text);
        QCOMPARE(session->cueIdx(), 1);
        QCOMPARE(session->subMode(), PlayerSession::SubMode::Both);
    }

    void linesSourceHooks()
    {
        // The session is made by hand and not through start(), because the spies must be attached
        // before open() sends its first signal.
        session = std::make_unique<PlayerSession>();
        QSignalSpy online(session.get(), &PlayerSession::onlineSubsWanted);
        QSignalSpy autoSubs(session.get(), &PlayerSession::autoSubsDue);
        session->open(video(series(), "tt1:1:3", "S1 E3"));
        QCOMPARE(online.count(), 1);
        // The online search is wanted during open() itself, while the automatic subtitles come due
        // only later from a timer, so the count is still 0 here and needs the event loop to reach
        // 1.
        QCOMPARE(autoSubs.count(), 0);
        QTRY_COMPARE(autoSubs.count(), 1);
        PlayerArgs pod;
        pod.title = "Podcast";
        pod.url = "https://pod.example/3.mp3";
        pod.lang = langById("de");
        pod.audio = true;
        pod.cues = cuesEvery3s(3);
        // Replaces the first session. Cues passed in with the arguments are used straight away,
        // and the source is named as a transcript.
        start(pod);
        QCOMPARE(session->source(), "Transcript");
    }
};

// Provides main() and runs the private slots as tests. The moc output is included after it because
// a class with Q_OBJECT that is defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestPlayerSession)
#include "test_player_session.moc"
