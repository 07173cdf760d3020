// SPDX-License-Identifier: GPL-3.0-or-later
// Without a session bus the handler stays none and the player plays on.
#include "platform/mpv_player.h"
#include "services/bg_audio.h"
#include "support/test_media.h"
#include "support/wait.h"

#include <QTemporaryDir>
#include <QTest>

class TestBgAudioNoBus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noBusNoHandler();
};

void TestBgAudioNoBus::noBusNoHandler()
{
    QTemporaryDir dir;
    // ctest gives this test a bus address that leads nowhere.
    QVERIFY(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").contains("nonexistent"));
    wait(initBgAudio());
    QVERIFY(!bgAudio());

    const testmedia::Made made = testmedia::make(dir.path());
    QVERIFY2(!made.path.isEmpty(), qPrintable(made.error));
    MpvPlayer player(MpvPlayer::Options{.video = false, .audio = false});
    player.openFile(made.path, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(player.playing() && player.position() > 2100, 10000);
}

QTEST_GUILESS_MAIN(TestBgAudioNoBus)
#include "test_bg_audio_nobus.moc"
