// SPDX-License-Identifier: GPL-3.0-or-later
// Background audio over a private session bus, driven the way the desktop drives it: with
// playerctl, against the real player (no sound device) on generated media.
#include "platform/mpv_player.h"
#include "services/bg_audio.h"
#include "services/mpris.h"
#include "services/store.h"
#include "support/fake_player.h"
#include "support/playerctl.h"
#include "support/private_bus.h"
#include "support/test_home.h"
#include "support/test_media.h"
#include "support/wait.h"
#include "ui/player/player_session.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Drives the background-audio handler from both sides: commands go in through playerctl or direct
// calls, and the effect is read from the player, the handler's state or what the bus shows.
// initTestCase starts a private bus and creates the one global handler, which the tests then
// share. Most of them open generated media through attachedPlaying, and cleanup detaches and
// destroys that player so the next test starts idle. The last test goes through PlayerSession with
// fake players instead. Bus calls and player reports arrive later than the call that caused them,
// hence the many QTRY checks.
std::unique_ptr<MpvPlayer> headless()
{
    return std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = false, .audio = false});
}

QString status()
{
    return playerctl({QStringLiteral("status")});
}

// Gives an empty text when nothing is attached, which the detach test relies on.
QString meta(const QString& key)
{
    return playerctl({QStringLiteral("metadata"), key});
}

// Listens to org.freedesktop.DBus.Properties.PropertiesChanged and Seeked from outside, on a
// connection of its own, as a desktop shell would.
class Listener : public QObject {
    Q_OBJECT
public:
    // One map for each signal received, in order of arrival, holding the values that signal
    // carried.
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;

    // The connection is registered under the name "listener", which the destructor must repeat to
    // close it.
    explicit Listener(const QString& address)
        : _bus(QDBusConnection::connectToBus(address, QStringLiteral("listener")))
    {
        // An empty service name takes the signal from any sender on the bus. The slot's arguments
        // must match the signal's, or the connection is not made.
        _bus.connect(QString(), QStringLiteral("/org/mpris/MediaPlayer2"),
                     QStringLiteral("org.freedesktop.DBus.Properties"),
                     QStringLiteral("PropertiesChanged"), this,
                     SLOT(onChanged(QString, QVariantMap, QStringList)));
        _bus.connect(QString(), QStringLiteral("/org/mpris/MediaPlayer2"),
                     QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"),
                     this, SLOT(onSeeked(qlonglong)));
    }
    // Qt keeps named connections alive until told otherwise. Without this a later Listener would
    // be handed the old connection, whatever address it asked for.
    ~Listener() override { QDBusConnection::disconnectFromBus(QStringLiteral("listener")); }
    // Searches the whole history, so it tells that a value was announced at some time, not that it
    // is the current one.
    bool saw(const QString& key, const QVariant& value) const
    {
        for (const QVariantMap& c : changes)
            if (c.contains(key) && c.value(key) == value) return true;
        return false;
    }

public slots:
    // Names announced as changed without a value come in the third argument and are not recorded,
    // so saw() cannot find them.
    void onChanged(const QString&, const QVariantMap& changed, const QStringList&)
    {
        changes << changed;
    }
    // Positions arrive in microseconds, while the player counts in milliseconds.
    void onSeeked(qlonglong position) { seeks << position; }

private:
    QDBusConnection _bus;
};

// The address comes first and serves to tell items apart: the detach test adds "#2" to it for a
// second item on the same file. The third and fourth texts are read back as xesam:album and
// xesam:artist.
MediaItem item(const QString& url, const QString& title)
{
    return MediaItem{
        url, title, QStringLiteral("mirsa · German"), QStringLiteral("Test podcast"), {}, 0, true};
}

} // namespace

class TestBgAudio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void idleIgnoresCommands();
    void publishesStateAndItem();
    void playPauseFromTheDesktop();
    void seekNextPrevious();
    void stopPausesAndPlayResumes();
    void detachOnlyTheAttachedPlayer();
    void propertiesChangedReachListeners();
    void namesTheMenuEntry();
    void videoTakesTheMediaKeysAndGivesThemBack();

