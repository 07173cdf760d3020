// SPDX-License-Identifier: GPL-3.0-or-later
// The player page around its session, on the app's page stack in an offscreen window, with a
// player the test drives: keys ahead of the page's buttons, Back and Escape through the closing
// question, the question's answers, the next-episode bar.

#include "services/store.h"
#include "support/fake_player.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/player/player_screen_controller.h"
#include "ui/player/player_titles.h"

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

private Q_SLOTS:
    void initTestCase()
    {
        // No online subtitles: nothing answers there.
        qputenv("MIRSA_OPENSUBTITLES_BASE", "http://127.0.0.1:9");
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        player_timers::timerScale = 0.001;
        player_timers::clock = [] { return clockNow; };
        PlayerSession::makePlayer = [this](bool) {
            auto p = std::make_unique<FakePlayer>();
            player = p.get();
            return p;
        };
    }
    void init()
    {
        StateTestSeam::forgetScores(app());
        StateTestSeam::forgetProgress(app());
        view = std::make_unique<View>(R"(
            PageStack {
                objectName: "stack"
                initialItem: Item {}
                Component.onCompleted: Nav.stack = this
                function openPlayer(args) { Nav.openPlayer(args, false); }
                function back() { Nav.back(); }
            })");
        QVERIFY(QMetaObject::invokeMethod(view->find("stack"), "openPlayer",
                                          Q_ARG(QVariant, QVariant::fromValue(episode3()))));
        QTRY_COMPARE(depth(), 2);
        page = qobject_cast<QQuickItem*>(
            view->find("stack")->property("currentItem").value<QObject*>());
        QVERIFY(page);
        QCOMPARE(page->objectName(), "playerScreen");
        QVERIFY(player);
        QTRY_VERIFY(!view->find("stack")->property("busy").toBool());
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
