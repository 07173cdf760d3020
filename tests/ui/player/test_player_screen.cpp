// SPDX-License-Identifier: GPL-3.0-or-later
// The player page around its session, on the app's page stack in an offscreen window, with a
// player the test drives: keys ahead of the page's buttons, Back and Escape through the closing
// question, the question's answers, the next-episode bar; the top bar, the control bar, full
// screen and the episode sheet, by mouse and by keyboard.

#include "services/store.h"
#include "support/a11y.h"
#include "support/fake_player.h"
#include "support/fake_sessions.h"
#include "support/player_stack.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/player/player_screen_controller.h"
#include "ui/player/player_titles.h"
#include "ui/watch/episode_list.h"

#include <QSignalSpy>
#include <QtTest>

using namespace player_titles;

namespace {

const qint64 minute = 60000;
qint64 clockNow = 0;

PlayerArgs episode3()
{
    return video(series(), "tt1:1:3", "S1 E3");
}

} // namespace

class TestPlayerScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<View> view;
    FakePlayer* player = nullptr;
    QQuickItem* page = nullptr;

    PlayerSession* session() { return controllerOf<PlayerScreenController>(page)->session(); }
    int depth() { return view->find("stack")->property("depth").toInt(); }
    void key(Qt::Key k) { QTest::keyClick(&view->window(), k); }
    void click(const QString& objectName)
    {
        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, centreOf(view->find(objectName)));
    }
    QQuickItem* controls() { return view->find("playerControls"); }
    // The episode cards of the open sheet, by episode id.
    QMap<QString, QQuickItem*> sheetCards()
    {
        QMap<QString, QQuickItem*> out;
        for (QQuickItem* item : allItems(view->window().contentItem()))
            if (item->objectName() == "sheetEpisode" && reallyVisible(item))
                out.insert(item->property("episodeId").toString(), item);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        activateAccessibility();
        // No online subtitles: nothing answers there.
        qputenv("MIRSA_OPENSUBTITLES_BASE", "http://127.0.0.1:9");
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        player_timers::timerScale = 0.001;
        player_timers::clock = [] { return clockNow; };
        useFakePlayers(player);
    }
    void init()
    {
        StateTestSeam::forgetScores(app());
        StateTestSeam::forgetProgress(app());
        view = std::make_unique<View>(playerStackQml);
        page = openPlayerPage(*view, episode3());
        QVERIFY(page);
        QCOMPARE(page->objectName(), "playerScreen");
        QVERIFY(player);
        player->lasting(50 * minute);
    }
    void cleanup()
    {
        view.reset();
        player = nullptr;
    }

    // Space plays and pauses even while the play button has the focus; the arrows and the
    // volume keys reach the session too.
    void keysGoToTheSession()
    {
        QQuickItem* button = view->find("playPause");
        button->forceActiveFocus();
        QVERIFY(button->hasActiveFocus());
        key(Qt::Key_Space);
        QVERIFY(player->playing());
        key(Qt::Key_Space);
        QVERIFY(!player->playing());
        key(Qt::Key_Down);
        QCOMPARE(player->volume(), 90.0);
        key(Qt::Key_F);
        QVERIFY(session()->full());
        QCOMPARE(view->window().windowStates(), Qt::WindowFullScreen);
        key(Qt::Key_Escape);
        QVERIFY(!session()->full());
        QCOMPARE(depth(), 2);
    }

    void shortViewingLeavesAtOnce()
    {
        player->plays(true);
        clockNow += minute;
        player->at(minute);
        key(Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
    }

    void backAsksTheQuestion()
    {
        blockOn(app().storeScore("de", "tt1:1:3", levelWith(90)));
        player->plays(true);
        clockNow += 5 * minute;
        player->at(5 * minute);
        // The Back button of the top bar.
        QQuickItem* back = nullptr;
        for (QQuickItem* item : allItems(page))
            if (item->property("label").toString() == "Back") back = item;
        QVERIFY(back);
        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, centreOf(back));
        auto* question = page->findChild<QObject*>("followQuestion");
        QVERIFY(question);
        QTRY_VERIFY(question->property("visible").toBool());
        QCOMPARE(depth(), 2);
        // A system back while it is open asks nothing more; Escape closes it as a Skip.
        QVERIFY(QMetaObject::invokeMethod(view->find("stack"), "back"));
        QCOMPARE(depth(), 2);
        QVERIFY(question->property("visible").toBool());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!question->property("visible").toBool());
        QTRY_COMPARE(depth(), 1);
        QCOMPARE(app().progressFor("de").checks, 0);
    }

    void answerTunesTheLevel()
    {
        blockOn(app().storeScore("de", "tt1:1:3", levelWith(90)));
        player->plays(true);
        clockNow += 5 * minute;
        player->at(5 * minute);
        key(Qt::Key_Escape);
        QTRY_VERIFY(page->findChild<QObject*>("followQuestion")->property("visible").toBool());
        QTRY_VERIFY(view->shows("Nearly all of it"));
        view->click("Nearly all of it");
        QTRY_COMPARE(depth(), 1);
        QCOMPARE(app().progressFor("de").checks, 1);
    }

    // The top bar: what plays, in which language and from where, and the buttons a series has.
    void topBar()
    {
        QCOMPARE(view->find("playerHeading")->property("text").toString(), "Dark · S1 E3");
        QCOMPARE(view->find("playerSourceLine")->property("text").toString(), "German");
        player->tracks({}, {MediaTrack{"3", "", "ger"}}); // a German track in the file
        QCOMPARE(view->find("playerSourceLine")->property("text").toString(),
                 "German · Subtitles in the file");
        QVERIFY(view->find("episodesButton")->isVisible());
        QVERIFY(view->find("changeSourceButton")->isVisible());
        QVERIFY(view->find("tracksButton")->isVisible());
    }

    // One of the four line modes is always chosen; the buttons set the session's mode.
    void lineModes()
    {
        for (const char* text : {"DE", "DE + EN", "EN", "Off"})
            QVERIFY2(view->shows(text), text);
        QCOMPARE(session()->subMode(), PlayerSession::SubMode::Both);
        view->click("EN");
        QCOMPARE(session()->subMode(), PlayerSession::SubMode::English);
        view->click("Off");
        QCOMPARE(session()->subMode(), PlayerSession::SubMode::Off);
        QVERIFY(nodeOf(view->window(), view->withText("Off").first()).state.checked);
        QVERIFY(!nodeOf(view->window(), view->withText("EN").first()).state.checked);
        view->click("DE");
        QCOMPARE(session()->subMode(), PlayerSession::SubMode::Target);
    }

    // The times either side of the bar, and a press on it seeking the player.
    void seekBarSeeksThePlayer()
    {
        player->at(10 * minute);
        QCOMPARE(view->find("positionText")->property("text").toString(), "10:00");
        QCOMPARE(view->find("remainingText")->property("text").toString(), "-40:00");
        QQuickItem* bar = view->find("seekBar");
        // The bar's track runs 8 in from either end.
        const QPoint middle = bar->mapToScene({bar->width() / 2, bar->height() / 2}).toPoint();
        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, middle);
        QVERIFY(!player->seeks.isEmpty());
        QVERIFY2(std::abs(player->seeks.last() - 25 * minute) < 10000,
                 qPrintable(QString::number(player->seeks.last())));
    }

    void speed()
    {
        QVERIFY(view->shows("1.0\u00d7"));
        view->click("1.0\u00d7");
        QTRY_VERIFY(view->shows("0.75\u00d7"));
        // The open menu has the keyboard: the arrows move in it and leave the volume alone.
        key(Qt::Key_Down);
        QCOMPARE(player->volume(), 100.0);
        QVERIFY(view->shows("0.75\u00d7"));
        view->click("0.75\u00d7");
        QCOMPARE(player->rate(), 0.75);
        QCOMPARE(session()->rate(), 0.75);
        QTRY_COMPARE(view->find("speed")->property("text").toString(), "0.75\u00d7");
    }

    // Muted at 60, unmuting gives 60 back.
    void muteAndUnmute()
    {
        session()->setVolume(60);
        click("volume");
        QQuickItem* mute = view->find("muteButton");
        QTRY_VERIFY(reallyVisible(mute));
        QCOMPARE(mute->property("label").toString(), "Mute");
        click("muteButton");
        QCOMPARE(player->volume(), 0.0);
        QCOMPARE(view->find("volume")->property("icon").toString(), "volume_off");
        QCOMPARE(mute->property("label").toString(), "Unmute");
        click("muteButton");
        QCOMPARE(player->volume(), 60.0);
        QCOMPARE(view->find("volume")->property("icon").toString(), "volume_up");
    }

    // Dragged down to nothing and then unmuted, the volume is full.
    void unmuteAfterDraggingToZero()
    {
        click("volume");
        QQuickItem* slider = view->find("volumeSlider");
        QTRY_VERIFY(reallyVisible(slider));
        const QPoint from = centreOf(slider);
        QTest::mousePress(&view->window(), Qt::LeftButton, {}, from);
        for (int dx = 10; dx <= 200; dx += 10)
            QTest::mouseMove(&view->window(), from - QPoint(dx, 0));
        QTest::mouseRelease(&view->window(), Qt::LeftButton, {}, from - QPoint(200, 0));
        QCOMPARE(session()->volume(), 0.0);
        QCOMPARE(player->volume(), 0.0);
        click("muteButton");
        QCOMPARE(player->volume(), 100.0);
    }

    // The sheet marks the episode playing; choosing it plays on, choosing another switches.
    void episodeSheet()
    {
        QSignalSpy switched(session(), &PlayerSession::switchRequested);
        click("episodesButton");
        QObject* sheet = page->findChild<QObject*>("episodeSheet");
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTRY_COMPARE(sheetCards().size(), 3);
        QMap<QString, QQuickItem*> cards = sheetCards();
        QVERIFY(view->shows("Dark"));
        QVERIFY(cards["tt1:1:3"]->property("current").toBool());
        QVERIFY(!cards["tt1:1:4"]->property("current").toBool());
        QVERIFY(!cards["tt1:1:5"]->property("current").toBool());

        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, centreOf(cards["tt1:1:3"]));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCoreApplication::processEvents();
        QCOMPARE(switched.size(), 0);

        click("episodesButton");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTRY_COMPARE(sheetCards().size(), 3);
        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, centreOf(sheetCards()["tt1:1:4"]));
        QTRY_COMPARE(switched.size(), 1);
        QCOMPARE(switched.first().at(2).toString(), "tt1:1:4");
        QCOMPARE(switched.first().at(0).toString(), "S1 E4");
        QCOMPARE(switched.first().at(3).toBool(), false);
    }

    // The sheet opens on the season of the episode playing, with the seasons to choose from.
    void sheetSeasons()
    {
        Meta m = series();
        Episode s2 = episode(1, "Zurück");
        s2.id = "tt1:2:1";
        s2.season = 2;
        m.videos << s2;
        SeasonEpisodes seasons;
        seasons.show(m, "tt1:2:1");
        QCOMPARE(seasons.seasons(), (QList<int>{1, 2}));
        QCOMPARE(seasons.season(), 2);
        QCOMPARE(seasons.episodes()->rowCount(), 1);
        seasons.show(m, "elsewhere");
        QCOMPARE(seasons.season(), 1);
        QCOMPARE(seasons.episodes()->rowCount(), 3);
    }

    // In full screen while playing, the controls and the pointer go after 3 s without a move;
    // a move, a key or a pause brings them back, and paused they stay.
    void fullScreenHides()
    {
        QObject* pointer = page->findChild<QObject*>("fullScreenPointer");
        QVERIFY(pointer);
        player->plays(true);
        key(Qt::Key_F);
        QVERIFY(session()->full());
        QTRY_VERIFY(!session()->controlsShown());
        QCOMPARE(pointer->property("cursorShape").toInt(), int(Qt::BlankCursor));
        QTRY_VERIFY(!controls()->isVisible());
        QVERIFY(!view->find("exitFullScreen")->isVisible());
        // They stay away under a pointer that has not moved (ten times the hiding delay).
        QTest::qWait(30);
        QVERIFY(!session()->controlsShown());
        // The bar went (at least) 220 below the window's foot.
        QTRY_COMPARE(controls()->y(),
                     page->height() + std::max(220.0, controls()->height()) - controls()->height());

        // Shown again, they hide again within a few milliseconds here: what showed is recorded.
        QList<bool> shown;
        QObject watching;
        connect(session(), &PlayerSession::changed, &watching,
                [&] { shown << session()->controlsShown(); });
        key(Qt::Key_Up);
        QVERIFY(shown.contains(true));
        QTRY_VERIFY(!session()->controlsShown());

        shown.clear();
        QTest::mouseMove(&view->window(), QPoint(300, 200));
        QTest::mouseMove(&view->window(), QPoint(320, 210));
        QVERIFY(shown.contains(true));
        QTRY_VERIFY(!session()->controlsShown());

        player->pause();
        QVERIFY(session()->controlsShown());
        // Ten times the hiding delay.
        QTest::qWait(30);
        QVERIFY(session()->controlsShown());
        QTRY_COMPARE(controls()->y(), page->height() - controls()->height());
        QVERIFY(view->find("exitFullScreen")->isVisible());
        QCOMPARE(pointer->property("cursorShape").toInt(), int(Qt::ArrowCursor));
    }

    // A double click on the picture leaves full screen, as does its button.
    void leavingFullScreen()
    {
        key(Qt::Key_F);
        QVERIFY(session()->full());
        QTest::mouseDClick(&view->window(), Qt::LeftButton, {}, QPoint(640, 300));
        QVERIFY(!session()->full());
        key(Qt::Key_F);
        click("exitFullScreen");
        QVERIFY(!session()->full());
    }

    // Every control has a name and a role, and the keyboard reaches them: Enter on the focused
    // full-screen button works it.
    void keyboardAndNames()
    {
        const QStringList problems = a11yProblems(view->window(), view->find("playerTopBar")) +
                                     a11yProblems(view->window(), controls());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        QStringList seen;
        for (int i = 0; i < 40 && !seen.contains("Full screen (F)"); ++i)
            seen << tabTo(view->window());
        for (const char* name :
             {"Back", "Transcript", "Episodes", "Change source", "Subtitles and audio",
              "Previous line (\u2190)", "Play or pause (space)", "Next line (\u2192)",
              "Replay line", "Auto-pause", "EN", "Speed 1.0\u00d7",
              "Volume (\u2191 \u2193, M to mute)", "Full screen (F)"})
            QVERIFY2(seen.contains(name), qPrintable(seen.join(", ") + " lacks " + name));
        QCOMPARE(seen.last(), "Full screen (F)");
        key(Qt::Key_Return);
        QVERIFY(session()->full());
        key(Qt::Key_Escape);
        QVERIFY(!session()->full());
    }

    // The chip turns auto-pause on and off.
    void autoPauseChip()
    {
        click("autoPause");
        QVERIFY(session()->autoPause());
        click("autoPause");
        QVERIFY(!session()->autoPause());
    }

    void nextEpisodeBar()
    {
        player->plays(true);
        player->at(50 * minute);
        player->complete();
        QQuickItem* bar = view->find("nextEpisodeBar");
        QVERIFY(bar->isVisible());
        QVERIFY(view->shows("Next: S1 E4 · Der Plan in 10s"));
        session()->cancelNext();
        QVERIFY(!bar->isVisible());
    }

    // Over the picture: the German line (its words tappable) and the English line; in mode Off
    // neither; without any German source, the hint.
    void stageShowsBothLines()
    {
        QQuickItem* target = view->find("targetLine");
        QQuickItem* english = view->find("englishLine");
        QQuickItem* hint = view->find("linesHint");
        QVERIFY(!hint->isVisible()); // buffering
        player->buffers(false);
        QVERIFY(hint->isVisible());
        QVERIFY(view->shows("No German subtitles yet. Tap the subtitles button to choose some."));
        player->tracks({}, {MediaTrack{"1", "", "ger"}, MediaTrack{"2", "", "eng"}});
        player->lines("Ja", "Yes");
        auto* line = target->childItems().value(0);
        QVERIFY(line);
        const qreal oneRow = line->height();
        QVERIFY(oneRow > 0);
        // A longer line that fits: one row still, the box as wide as the words.
        player->lines("Guten Morgen, wie geht es dir?", "Good morning");
        QCOMPARE(line->height(), oneRow);
        QVERIFY(target->isVisible() && english->isVisible());
        QVERIFY(!hint->isVisible());
        QVERIFY(view->shows("Good morning"));
        QCOMPARE(line->property("text").toString(), "Guten Morgen, wie geht es dir?");
        QCOMPARE(line->property("fontSize").toReal(), 26.0);
        // Centred over the picture, above its bottom edge.
        QQuickItem* stage = view->find("playerStage");
        const QPointF centre = target->mapToItem(stage, QPointF(target->width() / 2, 0));
        QVERIFY(std::abs(centre.x() - stage->width() / 2) < 1);
        QTRY_VERIFY(english->mapToItem(stage, QPointF(0, english->height())).y() <=
                    stage->height() - 20);
        session()->setSubMode(PlayerSession::SubMode::English);
        QVERIFY(!target->isVisible() && english->isVisible());
        session()->setSubMode(PlayerSession::SubMode::Off);
        QVERIFY(!target->isVisible() && !english->isVisible() && !hint->isVisible());
    }

    // The sheet from the top bar's button: a tile chooses and closes it, the timing buttons
    // move the lines and keep it open.
    void trackSheetChooses()
    {
        player->tracks({MediaTrack{"1", "", "ger"}, MediaTrack{"2", "", "eng"}},
                       {MediaTrack{"1", "", "ger"}, MediaTrack{"2", "", "eng"},
                        MediaTrack{"3", "Kommentar", "fre"}});
        QVERIFY(QMetaObject::invokeMethod(page, "openTrackSheet"));
        auto* sheet = page->findChild<QObject*>("trackSheet");
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        for (const char* text :
             {"German lines", "In the file: ger", "English line", "In the file: English", "Audio",
              "Subtitle timing", "+0.0 s", "Other tracks in the file (2)"})
            QVERIFY2(view->shows(text), text);
        QVERIFY(!view->shows("Made from the audio")); // no subtitle maker set
        QVERIFY(!view->shows("English timing"));
        QQuickItem* later = nullptr;
        for (QQuickItem* item : allItems(view->window().contentItem()))
            if (item->property("label").toString() == "Later" && item->parentItem() &&
                item->parentItem()->objectName() == QLatin1String("targetTiming"))
                later = item;
        QVERIFY(later);
        // Laid out once the sheet is drawn: the timing comes after the headings above it.
        const QQuickItem* heading = view->withText("German lines").value(0);
        QTRY_VERIFY(centreOf(later).y() > centreOf(heading).y() + 100);
        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, centreOf(later));
        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, centreOf(later));
        QVERIFY(view->shows("+1.0 s"));
        QCOMPARE(session()->offsetMs(), 1000);
        QVERIFY(sheet->property("opened").toBool());
        view->click("Other tracks in the file (2)");
        QTRY_VERIFY(view->shows("In the file: Kommentar"));
        const QQuickItem* group = view->withText("Other tracks in the file (2)").value(0);
        const QQuickItem* other = view->withText("In the file: Kommentar").value(0);
        QTRY_VERIFY(centreOf(other).y() > centreOf(group).y() + 60); // after the English one
        view->click("In the file: Kommentar");
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(player->subtitleTrack(), "3");
        QCOMPARE(session()->source(), "Subtitles in the file");
    }
};

QTEST_MAIN(TestPlayerScreen)
#include "test_player_screen.moc"
