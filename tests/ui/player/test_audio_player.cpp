// SPDX-License-Identifier: GPL-3.0-or-later
// The player page in audio mode, on the app's page stack in an offscreen window, with a player
// the test drives: the layout by width, the lyrics around the line heard, the jumps, the times
// and the sleep timer on a clock of the test's own.

#include "services/store.h"
#include "support/fake_player.h"
#include "support/player_stack.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/player/player_screen_controller.h"
#include "ui/study/tappable_line.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const qint64 minute = 60000;
qint64 clockNow = 0;

Cue cue(std::chrono::milliseconds start, std::chrono::milliseconds end, const char* text)
{
    return Cue{start, end, QString::fromUtf8(text)};
}

PlayerArgs episode(bool withCues = true)
{
    PlayerArgs a;
    a.title = "Langsam gesprochen";
    a.label = "Folge 1: Der Markt";
    a.url = "https://cdn.example/folge1.mp3";
    a.lang = langById("de");
    a.audio = true;
    if (withCues)
        a.cues = QList<Cue>{cue(1s, 4s, "Wir gehen heute auf den Markt."),
                            cue(5s, 8s, "<i>Dort</i> kaufen wir Äpfel."),
                            cue(9s, 12s, "Dann gehen wir nach Hause.")};
    return a;
}

} // namespace

