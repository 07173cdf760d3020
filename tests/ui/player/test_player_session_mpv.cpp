// SPDX-License-Identifier: GPL-3.0-or-later
// The player session on the real libmpv with its picture, under Xvfb: a generated film served
// over HTTP is opened, played, sought, shown full screen and back, and closed; the history and
// the minutes are written. Once with the session alone, once through the player page on the
// app's page stack, saved as player_screen.png while it plays; and the page in a narrow window
// with its control bar wrapped, then in full screen with the controls over the picture, saved as
// player_narrow.png and player_full.png.

#include "platform/mpv_item.h"
#include "platform/mpv_player.h"
#include "services/store.h"
#include "support/fake_server.h"
#include "support/shot.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/test_media.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/player/player_screen_controller.h"
#include "ui/player/player_session.h"
#include "ui/player/player_titles.h"
#include "ui/shell/fonts.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace player_titles;

namespace {
qint64 clockNow = 0;
}

class TestPlayerSessionMpv : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<TestHome> home;
    FakeServer server;

    // The app's page stack in a window `width` wide.
    static std::unique_ptr<View> pageStack(int width)
    {
        return std::make_unique<View>(R"(
            PageStack {
                objectName: "stack"
                initialItem: Item {}
                Component.onCompleted: Nav.stack = this
                function openPlayer(args) { Nav.openPlayer(args, false); }
            })",
                                      QSize(width, 600));
    }
    // Opens the player page on the stack for `a`, playing the test's film from `startAt`, and
    // waits for its picture.
    void openPlayer(View& view, PlayerArgs a, qint64 startAt)
    {
        a.url = server.url("/film.mkv");
        a.stream.reset();
        a.startAt = startAt;
        QObject* stack = view.find("stack");
        QVERIFY(QMetaObject::invokeMethod(stack, "openPlayer",
                                          Q_ARG(QVariant, QVariant::fromValue(a))));
        QTRY_VERIFY(!stack->property("busy").toBool());
        auto* videoView = qobject_cast<MpvItem*>(view.find("videoView"));
        QVERIFY(videoView && videoView->player());
        QTRY_VERIFY_WITH_TIMEOUT(videoView->player()->playing(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(videoView->framesRendered() > 10, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X display for real OpenGL (run under xvfb-run)");
        const testmedia::Made made =
            testmedia::make(dir.path(), QStringLiteral("film.mkv"), QStringLiteral("640x360"), 60);
        QVERIFY2(!made.path.isEmpty(), qPrintable(made.error));
        server.route("/film.mkv", FakeServer::ranged(fileBytes(made.path)));
        loadFonts();
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        // The playing time runs on a clock the test moves; the player's reports are real.
        player_timers::clock = [] { return clockNow; };
        PlayerSession::makePlayer = [](bool video) {
            return std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = video, .audio = false});
        };
    }

    void openPlaySeekFullScreenClose()
    {
        QQuickWindow window;
        window.resize(640, 360);
        auto* view = new MpvItem(window.contentItem());
        view->setSize({640, 360});
        PlayerArgs a = video(film("tt9", "Testbild"), "tt9", "Testbild");
        a.url = server.url("/film.mkv");
        a.stream.reset();
        a.startAt = 40000;
        PlayerSession session;
        session.setWindow(&window);
        session.open(a);
        auto* player = qobject_cast<MpvPlayer*>(session.player());
        QVERIFY(player && player->wantsVideo());
        view->setPlayer(player);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(view->framesRendered() > 10, 20000);
        QVERIFY2(std::abs(player->duration() - 60000) < 100,
                 qPrintable(QString::number(player->duration())));
        QVERIFY(player->position() >= 40000);
        clockNow += 2 * 60000; // two minutes of playing time

        // Seeking back a little, as the previous-line key does without lines.
        QVERIFY(session.handleKey(Qt::Key_Left));
        QTRY_VERIFY_WITH_TIMEOUT(player->position() < 44000 && player->playing(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 42000, 10000);

        // Full screen and back; Xvfb has no window manager, so the window's own state tells.
        QVERIFY(session.handleKey(Qt::Key_F));
        QTRY_COMPARE(window.visibility(), QWindow::FullScreen);
        QVERIFY(session.handleKey(Qt::Key_Escape));
        QTRY_COMPARE(window.visibility(), QWindow::Windowed);
        QVERIFY(window.isVisible());
        const int frames = view->framesRendered();
        QTRY_VERIFY_WITH_TIMEOUT(view->framesRendered() > frames + 5, 10000);

        const qint64 at = player->position();
        player->pause();
        QTRY_VERIFY(!player->playing());
        session.dispose();
        const std::optional<WatchEntry> e = app().watchEntry("tt9", "de");
        QVERIFY(e);
        QVERIFY2(std::abs(e->p - at) < 1000, qPrintable(QString::number(e->p)));
        QCOMPARE(e->d, player->duration());
        QCOMPARE(e->s, "Film");
        QCOMPARE(app().progressFor("de").minutes, 2);
    }

    void throughThePage()
    {
        StateTestSeam::forgetHistory(app());
        StateTestSeam::forgetProgress(app());
        std::unique_ptr<View> shown = pageStack(960);
        View& view = *shown;
        openPlayer(view, video(film("tt7", "Testbild"), "tt7", "Testbild"), 40000);
        if (QTest::currentTestFailed()) return;
        QObject* stack = view.find("stack");
        auto* videoView = qobject_cast<MpvItem*>(view.find("videoView"));
        MediaPlayer* player = videoView->player();
        clockNow += 3 * 60000;
        // Five seconds on, as the next-line key does without lines.
        QTest::keyClick(&view.window(), Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 45000 && player->playing(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(videoView->framesRendered() > 30, 10000);
        QVERIFY(
            view.window().grabWindow().save(QStringLiteral(MIRSA_SHOT_DIR "/player_screen.png")));

        QTest::keyClick(&view.window(), Qt::Key_F);
        QTRY_COMPARE(view.window().visibility(), QWindow::FullScreen);
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_COMPARE(view.window().visibility(), QWindow::Windowed);
        // Three minutes of playing: no question, the page closes at once.
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        // The page goes after its transition, and its session's closing work with it.
        QTRY_VERIFY(app().watchEntry("tt7", "de"));
        const std::optional<WatchEntry> e = app().watchEntry("tt7", "de");
        QVERIFY(e);
        QVERIFY2(e->p > 45000 && e->p < 55000, qPrintable(QString::number(e->p)));
        QCOMPARE(app().progressFor("de").minutes, 3);
    }

    void narrowAndFullScreen()
    {
        std::unique_ptr<View> shown = pageStack(760);
        View& view = *shown;
        openPlayer(view, video(series(), "tt1:1:3", "S1 E3"), 20000);
        if (QTest::currentTestFailed()) return;
        QObject* stack = view.find("stack");
        auto* videoView = qobject_cast<MpvItem*>(view.find("videoView"));
        MediaPlayer* player = videoView->player();
        auto* page = qobject_cast<QQuickItem*>(stack->property("currentItem").value<QObject*>());
        PlayerSession* session = controllerOf<PlayerScreenController>(page)->session();
        // Paused, so that the picture and the times hold still, and in full screen the controls
        // stay.
        player->pause();
        QTRY_VERIFY(!player->playing());
        session->setVolume(60);
        session->setRate(0.85);

        // Too narrow for one row of controls: the options wrap under the transport.
        QQuickItem* transport = view.find("transport");
        QQuickItem* modes = view.find("lineModes");
        QVERIFY(modes->mapToScene({0, 0}).y() > transport->mapToScene({0, 0}).y());
        const int frames = videoView->framesRendered();
        QTRY_VERIFY_WITH_TIMEOUT(videoView->framesRendered() > frames, 10000);
        QVERIFY(saveShot(view.window().grabWindow(), "player_narrow.png"));

        QTest::keyClick(&view.window(), Qt::Key_F);
        QTRY_COMPARE(view.window().visibility(), QWindow::FullScreen);
        QTRY_VERIFY(view.find("exitFullScreen")->isVisible());
        QQuickItem* controls = view.find("playerControls");
        QTRY_COMPARE(controls->y() + controls->height(), page->height());
        QVERIFY(saveShot(view.window().grabWindow(), "player_full.png"));
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_COMPARE(view.window().visibility(), QWindow::Windowed);
    }
};

QTEST_MAIN(TestPlayerSessionMpv)
#include "test_player_session_mpv.moc"
