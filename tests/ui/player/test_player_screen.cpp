// SPDX-License-Identifier: GPL-3.0-or-later
// The player page around its session, on the app's page stack in an offscreen window, with a
// player the test drives: keys ahead of the page's buttons, Back and Escape through the closing
// question, the question's answers, the next-episode bar.

#include "services/store.h"
#include "support/fake_player.h"
#include "support/player_stack.h"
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
};

QTEST_MAIN(TestPlayerScreen)
#include "test_player_screen.moc"
