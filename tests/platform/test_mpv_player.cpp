// SPDX-License-Identifier: GPL-3.0-or-later
// The real libmpv with no picture and no sound, on media the test makes itself.
#include "platform/mpv_player.h"
#include "support/test_media.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Runs one scenario per test against a real player built by headless(), using the media file that
// initTestCase makes once and the tests share. The player works asynchronously, so a test opens a
// file, polls with the QTRY macros until the state arrives, and then checks values that must
// already hold. Signal spies and TextLog are attached before the action they watch, because they
// miss anything emitted earlier. ids() and track() turn track lists into values that are easy to
// compare.
std::unique_ptr<MpvPlayer> headless()
{
    return std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = false, .audio = false});
}

// Keeps the list's order, so one comparison checks the number of tracks, their ids and their
// sequence together.
QStringList ids(const QList<MediaTrack>& tracks)
{
    QStringList out;
    for (const MediaTrack& t : tracks)
        out << t.id;
    return out;
}

// The result points into the caller's list and is valid only while that list lives, so the callers
// use it within the same expression. It is null when no track has the id.
const MediaTrack* track(const QList<MediaTrack>& tracks, const QString& id)
{
    for (const MediaTrack& t : tracks)
        if (t.id == id) return &t;
    return nullptr;
}

// Every subtitle text the player reported, with the position at that moment.
struct TextLog {
    struct Entry {
        qint64 position;
        QString primary;
        QString secondary;
    };
    QList<Entry> entries;