private:
    // Members are destroyed in reverse order, so the player goes before the media directory and
    // the bus it depends on.
    std::unique_ptr<PrivateBus> _bus;
    QTemporaryDir _dir;
    QString _media;
    std::unique_ptr<MpvPlayer> _player;

    MpvPlayer& attachedPlaying();
};

// A skip here skips the whole class, so a machine without a bus or playerctl reports no failures.
// The bus has to be up before initBgAudio, which registers the handler on it.
void TestBgAudio::initTestCase()
{
    _bus = std::make_unique<PrivateBus>();
    if (!_bus->ok()) QSKIP(qPrintable("no private session bus: " + _bus->error()));
    if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
        QSKIP("playerctl is not installed");
    const testmedia::Made made = testmedia::make(_dir.path());
    QVERIFY2(!made.path.isEmpty(), qPrintable(made.error));
    _media = made.path;
    // There is no handler until initBgAudio has finished, so callers must expect null before that.
    QVERIFY(!bgAudio());
    wait(initBgAudio());
    QVERIFY(bgAudio());
    // Split into lines so that the name must match a whole entry and not part of another player's
    // name.
    QVERIFY(
        playerctl({QStringLiteral("--list-all")}).split('\n').contains(QStringLiteral("mirsa")));
}

// Runs after each test, failed ones included. The handler holds a plain pointer, so the player is
// detached before it is destroyed. For a player that is no longer attached, detach does nothing.
void TestBgAudio::cleanup()
{
    if (bgAudio() && _player) bgAudio()->detach(_player.get());
    _player.reset();
}

// Returns before playback has begun, so callers wait for playing() themselves. The reference holds
// until cleanup destroys the player.
MpvPlayer& TestBgAudio::attachedPlaying()
{
    _player = headless();
    _player->openFile(_media);
    bgAudio()->attach(_player.get(), item(_media, QStringLiteral("Episode one")));
    return *_player;
}

// Relies on no player being attached: play and next must neither fail nor change the state.
void TestBgAudio::idleIgnoresCommands()
{
    QCOMPARE(status(), QStringLiteral("Stopped"));
    playerctl({QStringLiteral("play")});
    playerctl({QStringLiteral("next")});
    QCOMPARE(status(), QStringLiteral("Stopped"));
    QVERIFY(!bgAudio()->player());
    QVERIFY(!bgAudio()->mediaItem());
    QCOMPARE(bgAudio()->playbackState().processing, ProcessingState::Idle);
}

void TestBgAudio::publishesStateAndItem()
{
    MpvPlayer& p = attachedPlaying();
    // Opening real media can take longer than the five seconds QTRY allows by default, so the
    // first wait in these tests gets ten.
    QTRY_VERIFY_WITH_TIMEOUT(p.playing() && !p.buffering(), 10000);
    QTRY_COMPARE(status(), QStringLiteral("Playing"));
    QCOMPARE(meta("xesam:title"), QStringLiteral("Episode one"));
    QCOMPARE(meta("xesam:album"), QStringLiteral("mirsa · German"));
    QCOMPARE(meta("xesam:artist"), QStringLiteral("Test podcast"));
    // The item gets its length once the player knows the duration.
    QTRY_VERIFY(p.duration() > 0);
    QCOMPARE(bgAudio()->mediaItem()->duration, p.duration());
    // MPRIS lengths are in microseconds: a duration of 10000 ms shows as 10000000.
    QCOMPARE(meta("mpris:length"), QString::number(p.duration() * 1000));

    const PlaybackState& s = bgAudio()->playbackState();
    QCOMPARE(s.controls, (QList<MediaControl>{MediaControl::Rewind, MediaControl::Pause,
                                              MediaControl::FastForward}));
    // These are positions in controls, so the compact view shows the same three buttons.
    QCOMPARE(s.compactIndices, (QList<int>{0, 1, 2}));
    QCOMPARE(s.systemActions, (QList<SystemAction>{SystemAction::Seek, SystemAction::SeekForward,
                                                   SystemAction::SeekBackward}));
    QCOMPARE(s.processing, ProcessingState::Ready);
    QVERIFY(s.playing);
    QCOMPARE(s.speed, 1.0);

    p.pause();
    // The middle button follows the player: Pause while playing, Play while paused. The state is
    // asked for again at each try, since the change comes after the call.
    QTRY_COMPARE(bgAudio()->playbackState().controls.value(1), MediaControl::Play);
    // Completion shows in the processing state.
    p.seek(9700);
    p.play();
    // Playback starts again close to the end of the file, so it completes well within the five
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(bgAudio()->playbackState().processing, ProcessingState::Completed,
                              5000);
    // Nobody paused the player, yet a finished one must not be shown as playing.
    QVERIFY(!bgAudio()->playbackState().playing);
}

