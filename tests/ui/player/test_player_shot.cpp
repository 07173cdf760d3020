// SPDX-License-Identifier: GPL-3.0-or-later
// The player page drawn for real under Xvfb, on the real libmpv with a generated film: the
// narrow layout with its control bar wrapped onto more rows, and full screen with the controls
// over the picture. Saved as player_narrow.png and player_full.png in the build directory.

#include "platform/mpv_item.h"
#include "platform/mpv_player.h"
#include "services/store.h"
#include "support/fake_server.h"
#include "support/shot.h"
#include "support/test_home.h"
#include "support/test_media.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/player/player_screen_controller.h"
#include "ui/player/player_titles.h"
#include "ui/shell/fonts.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace player_titles;

class TestPlayerShot : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<TestHome> home;
    FakeServer server;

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
        PlayerSession::makePlayer = [](bool video) {
            return std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = video, .audio = false});
        };
    }

    void narrowAndFullScreen()
    {
        View view(R"(
            PageStack {
                objectName: "stack"
                initialItem: Item {}
                Component.onCompleted: Nav.stack = this
                function openPlayer(args) { Nav.openPlayer(args, false); }
            })",
                  {760, 600});
        PlayerArgs a = video(series(), "tt1:1:3", "S1 E3");
        a.url = server.url("/film.mkv");
        a.stream.reset();
        a.startAt = 20000;
        QObject* stack = view.find("stack");
        QVERIFY(QMetaObject::invokeMethod(stack, "openPlayer",
                                          Q_ARG(QVariant, QVariant::fromValue(a))));
        QTRY_VERIFY(!stack->property("busy").toBool());
        auto* videoView = qobject_cast<MpvItem*>(view.find("videoView"));
        QVERIFY(videoView);
        MediaPlayer* player = videoView->player();
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(videoView->framesRendered() > 10, 20000);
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

QTEST_MAIN(TestPlayerShot)
#include "test_player_shot.moc"