    // The player is the connection's context, so the link lasts as long as the player does. The
    // lambda writes through this, so the log must stay in place while reports come in.
    explicit TextLog(MediaPlayer& player)
    {
        QObject::connect(&player, &MediaPlayer::subtitleTextsChanged, &player,
                         [this, &player](const QStringList& texts) {
                             // value() gives an empty string when the list is shorter than two, so
                             // a report with one text or none is logged without an index error.
                             entries << Entry{player.position(), texts.value(0), texts.value(1)};
                         });
    }
    // Position at which `text` first appeared as the primary (0) or secondary (1) text, or -1.
    qint64 firstSeen(int which, const QString& text) const
    {
        // Entries are in order of arrival, so the first match is the earliest showing and later
        // repeats of the same text don't count.
        for (const Entry& e : entries)
            if ((which == 0 ? e.primary : e.secondary) == text) return e.position;
        // -1 lies below every range the caller accepts, so a text that never came fails the timing
        // check.
        return -1;
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase first. A slot
// ending in _data supplies the rows for the slot of the same name.
class TestMpvPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void opensAtStartPosition();
    void listsTracksWithPseudoTracks();
    void reportsBothSubtitleTextsInTime();
    void selectsTracks();
    void seekPauseAndPlay();
    void rateAndVolume();
    void completesAtTheEnd();
    void missingFileGivesError();
    void fileThatIsNotMediaGivesError();
    void opensOnlyWebAddresses_data();
    void opensOnlyWebAddresses();
    void namedProperties();
    void disposeStopsReports();

private:
    // Deletes the directory with everything in it when the test object goes, so the media file
    // lasts for the whole run.
    QTemporaryDir _dir;
    QString _media;
};

// If a check fails here, Qt Test doesn't run the test functions, so they can rely on _media naming
// a real file.
void TestMpvPlayer::initTestCase()
{
    QVERIFY(_dir.isValid());
    const testmedia::Made made = testmedia::make(_dir.path());
    QVERIFY2(!made.path.isEmpty(), qPrintable(made.error));
    _media = made.path;
}

void TestMpvPlayer::opensAtStartPosition()
{
    auto player = headless();
    QSignalSpy playing(player.get(), &MediaPlayer::playingChanged);
    // A new player counts as buffering even before it is given a file.
    QVERIFY(player->buffering());
    player->openFile(_media, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(player->playing(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!player->buffering(), 10000);
    // Waiting for 5100 and not 5000 shows that playback moves on, not just that the start position
    // was set.
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 5100, 10000);
    QVERIFY(player->position() >= 5000);
    QVERIFY2(player->position() < 7000, qPrintable(QString::number(player->position())));
    QTRY_VERIFY(player->duration() > 9900);
    QVERIFY(player->duration() < 10200);
    QVERIFY(!playing.isEmpty());
    // Local files are read ahead too; the player says how far.
    QTRY_VERIFY_WITH_TIMEOUT(player->buffered() > 0, 5000);
}

void TestMpvPlayer::listsTracksWithPseudoTracks()
{
    auto player = headless();
    // The two pseudo tracks are there before any file is open; real tracks are added after them.
    QCOMPARE(ids(player->subtitleTracks()), (QStringList{"auto", "no"}));
    QSignalSpy tracks(player.get(), &MediaPlayer::tracksChanged);
    player->openFile(_media);
    QTRY_COMPARE_WITH_TIMEOUT(ids(player->subtitleTracks()), (QStringList{"auto", "no", "1", "2"}),
                              10000);
    // Checked without waiting: the audio list must be complete by the time the subtitle list is.
    QCOMPARE(ids(player->audioTracks()), (QStringList{"auto", "no", "1", "2"}));
    QCOMPARE(track(player->subtitleTracks(), "1")->language, QStringLiteral("ger"));
    QCOMPARE(track(player->subtitleTracks(), "2")->language, QStringLiteral("eng"));
    QCOMPARE(track(player->audioTracks(), "1")->language, QStringLiteral("ger"));
    QCOMPARE(track(player->audioTracks(), "2")->language, QStringLiteral("eng"));
    QVERIFY(!tracks.isEmpty());
    QTRY_COMPARE(player->audioTrack(), QStringLiteral("1"));
}

void TestMpvPlayer::reportsBothSubtitleTextsInTime()
{
    auto player = headless();
    TextLog log(*player);
    // Starting at 500 ms leaves time before the first line at 1 s, so the log catches its
    // beginning.
    player->openFile(_media, 500);
    // The tracks are chosen without waiting for the file to load, so the choice has to hold once
    // it has.
    player->selectSubtitleTrack("1");
    player->setPlayerProperty("secondary-sid", "2");
    player->setPlayerProperty("secondary-sub-visibility", "no");
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleTexts(),
                              (QStringList{"Guten Morgen", "Good morning"}), 10000);
    // Each line starts at its own time: German at 1 s, English half a second later.
    const qint64 de = log.firstSeen(0, "Guten Morgen");
    const qint64 en = log.firstSeen(1, "Good morning");
    // The range allows 100 ms early and 500 ms late: a report at 1050 passes, one at 1600 fails.
    QVERIFY2(de >= 900 && de < 1500, qPrintable(QString::number(de)));
    QVERIFY2(en >= 1400 && en < 2000, qPrintable(QString::number(en)));
    // The two ranges overlap from 1400 to 1500, so German at 1480 and English at 1450 would pass
    // both; only this check catches the wrong order.
    QVERIFY(log.firstSeen(1, "Good morning") > log.firstSeen(0, "Guten Morgen"));
    // Between the lines both texts are empty again.
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleTexts(), (QStringList{"", ""}), 5000);
    // Shows that the texts were cleared at the end of the lines and not too early.
    QVERIFY(player->position() >= 3400);
    // The player draws none of it.
    QCOMPARE(player->playerProperty("sub-visibility"), QVariant(false));
    QCOMPARE(player->playerProperty("secondary-sub-visibility"), QVariant(false));
}

void TestMpvPlayer::selectsTracks()
{
    auto player = headless();
    player->openFile(_media, 1200);
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleTrack(), QStringLiteral("1"), 10000);
    player->selectSubtitleTrack("2");
    QTRY_COMPARE(player->subtitleTrack(), QStringLiteral("2"));
    // The newly selected track takes over the primary place, so its text comes at index 0.
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleTexts().value(0), QStringLiteral("Good morning"),
                              5000);
    player->selectSubtitleTrack("no");
    QTRY_COMPARE(player->subtitleTrack(), QStringLiteral("no"));
    QTRY_COMPARE(player->subtitleTexts().value(0), QString());
    player->selectAudioTrack("2");
    QTRY_COMPARE(player->audioTrack(), QStringLiteral("2"));
}