// Covers the separate commands first and then the toggle in both directions, waiting after each so
// that the next starts from a known state.
void TestBgAudio::playPauseFromTheDesktop()
{
    MpvPlayer& p = attachedPlaying();
    QTRY_VERIFY_WITH_TIMEOUT(p.playing(), 10000);
    playerctl({QStringLiteral("pause")});
    QTRY_VERIFY(!p.playing());
    QTRY_COMPARE(status(), QStringLiteral("Paused"));
    playerctl({QStringLiteral("play")});
    QTRY_VERIFY(p.playing());
    QTRY_COMPARE(status(), QStringLiteral("Playing"));
    playerctl({QStringLiteral("play-pause")});
    QTRY_VERIFY(!p.playing());
    playerctl({QStringLiteral("play-pause")});
    QTRY_VERIFY(p.playing());
}

void TestBgAudio::seekNextPrevious()
{
    MpvPlayer& p = attachedPlaying();
    QTRY_VERIFY_WITH_TIMEOUT(p.playing() && p.duration() > 0, 10000);
    // Held still, so that the positions below can be checked to within 100 ms.
    p.pause();
    // SetPosition with the published track id.
    playerctl({QStringLiteral("position"), QStringLiteral("6")});
    QTRY_VERIFY(qAbs(p.position() - 6000) < 100);
    // playerctl speaks in seconds, so the published 6.0 stands for the player's 6000 ms.
    QTRY_VERIFY(qAbs(playerctl({QStringLiteral("position")}).toDouble() - 6.0) < 0.1);
    // Previous is the ten-second rewind: from 0:06 to the start.
    playerctl({QStringLiteral("previous")});
    QTRY_VERIFY(p.position() < 100);
    // Relative seek.
    playerctl({QStringLiteral("position"), QStringLiteral("3+")});
    QTRY_VERIFY(qAbs(p.position() - 3000) < 100);
    // Next is the thirty-second fast forward, which stops at the end.
    playerctl({QStringLiteral("next")});
    // From 3 s the jump aims at 33 s, past the end, and must be held to the duration. The 200 ms
    // leave room for where the last frame lies.
    QTRY_VERIFY(p.position() >= p.duration() - 200);
    p.play();
    QTRY_VERIFY_WITH_TIMEOUT(p.completed(), 5000);
    // Rewind from the end lands ten seconds earlier.
    const qint64 end = p.position();
    bgAudio()->rewind();
    // Held at zero for short media: an end of 10000 ms gives 0, and 9990 ms gives 0 too, not -10.
    QTRY_VERIFY(qAbs(p.position() - std::max<qint64>(0, end - 10000)) < 100);
}

void TestBgAudio::stopPausesAndPlayResumes()
{
    MpvPlayer& p = attachedPlaying();
    // More than a second has to be played first, so that going on from here can be told from
    // starting over.
    QTRY_VERIFY_WITH_TIMEOUT(p.playing() && p.position() > 1000, 10000);
    playerctl({QStringLiteral("stop")});
    QTRY_VERIFY(!p.playing());
    QTRY_COMPARE(status(), QStringLiteral("Paused"));
    // Lets the pause settle before the position is taken; the second wait then proves that it
    // stands still.
    QTest::qWait(200);
    const qint64 at = p.position();
    QTest::qWait(500);
    QCOMPARE(p.position(), at);
    // The item is still there: stopping does not close the player.
    QCOMPARE(meta("xesam:title"), QStringLiteral("Episode one"));
    // Set up before play is sent, so that the first position reported after resuming is caught.
    QSignalSpy positions(&p, &MediaPlayer::positionChanged);
    playerctl({QStringLiteral("play")});
    QTRY_VERIFY(p.playing());
    QTRY_VERIFY(!positions.isEmpty());
    const qint64 resumed = positions.first().first().toLongLong();
    // With at around 1000 or more, a restart from zero would fall below the lower bound and fail.
    QVERIFY2(resumed >= at && resumed < at + 500,
             qPrintable(QStringLiteral("%1 -> %2").arg(at).arg(resumed)));
}

