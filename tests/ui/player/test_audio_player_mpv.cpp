// SPDX-License-Identifier: GPL-3.0-or-later
// The audio player on the real libmpv (audio only, no sound device) under Xvfb, with a
// generated episode and its artwork served over HTTP: drawn with its lyrics and saved as
// audio_player.png (and audio_player_narrow.png), then, with the window hidden, driven from the
// desktop's media controls with playerctl on a private session bus.

#include "platform/mpv_player.h"
#include "services/bg_audio.h"
#include "services/store.h"
#include "support/fake_library.h"
#include "support/player_stack.h"
#include "support/playerctl.h"
#include "support/private_bus.h"
#include "support/shot.h"
#include "support/test_home.h"
#include "support/test_media.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/player/player_screen_controller.h"
#include "ui/shell/fonts.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Artwork with colours enough to see the blur behind the page.
QImage artwork()
{
    QImage art(400, 400, QImage::Format_RGB32);
    QPainter p(&art);
    QLinearGradient g(0, 0, 400, 400);
    g.setColorAt(0, QColor(0xF5, 0xB5, 0x44));
    g.setColorAt(0.5, QColor(0xC0, 0x3A, 0x5B));
    g.setColorAt(1, QColor(0x1E, 0x6F, 0x9F));
    p.fillRect(art.rect(), g);
    p.setBrush(QColor(0x10, 0x14, 0x1A));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(200, 200), 90, 90);
    return art;
}

// A line every 3 s, so one is always being heard.
QList<Cue> lines()
{
    const char* texts[] = {"Heute fahren wir mit dem Zug nach Hamburg.",
                           "Der Zug ist voll, aber wir finden zwei Plätze am Fenster.",
                           "Draußen regnet es, und die Felder sind grün.",
                           "Meine Schwester liest ein Buch über alte Häfen.",
                           "Ich höre Musik und schaue aus dem Fenster."};
    QList<Cue> cues;
    for (int i = 0; i < 20; ++i)
        cues << Cue{std::chrono::milliseconds(i * 3000), std::chrono::milliseconds(i * 3000 + 2800),
                    QString::fromUtf8(texts[i % 5])};
    return cues;
}

bool near(qint64 position, qint64 target)
{
    return std::abs(position - target) <= 500;
}

} // namespace

class TestAudioPlayerMpv : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateBus> bus;
    QTemporaryDir dir;
    std::unique_ptr<FakeLibrary> fake;
    std::unique_ptr<TestHome> home;

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X display (run under xvfb-run)");
        // Before anything asks for the session bus.
        bus = std::make_unique<PrivateBus>();
        if (!bus->ok()) QSKIP(qPrintable("no private session bus: " + bus->error()));
        if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
            QSKIP("playerctl is not installed");
        const testmedia::Made made = testmedia::makeAudio(dir.path());
        QVERIFY2(!made.path.isEmpty(), qPrintable(made.error));
        fake = std::make_unique<FakeLibrary>();
        fake->server.route("/episode.mp3", FakeServer::ranged(fileBytes(made.path)));
        fake->server.route("/art.png", FakeServer::png(artwork()));
        loadFonts();
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        wait(initBgAudio());
        QVERIFY(bgAudio());
        PlayerSession::makePlayer = [](bool video) {
            return std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = video, .audio = false});
        };
    }

    void drawnThenDrivenWhileHidden()
    {
        View view(playerStackQml, {1200, 700});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        PlayerArgs a;
        a.title = "Langsam gesprochen";
        a.label = "Folge 12: Mit dem Zug nach Hamburg";
        a.url = fake->server.url("/episode.mp3");
        a.lang = langById("de");
        a.audio = true;
        a.image = fake->server.url("/art.png");
        a.cues = lines();
        a.startAt = 7500;
        QQuickItem* page = openPlayerPage(view, a);
        QVERIFY(page);
        PlayerSession* session = controllerOf<PlayerScreenController>(page)->session();
        MediaPlayer* player = session->player();
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), 20000);
        QTRY_VERIFY(!view.find("lyricsCurrent")->property("text").toString().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(view.find("audioBackdrop")->isVisible(), 10000);
        // Image.Ready
        QTRY_COMPARE(view.find("coverPicture")->property("status").toInt(), 1);
        // Paused for the picture, so the lines stand still; the cover settles at its paused size.
        player->pause();
        QTRY_VERIFY(!player->playing());
        QTRY_COMPARE(view.find("audioCover")->scale(), 0.9);
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(view.find("audioCover")->scale(), 1.0, 5000);
        QTRY_VERIFY(reallyVisible(view.find("lyricsBefore")));
        QTRY_VERIFY(reallyVisible(view.find("lyricsAfter")));
        QVERIFY(saveShot(view.window().grabWindow(), "audio_player.png"));
        // Narrow: one centred column.
        view.resize({560, 700});
        QTRY_VERIFY(!view.find("audioStage")->property("wide").toBool());
        QTRY_COMPARE(view.window().grabWindow().width(), 560);
        // The cover is decoded again at its new size.
        // Image.Ready
        QTRY_COMPARE(view.find("coverPicture")->property("status").toInt(), 1);
        QVERIFY(saveShot(view.window().grabWindow(), "audio_player_narrow.png"));

        QCOMPARE(playerctl({"metadata", "xesam:title"}), a.label);
        QCOMPARE(playerctl({"metadata", "xesam:album"}), "mirsa · German");
        QCOMPARE(playerctl({"metadata", "xesam:artist"}), a.title);

        view.window().hide();
        QTRY_VERIFY(!view.window().isExposed());
        QCOMPARE(playerctl({"status"}), "Playing");
        playerctl({"pause"});
        QTRY_VERIFY(!player->playing());
        QTRY_COMPARE(playerctl({"status"}), "Paused");
        playerctl({"position", "20"});
        QTRY_VERIFY2(near(player->position(), 20000),
                     qPrintable(QString::number(player->position())));
        // The lines follow the place, with nothing drawn.
        QTRY_COMPARE(session->cueIdx(), 6);
        playerctl({"next"});
        QTRY_VERIFY2(near(player->position(), 50000),
                     qPrintable(QString::number(player->position())));
        playerctl({"previous"});
        QTRY_VERIFY2(near(player->position(), 40000),
                     qPrintable(QString::number(player->position())));
        playerctl({"play"});
        QTRY_VERIFY(player->playing());
        QTRY_COMPARE(playerctl({"status"}), "Playing");

        // Back in the window, leaving the page lets go of the controls.
        view.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QVERIFY(QMetaObject::invokeMethod(view.find("stack"), "back"));
        QTRY_COMPARE(view.find("stack")->property("depth").toInt(), 1);
        QPointer<QQuickItem> gone(page);
        QTRY_VERIFY(!gone);
        QTRY_VERIFY(!bgAudio()->player());
        QTRY_COMPARE(playerctl({"status"}), "Stopped");
    }
};

QTEST_MAIN(TestAudioPlayerMpv)
#include "test_audio_player_mpv.moc"