void TestMpvPlayer::seekPauseAndPlay()
{
    auto player = headless();
    player->openFile(_media);
    QTRY_VERIFY_WITH_TIMEOUT(player->playing() && !player->buffering(), 10000);
    player->pause();
    // No wait: playing() must change within pause() itself, while the core's own property below
    // may follow later.
    QVERIFY(!player->playing());
    QTRY_COMPARE(player->playerProperty("pause"), QVariant(true));
    player->seek(6500);
    // The target is reported at once, before the core has finished the seek.
    QCOMPARE(player->position(), 6500);
    QTRY_VERIFY_WITH_TIMEOUT(!player->buffering(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleTexts().value(0), QStringLiteral("Wie geht es dir?"),
                              5000);
    // Paused: the position stays.
    const qint64 at = player->position();
    QVERIFY(at >= 6400 && at <= 6600);
    QTest::qWait(400);
    QCOMPARE(player->position(), at);
    player->playOrPause();
    QTRY_VERIFY(player->playing());
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > at + 200, 5000);
    player->playOrPause();
    QTRY_VERIFY(!player->playing());
}

void TestMpvPlayer::rateAndVolume()
{
    auto player = headless();
    player->openFile(_media);
    QTRY_VERIFY_WITH_TIMEOUT(player->playing() && !player->buffering(), 10000);
    QSignalSpy rate(player.get(), &MediaPlayer::rateChanged);
    player->setRate(1.5);
    QTRY_COMPARE(player->rate(), 1.5);
    // The first signal must already carry the new rate. Had none come, value(0) would give 0 and
    // the check would fail cleanly.
    QCOMPARE(rate.value(0).value(0).toDouble(), 1.5);
    // At 1.5 the position runs ahead of the clock (loosely: the machine may be busy).
    QElapsedTimer clock;
    const qint64 from = player->position();
    clock.start();
    QTest::qWait(1500);
    // Media time divided by measured time: 2250 ms gained in 1500 ms gives 1.5. The clock is read
    // again because the wait may overrun. The lower bound of 1.2 rules out normal speed.
    const double speed = double(player->position() - from) / double(clock.elapsed());
    QVERIFY2(speed > 1.2 && speed < 1.9, qPrintable(QString::number(speed)));

    player->setVolume(40);
    QTRY_COMPARE(player->volume(), 40.0);
    // Volume is clamped to 0 to 100: 250 becomes 100, and -5 below becomes 0.
    player->setVolume(250);
    QTRY_COMPARE(player->volume(), 100.0);
    player->setVolume(-5);
    QTRY_COMPARE(player->volume(), 0.0);
}

void TestMpvPlayer::completesAtTheEnd()
{
    auto player = headless();
    QSignalSpy completed(player.get(), &MediaPlayer::completedChanged);
    // Starts about a second before the end, so completion comes quickly.
    player->openFile(_media, 9000);
    QTRY_VERIFY_WITH_TIMEOUT(player->completed(), 10000);
    QCOMPARE(completed.last().value(0).toBool(), true);
    QVERIFY(!player->playing());
    QVERIFY(player->position() >= 9500);
    // The file stays open at the end: seeking back plays on.
    player->seek(2000);
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(!player->completed(), 5000);
    QTRY_VERIFY(player->playing());
}

void TestMpvPlayer::missingFileGivesError()
{
    auto player = headless();
    QSignalSpy errors(player.get(), &MediaPlayer::errorOccurred);
    player->openFile(_dir.filePath("no-such-file.mkv"));
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
    const QString text = errors.first().first().toString();
    QCOMPARE(text, QStringLiteral("the media could not be opened"));
    QVERIFY(!text.contains('\n'));
    QVERIFY(!player->playing());
    // Buffering is true from the start, so a failed open has to clear it or the player would seem
    // to load forever.
    QVERIFY(!player->buffering());
}