void TestBgAudio::detachOnlyTheAttachedPlayer()
{
    MpvPlayer& p = attachedPlaying();
    QTRY_VERIFY_WITH_TIMEOUT(p.playing(), 10000);
    // A video screen's player, never attached, closes: nothing changes.
    auto other = headless();
    QSignalSpy stateChanges(bgAudio(), &BgAudio::mediaItemChanged);
    bgAudio()->detach(other.get());
    bgAudio()->detach(nullptr);
    // Neither a stranger nor a null pointer may touch the published item, so the signal must not
    // fire even once.
    QCOMPARE(stateChanges.size(), 0);
    QCOMPARE(bgAudio()->player(), &p);
    QCOMPARE(meta("xesam:title"), QStringLiteral("Episode one"));

    // A second audio screen takes over; closing the first then changes nothing.
    auto second = headless();
    second->openFile(_media);
    bgAudio()->attach(second.get(), item(_media + "#2", QStringLiteral("Episode two")));
    QTRY_COMPARE(meta("xesam:title"), QStringLiteral("Episode two"));
    bgAudio()->detach(&p);
    QCOMPARE(bgAudio()->player(), second.get());
    QCOMPARE(meta("xesam:title"), QStringLiteral("Episode two"));
    // The old player's reports no longer reach the handler.
    QSignalSpy pushes(bgAudio(), &BgAudio::playbackStateChanged);
    second->pause();
    // The handler must be seen to react to the attached player first; otherwise the zero count
    // below would prove nothing.
    QTRY_VERIFY(!pushes.isEmpty());
    QTest::qWait(300); // let the second player's own reports of its pause settle
    pushes.clear();
    p.pause();
    // Waits until the old player has really paused, so its report had its chance to arrive before
    // the count is checked.
    QTRY_VERIFY(!p.playing());
    QTest::qWait(100);
    QCOMPARE(pushes.size(), 0);

    // This player is a local, unknown to cleanup, so it has to be detached before it is destroyed
    // at the end of the function.
    bgAudio()->detach(second.get());
    QVERIFY(!bgAudio()->player());
    QVERIFY(!bgAudio()->mediaItem());
    QCOMPARE(status(), QStringLiteral("Stopped"));
    QCOMPARE(meta("xesam:title"), QString());
}

void TestBgAudio::propertiesChangedReachListeners()
{
    // Listens before the player is attached, so that the first change to Playing is not missed.
    Listener listener(_bus->address());
    MpvPlayer& p = attachedPlaying();
    QTRY_VERIFY_WITH_TIMEOUT(listener.saw("PlaybackStatus", "Playing"), 10000);
    p.pause();
    QTRY_VERIFY(listener.saw("PlaybackStatus", "Paused"));
    bgAudio()->seek(4000);
    // Compares the whole list: one seek sends exactly one signal, with 4000 ms given as 4000000
    // microseconds.
    QTRY_COMPARE(listener.seeks, (QList<qlonglong>{4000000}));
    bgAudio()->detach(&p);
    QTRY_VERIFY(listener.saw("PlaybackStatus", "Stopped"));
    // The buttons must go dead along with the status, or the desktop would offer play with nothing
    // to play.
    QVERIFY(listener.saw("CanPlay", false));
}