class TestAudioPlayer : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<View> view;
    FakePlayer* player = nullptr;
    QQuickItem* page = nullptr;

    PlayerSession* session() { return controllerOf<PlayerScreenController>(page)->session(); }

    void open(const PlayerArgs& args, QSize size = {1280, 800})
    {
        view = std::make_unique<View>(playerStackQml, size);
        page = openPlayerPage(*view, args);
        QVERIFY(page);
        QVERIFY(player);
    }
    // The control whose accessible label is `label`.
    QQuickItem* labelled(const QString& label)
    {
        for (QQuickItem* item : allItems(page))
            if (item->property("label").toString() == label && reallyVisible(item)) return item;
        return nullptr;
    }
    void tap(QQuickItem* item)
    {
        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, centreOf(item));
    }
    QString textOf(const char* name) { return view->find(name)->property("text").toString(); }
    // Opens the sleep timer's menu, once the last choice has closed it.
    void openSleepMenu()
    {
        QObject* menu = page->findChild<QObject*>("sleepMenu");
        QVERIFY(menu);
        QTRY_VERIFY(!menu->property("visible").toBool());
        tap(view->find("sleepButton"));
        QTRY_VERIFY(menu->property("opened").toBool());
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        player_timers::timerScale = 0.001;
        player_timers::clock = [] { return clockNow; };
        PlayerSession::makePlayer = [this](bool video) {
            // An audio page never asks for a picture.
            if (video) qFatal("an audio page asked for a player with a picture");
            auto p = std::make_unique<FakePlayer>();
            player = p.get();
            return p;
        };
    }
    void cleanup()
    {
        view.reset();
        player = nullptr;
        page = nullptr;
    }

    // The audio layout in place of the picture and the video controls.
    void audioLayoutReplacesTheVideoOne()
    {
        open(episode());
        QVERIFY(reallyVisible(view->find("audioLayout")));
        QVERIFY(!reallyVisible(view->find("playerStage")));
        QVERIFY(!reallyVisible(view->find("playerControls")));
        QCOMPARE(textOf("audioTitle"), "Folge 1: Der Markt");
        QVERIFY(view->shows("Langsam gesprochen"));
    }

    // From 760 wide the cover stands at the left of the title and the lyrics, sized by the
    // height; narrower, everything is centred in one column and the cover is sized by both.
    void layoutByWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("wide");
        QTest::newRow("759 wide") << QSize(759, 800) << false;
        QTest::newRow("760 wide") << QSize(760, 800) << true;
        QTest::newRow("wide and low") << QSize(1280, 420) << true;
        QTest::newRow("narrow and low") << QSize(420, 600) << false;
    }
    void layoutByWidth()
    {
        QFETCH(QSize, size);
        QFETCH(bool, wide);
        open(episode(), size);
        QQuickItem* stage = view->find("audioStage");
        QQuickItem* cover = view->find("audioCover");
        QQuickItem* lyrics = view->find("lyrics");
        // Its layout does not wait for the cover's scale to settle.
        QCOMPARE(stage->width(), double(size.width()));
        QCOMPARE(stage->property("wide").toBool(), wide);
        const double w = stage->width() - 48, h = stage->height() - 48;
        const double expected =
            wide ? std::clamp(0.72 * h, 180.0, 380.0)
                 : std::clamp(std::min({0.66 * w, 0.42 * h, 320.0}), 120.0, 320.0);
        QCOMPARE(cover->width(), expected);
        const QRectF coverBox = cover->mapRectToItem(stage, cover->boundingRect());
        const QRectF lyricsBox = lyrics->mapRectToItem(stage, lyrics->boundingRect());
        if (wide) {
            QCOMPARE(cover->x(), 24.0);
            QCOMPARE(lyricsBox.left(), cover->x() + cover->width() + 40);
            QCOMPARE(lyrics->property("align").toInt(), int(TappableLine::Start));
        } else {
            QCOMPARE(coverBox.center().x(), stage->width() / 2);
            QVERIFY(lyricsBox.top() > coverBox.bottom());
            QCOMPARE(lyrics->property("align").toInt(), int(TappableLine::Center));
        }
    }

    // The line heard now, tappable at size 25, with the lines before and after it, cleaned.
    void lyricsAroundTheLine()
    {
        open(episode());
        QQuickItem* current = view->find("lyricsCurrent");
        QCOMPARE(current->property("fontSize").toDouble(), 25.0);
        player->at(2000);
        QTRY_COMPARE(current->property("text").toString(), "Wir gehen heute auf den Markt.");
        QVERIFY(!reallyVisible(view->find("lyricsBefore")));
        QCOMPARE(textOf("lyricsAfter"), "Dort kaufen wir Äpfel.");
        player->at(6000);
        QTRY_COMPARE(current->property("text").toString(), "<i>Dort</i> kaufen wir Äpfel.");
        QCOMPARE(textOf("lyricsBefore"), "Wir gehen heute auf den Markt.");
        QCOMPARE(textOf("lyricsAfter"), "Dann gehen wir nach Hause.");
        // Each new line fades in.
        QTRY_VERIFY(reallyVisible(view->find("lyricsBefore")));
        QVERIFY(reallyVisible(current));
        QVERIFY(reallyVisible(view->find("lyricsAfter")));
        player->at(10000);
        QTRY_COMPARE(textOf("lyricsBefore"), "Dort kaufen wir Äpfel.");
        QVERIFY(!reallyVisible(view->find("lyricsAfter")));
        // English only: no line of the language, and none around it.
        session()->setSubMode(PlayerSession::SubMode::English);
        QVERIFY(!reallyVisible(current));
        QVERIFY(!reallyVisible(view->find("lyricsBefore")));
        QVERIFY(!reallyVisible(view->find("lyricsHint")));
    }

    // On a low window the lines may not all fit: the one heard now stays in sight.
    void theLineHeardStaysInView()
    {
        PlayerArgs a = episode();
        (*a.cues)[0].text =
            "Wir gehen heute mit der ganzen Familie und den Nachbarn auf den großen "
            "Markt am Fluss.";
        open(a, {420, 760});
        player->at(6000);
        QQuickItem* lyrics = view->find("lyrics");
        QQuickItem* current = view->find("lyricsCurrent");
        QTRY_VERIFY(!current->property("text").toString().isEmpty());
        QTRY_VERIFY(lyrics->height() > current->height());
        QVERIFY(lyrics->clip()); // the lines around it do not fit as well
        const auto inView = [&] {
            const QRectF box = current->mapRectToItem(lyrics, current->boundingRect());
            return box.top() >= -1 && box.bottom() <= lyrics->height() + 1;
        };
        QTRY_VERIFY(inView());
    }

    void withoutLinesAHint()
    {
        open(episode(false));
        QVERIFY(reallyVisible(view->find("lyricsWaiting")));
        player->buffers(false);
        player->at(2000);
        QTRY_VERIFY(view->shows(
            "No German transcript for this one yet. Tap the subtitles button to make one."));
    }

    // −10 s at 4 s lands on the start; +30 s 10 s before the end on the end; before the
    // duration is known nothing holds a jump ahead back.
    void jumps_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("target");
        QTest::newRow("back at 4 s")
            << qint64(4000) << 60 * minute << "Back 10 seconds" << qint64(0);
        QTest::newRow("back at 1 min")
            << minute << 60 * minute << "Back 10 seconds" << qint64(50000);
        QTest::newRow("forward near the end")
            << 60 * minute - 10000 << 60 * minute << "Forward 30 seconds" << 60 * minute;
        QTest::newRow("forward, length unknown")
            << minute << qint64(0) << "Forward 30 seconds" << minute + 30000;
    }
    void jumps()
    {
        QFETCH(qint64, at);
        QFETCH(qint64, duration);
        QFETCH(QString, button);
        QFETCH(qint64, target);
        open(episode());
        player->lasting(duration);
        player->at(at);
        QQuickItem* b = labelled(button);
        QVERIFY2(b, qPrintable(button));
        tap(b);
        QCOMPARE(player->seeks, QList<qint64>{target});
    }

    void timesUnderTheBar()
    {
        open(episode());
        QCOMPARE(textOf("audioLeft"), "");
        player->lasting(60 * minute);
        player->at(10 * minute + 5000);
        QTRY_COMPARE(textOf("audioPosition"), "10:05");
        QCOMPARE(textOf("audioLeft"), "-49:55");
    }

    // On a wide page the transcript stands at the right from the top bar to the foot, and the
    // stage and the controls keep to its left.
    void transcriptBesideTheAudioPage()
    {
        open(episode(), {1280, 800});
        player->lasting(60 * minute);
        player->at(2000);
        QQuickItem* side = view->find("playerSide");
        QTRY_COMPARE(side->width(), 340.0);
        QCOMPARE(side->y() + side->height(), page->height());
        QCOMPARE(view->find("audioSeekBar")->width(), page->width() - 340 - 32);
        QCOMPARE(view->find("audioStage")->width(), page->width() - 340);
    }

    // The speeds go up to 1.5x here; the seek bar spans the page.
    void speedsAndSeekBar()
    {
        open(episode());
        player->lasting(60 * minute);
        view->click("1.0\u00d7");
        QObject* menu = page->findChild<QObject*>("speedMenu");
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QCOMPARE(menu->property("count").toInt(), 6);
        view->click("1.5\u00d7");
        QCOMPARE(player->rate(), 1.5);
        QTRY_VERIFY(view->shows("1.5\u00d7"));

        QQuickItem* bar = view->find("audioSeekBar");
        QCOMPARE(bar->width(), page->width() - 32);
        tap(bar);
        QCOMPARE(player->seeks.size(), 1);
        QVERIFY(std::abs(player->seeks[0] - 30 * minute) < minute);
    }

    // The playing bars move only while it plays, and not while the window is hidden, where
    // nobody sees them and each step of theirs would wake the app.
    void barsMoveOnlyWhereSeen()
    {
        open(episode());
        auto* bars = page->findChild<QObject*>("barsAnimation");
        QVERIFY(bars);
        QVERIFY(!bars->property("running").toBool());
        player->buffers(false);
        player->plays(true);
        QTRY_VERIFY(bars->property("running").toBool());
        view->window().hide();
        QTRY_VERIFY(!bars->property("running").toBool());
        view->window().show();
        QTRY_VERIFY(bars->property("running").toBool());
        player->pause();
        QTRY_VERIFY(!bars->property("running").toBool());
    }

    // The cover is a little smaller while paused.
    void coverBreathesWithPlayback()
    {
        open(episode());
        QQuickItem* cover = view->find("audioCover");
        QTRY_COMPARE(cover->scale(), 0.9);
        player->plays(true);
        QTRY_COMPARE(cover->scale(), 1.0);
    }

    // Chosen from its menu, the timer shows its minutes at once, counts them down at each
    // check, and pauses at the first check after its end; "Turn off" cancels it.
    void sleepTimer()
    {
        open(episode());
        player->plays(true);
        SleepTimer* sleep = session()->sleep();
        QSignalSpy checks(sleep, &SleepTimer::changed);
        openSleepMenu();
        QVERIFY(view->shows("Stop in 15 minutes"));
        QVERIFY(view->shows("Stop in 60 minutes"));
        QVERIFY(!view->shows("Turn off"));
        view->click("Stop in 15 minutes");
        QCOMPARE(textOf("sleepLeft"), "15m");
        QVERIFY(reallyVisible(view->find("sleepLeft")));
        const qint64 end = clockNow + 15 * minute;

        clockNow = end - minute - 1;
        checks.clear();
        QVERIFY(checks.wait());
        QCOMPARE(textOf("sleepLeft"), "2m");
        clockNow = end - 30000;
        QVERIFY(checks.wait());
        QCOMPARE(textOf("sleepLeft"), "1m");
        // Its end itself is not past it.
        clockNow = end;
        QVERIFY(checks.wait());
        QVERIFY(player->playing());
        QVERIFY(sleep->isSet());

        const int pausesBefore = player->pauses;
        clockNow = end + 1;
        QTRY_VERIFY(!player->playing());
        QCOMPARE(player->pauses, pausesBefore + 1);
        QVERIFY(!sleep->isSet());
        QVERIFY(!reallyVisible(view->find("sleepLeft")));
        // No more checks once it has gone off.
        player->plays(true);
        checks.clear();
        QVERIFY(!checks.wait(100));
        QVERIFY(player->playing());

        openSleepMenu();
        QVERIFY(view->shows("Stop in 30 minutes"));
        view->click("Stop in 30 minutes");
        QCOMPARE(textOf("sleepLeft"), "30m");
        openSleepMenu();
        QVERIFY(view->shows("Turn off"));
        view->click("Turn off");
        QVERIFY(!sleep->isSet());
        clockNow += 31 * minute;
        QTest::qWait(100);
        QVERIFY(player->playing());
    }

    // Leaving the page cancels the timer: a closed screen pauses nothing.
    void closingCancelsTheTimer()
    {
        open(episode());
        session()->sleep()->set(15);
        session()->dispose();
        QVERIFY(!session()->sleep()->isSet());
    }
};

QTEST_MAIN(TestAudioPlayer)
#include "test_audio_player.moc"