void TestMpvPlayer::fileThatIsNotMediaGivesError()
{
    QFile f(_dir.filePath("notes.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("These are notes, not a film.\n");
    // Closing flushes the text to disk before the player reads it.
    f.close();
    auto player = headless();
    QSignalSpy errors(player.get(), &MediaPlayer::errorOccurred);
    player->openFile(f.fileName());
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
    // The file exists and can be read, so the message differs from the one for a missing file.
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("this is not a media format that can be played"));
    QVERIFY(!player->playing());
}

void TestMpvPlayer::opensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address"); // "%1": the test's media file
    QTest::addColumn<QString>("error");
    const QString refused = "only web addresses (http or https) can be played";
    // This row and the next point at the real, playable media file, so the refusal can only come
    // from the form of the address.
    QTest::newRow("file URL") << "file://%1" << refused;
    QTest::newRow("bare path") << "%1" << refused;
    QTest::newRow("inline data") << "data:video/x-matroska;base64,GkXfow==" << refused;
    QTest::newRow("player protocol") << "av://lavfi:sine" << refused;
    QTest::newRow("standard input") << "-" << refused;
    // Passes the address check and fails only on connecting, since nothing normally listens on
    // that port. The different message shows that http was let through.
    QTest::newRow("web address") << "http://127.0.0.1:1/film.mkv"
                                 << "the media could not be opened";
}

void TestMpvPlayer::opensOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, error);
    // Only rows with the marker get the path; arg() on a string without one would log a warning.
    if (address.contains("%1")) address = address.arg(_media);
    auto player = headless();
    QSignalSpy errors(player.get(), &MediaPlayer::errorOccurred);
    QSignalSpy durations(player.get(), &MediaPlayer::durationChanged);
    player->open(address);
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
    QCOMPARE(errors.first().first().toString(), error);
    // No duration was ever reported, so nothing was loaded before the error.
    QVERIFY(durations.isEmpty());
    QVERIFY(!player->playing());
}

void TestMpvPlayer::namedProperties()
{
    auto player = headless();
    QVERIFY(player->hasNamedProperties());
    player->openFile(_media);
    // Two pseudo tracks and two real ones; waiting for all four makes sure track 2 exists before
    // it is selected.
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleTracks().size(), 4, 10000);
    player->setPlayerProperty("secondary-sid", "2");
    QTRY_COMPARE(player->playerProperty("secondary-sid").toString(), QStringLiteral("2"));
    player->setPlayerProperty("secondary-sid", "no");
    // Switching off with "no" reads back as the boolean false, not as text.
    QTRY_COMPARE(player->playerProperty("secondary-sid"), QVariant(false));
    player->setPlayerProperty("secondary-sub-visibility", true);
    QTRY_COMPARE(player->playerProperty("secondary-sub-visibility"), QVariant(true));
    // The desktop's mixer shows the stream under the app's name.
    QCOMPARE(player->playerProperty("audio-client-name").toString(), QStringLiteral("mirsa"));
    // An unknown name gives an invalid QVariant, which callers can tell apart from false or an
    // empty value.
    QVERIFY(!player->playerProperty("no-such-property").isValid());
}

void TestMpvPlayer::disposeStopsReports()
{
    auto player = headless();
    player->openFile(_media);
    QTRY_VERIFY_WITH_TIMEOUT(player->playing(), 10000);
    player->dispose();
    QVERIFY(!player->handle());
    // Created after dispose(), so it counts only reports that come too late.
    QSignalSpy position(player.get(), &MediaPlayer::positionChanged);
    QTest::qWait(300);
    QCOMPARE(position.size(), 0);
    player->dispose(); // again: nothing
    // Calls after dispose() must do nothing, and reading a property gives an invalid value because
    // the handle is gone.
    player->play();
    player->seek(1000);
    QVERIFY(!player->playerProperty("pause").isValid());
}

// Creates a QCoreApplication, so no display is needed, yet there is an event loop for the waits
// and the player's signals.
QTEST_GUILESS_MAIN(TestMpvPlayer)
#include "test_mpv_player.moc"