// The desktop finds the player's menu entry, and with it the icon, by this name.
void TestBgAudio::namesTheMenuEntry()
{
    const QString name = QStringLiteral("outside");
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.mpris.MediaPlayer2.mirsa"), QStringLiteral("/org/mpris/MediaPlayer2"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.mpris.MediaPlayer2") << QStringLiteral("DesktopEntry");
    // Asked from a connection of its own while this event loop answers on the player's.
    QDBusPendingCall call = QDBusConnection::connectToBus(_bus->address(), name).asyncCall(get);
    QTRY_VERIFY(call.isFinished());
    const QDBusMessage reply = call.reply();
    QDBusConnection::disconnectFromBus(name);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // Properties.Get wraps its result in a D-Bus variant, which has to be opened before the text
    // can be read.
    QCOMPARE(reply.arguments().value(0).value<QDBusVariant>().variant().toString(),
             QStringLiteral(MIRSA_APP_ID));
}

// Not only audio: while a video plays, the media keys and the desktop's controls drive it.
void TestBgAudio::videoTakesTheMediaKeysAndGivesThemBack()
{
    // The screen's closing work writes the learner's state.
    TestHome home;
    wait(app().init());
    // Set before a session opens, so the sessions below get a FakePlayer; the static_casts further
    // down are valid only because of this.
    PlayerSession::makePlayer = [](bool) { return std::make_unique<FakePlayer>(); };
    Meta title;
    title.id = QStringLiteral("tt1");
    title.type = QStringLiteral("series");
    title.name = QStringLiteral("Dark");
    title.poster = QStringLiteral("https://img.example/poster.jpg");
    PlayerArgs args;
    args.title = title.name;
    args.label = QStringLiteral("S1 E3");
    args.url = QStringLiteral("https://cdn.example/dark3.mkv");
    args.lang = langById(QStringLiteral("de"));
    args.type = title.type;
    args.videoId = QStringLiteral("tt1:1:3");
    args.meta = title;
    {
        PlayerSession session;
        session.open(args);
        auto* player = static_cast<FakePlayer*>(session.player());
        QCOMPARE(bgAudio()->player(), player);
        // For a video the episode label is the title and the series name takes the artist's place.
        QCOMPARE(meta("xesam:title"), QStringLiteral("S1 E3"));
        QCOMPARE(meta("xesam:artist"), QStringLiteral("Dark"));
        QCOMPARE(meta("mpris:artUrl"), QStringLiteral("https://img.example/poster.jpg"));
        player->plays(true);
        QTRY_COMPARE(status(), QStringLiteral("Playing"));
        // Shows that the desktop's command reaches the session's player, not merely that its
        // details are published.
        playerctl({QStringLiteral("pause")});
        QTRY_VERIFY(!player->playing());
    }
    // Closing the screen lets go of the controls.
    QVERIFY(!bgAudio()->player());
    QTRY_COMPARE(status(), QStringLiteral("Stopped"));

    // A video over an audio screen takes the controls; closing it gives them back to the audio
    // screen, with its own item, rather than leaving nothing playing to the desktop.
    PlayerArgs episode;
    episode.title = QStringLiteral("Langsam gesprochen");
    episode.label = QStringLiteral("Folge 1");
    episode.url = QStringLiteral("https://cdn.example/folge1.mp3");
    episode.lang = langById(QStringLiteral("de"));
    episode.audio = true;
    // Declared outside the block below, so it outlives the video session that covers it.
    PlayerSession audio;
    audio.open(episode);
    QTRY_COMPARE(meta("xesam:title"), QStringLiteral("Folge 1"));
    {
        PlayerSession video;
        video.open(args);
        QCOMPARE(bgAudio()->player(), video.player());
        QTRY_COMPARE(meta("xesam:title"), QStringLiteral("S1 E3"));
    }
    QCOMPARE(bgAudio()->player(), audio.player());
    QTRY_COMPARE(meta("xesam:title"), QStringLiteral("Folge 1"));
    auto* listening = static_cast<FakePlayer*>(audio.player());
    // Seeing the old title again is not enough: commands must reach the audio player once more as
    // well.
    listening->plays(true);
    playerctl({QStringLiteral("pause")});
    QTRY_VERIFY(!listening->playing());
}

QTEST_GUILESS_MAIN(TestBgAudio)
#include "test_bg_audio.moc"
