// SPDX-License-Identifier: GPL-3.0-or-later
// The lines' sources on the real libmpv, with a film the test makes: a forced German track, a
// German track titled English, an untitled German one, an English one, pob and por tracks and
// two audio tracks. Which tracks the player is given, the English as its hidden secondary
// subtitle, and the page playing with both lines and its track sheet, saved as
// player_lines.png and track_sheet.png in the build directory.

#include "platform/mpv_item.h"
#include "platform/mpv_player.h"
#include "services/store.h"
#include "support/fake_server.h"
#include "support/shot.h"
#include "support/test_home.h"
#include "support/test_media.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/player/line_sources.h"
#include "ui/player/player_session.h"
#include "ui/player/player_titles.h"
#include "ui/shell/fonts.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace player_titles;

namespace {

// "secondary-sid" as mpv gives it: a number, or "no" (read as false).
QString secondarySid(const MediaPlayer& player)
{
    const QVariant v = player.playerProperty("secondary-sid");
    return v.typeId() == QMetaType::Bool ? QStringLiteral("no") : v.toString();
}

QStringList trackIds(const QVariant& tiles)
{
    QStringList ids;
    for (const QVariant& t : tiles.toList())
        ids << t.toMap()["id"].toString();
    return ids;
}

} // namespace

class TestLineSourcesMpv : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<TestHome> home;
    FakeServer server;

    PlayerArgs film(const QString& langId, const QString& id)
    {
        PlayerArgs a = video(player_titles::film(id, "Testbild"), id, "Testbild");
        a.url = server.url("/lines.mkv");
        a.lang = langById(langId);
        a.stream.reset();
        return a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X display for real OpenGL (run under xvfb-run)");
        using testmedia::Line;
        const qint64 end = 60000;
        const testmedia::Made made = testmedia::makeWith(
            dir.path(), QStringLiteral("lines.mkv"), {"eng", "ger"},
            {{"ger", "Forced", {Line{0, end, "AUSGANG"}}},
             {"ger", "English", {Line{0, end, "This one is in English"}}},
             {"ger", "", {Line{0, end, "Guten Morgen, wie geht es dir heute?"}}},
             {"eng", "", {Line{0, end, "Good morning, how are you today?"}}},
             {"pob", "", {Line{0, end, "Bom dia"}}},
             {"por", "Brazilian", {Line{0, end, "Bom dia, tudo bem?"}}}},
            QStringLiteral("640x360"), 60);
        QVERIFY2(!made.path.isEmpty(), qPrintable(made.error));
        server.route("/lines.mkv", FakeServer::ranged(fileBytes(made.path)));
        // No online subtitles for these.
        server.route("/os/subtitles/*", FakeServer::json({{"subtitles", nlohmann::json::array()}}));
        qputenv("MIRSA_OPENSUBTITLES_BASE", server.url("/os").toUtf8());
        loadFonts();
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
    }
    // The session alone has no view to draw in: its player decodes no picture.
    void init()
    {
        PlayerSession::makePlayer = [](bool) {
            return std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = false, .audio = false});
        };
    }

    // German: the untitled German track (not the forced one, not the one titled English), the
    // English one as the secondary subtitle that mpv decodes but does not draw; German audio.
    void germanTracks()
    {
        PlayerSession session;
        session.open(film("de", "tt60"));
        MediaPlayer& player = *session.player();
        QTRY_COMPARE_WITH_TIMEOUT(session.source(), "Subtitles in the file", 20000);
        QTRY_COMPARE(player.subtitleTrack(), "3");
        QTRY_COMPARE(player.audioTrack(), "2");
        QTRY_COMPARE(secondarySid(player), "4");
        QCOMPARE(player.playerProperty("secondary-sub-visibility"), QVariant(false));
        QTRY_COMPARE_WITH_TIMEOUT(session.currentTarget(), "Guten Morgen, wie geht es dir heute?",
                                  20000);
        QTRY_COMPARE(session.currentEnglish(), "Good morning, how are you today?");
        QVERIFY(session.heardLines().contains("Guten Morgen, wie geht es dir heute?"));

        // The English track chosen as the target line in the sheet: no longer the secondary.
        session.sources()->pickTrack("4");
        QTRY_COMPARE(player.subtitleTrack(), "4");
        QTRY_COMPARE(secondarySid(player), "no");
        QVERIFY(!session.hasEnglish());
        session.dispose();
    }

    // Portuguese: pob and por both count; the untitled pob track first.
    void portugueseTracks()
    {
        PlayerSession session;
        session.open(film("pt", "tt61"));
        MediaPlayer& player = *session.player();
        QTRY_COMPARE_WITH_TIMEOUT(player.subtitleTrack(), "5", 20000);
        QCOMPARE(trackIds(session.sources()->sheet()["tracks"]), (QStringList{"5", "6"}));
        QTRY_COMPARE_WITH_TIMEOUT(session.currentTarget(), "Bom dia", 20000);
        session.dispose();
    }

    // The page playing the film with both lines over the picture, then its track sheet.
    void pageWithBothLines()
    {
        PlayerSession::makePlayer = [](bool video) {
            return std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = video, .audio = false});
        };
        View view(R"(
            PageStack {
                objectName: "stack"
                initialItem: Item {}
                Component.onCompleted: Nav.stack = this
                function openPlayer(args) { Nav.openPlayer(args, false); }
            })",
                  {960, 600});
        PlayerArgs a = film("de", "tt62");
        a.startAt = 20000;
        QObject* stack = view.find("stack");
        QVERIFY(QMetaObject::invokeMethod(stack, "openPlayer",
                                          Q_ARG(QVariant, QVariant::fromValue(a))));
        QTRY_VERIFY(!stack->property("busy").toBool());
        auto* videoView = qobject_cast<MpvItem*>(view.find("videoView"));
        QVERIFY(videoView && videoView->player());
        QTRY_VERIFY_WITH_TIMEOUT(videoView->player()->playing(), 20000);
        QQuickItem* target = view.find("targetLine");
        QQuickItem* english = view.find("englishLine");
        QTRY_VERIFY_WITH_TIMEOUT(target->isVisible() && english->isVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(videoView->framesRendered() > 20, 20000);
        QVERIFY(view.shows("Good morning, how are you today?"));
        QVERIFY(saveShot(view.window().grabWindow(), "player_lines.png"));

        QQuickItem* page = view.find("playerScreen");
        QVERIFY(QMetaObject::invokeMethod(page, "openTrackSheet"));
        QObject* sheet = page->findChild<QObject*>("trackSheet");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTRY_VERIFY(view.shows("In the file: English"));
        // Laid out once drawn: the audio heading below the first one.
        const QQuickItem* first = view.withText("German lines").value(0);
        const QQuickItem* audio = view.withText("Audio").value(0);
        QVERIFY(first && audio);
        QTRY_VERIFY(audio->mapToScene({}).y() > first->mapToScene({}).y() + 100);
        QVERIFY(saveShot(view.window().grabWindow(), "track_sheet.png"));
        QMetaObject::invokeMethod(sheet, "close");
        QTRY_VERIFY(!sheet->property("visible").toBool());
    }
};

QTEST_MAIN(TestLineSourcesMpv)
#include "test_line_sources_mpv.moc"
