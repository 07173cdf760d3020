// SPDX-License-Identifier: GPL-3.0-or-later
// From Play to the player page: the add-on's streams, the finding dialog and its buttons, the
// stream picker, where the player starts, and one attempt at a time.

#include "services/store.h"
#include "support/fake_server.h"
#include "support/set_profile.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/player/player_screen_controller.h"
#include "ui/shell/messages.h"
#include "ui/title/play_flow.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// The regional indicators D and E, drawn together as the German flag. In bestStreamOpensThePlayer
// it follows a globe sign in the description of the stream that has to win.
const QString de = QStringLiteral("\U0001F1E9\U0001F1EA");

// The flow of a screen at the bottom of the app's page stack.
const QByteArray stackWithFlow =
    "PageStack { id: stack; focus: true; initialItem: Item { objectName: 'caller'\n"
    "PlayFlowView { objectName: 'flowView' } }\n"
    "Component.onCompleted: Nav.stack = stack }";

// The default id has no route of its own, so the wildcard route answers it. A test that counts
// requests or needs a special answer passes its own id.
Meta film(const QString& id = QStringLiteral("tt100"))
{
    Meta m;
    m.id = id;
    m.type = QStringLiteral("movie");
    m.name = QStringLiteral("Der Film");
    return m;
}

// Lists no episodes. Tests name the one they play by its video id, such as tt200:1:2 for season 1,
// episode 2.
Meta series()
{
    Meta m;
    m.id = QStringLiteral("tt200");
    m.type = QStringLiteral("series");
    m.name = QStringLiteral("Die Serie");
    return m;
}

// Streams are numbered from 1 and the number ends up in the url, so a test can tell which one was
// chosen: v2.mkv is the second of the list. With n = 0 the list is there but empty.
Json streamsOf(int n, bool german = false)
{
    Json list = Json::array();
    for (int i = 1; i <= n; ++i)
        list.push_back({{"name", "Stream\n" + std::to_string(i)},
                        {"description", german ? ("\U0001F310 " + de.toStdString()) : "1080p"},
                        {"url", "http://127.0.0.1:9/v" + std::to_string(i) + ".mkv"}});
    return {{"streams", list}};
}

// Ends the whole run when the view holds no flow, so callers use the result without a check. Keep
// the pointer only while the view lives.
PlayFlow* flowIn(View& view)
{
    auto* flow = view.find("flowView")->property("flow").value<PlayFlow*>();
    if (!flow) qFatal("no flow");
    return flow;
}

// Holds because PageStack is the root item of stackWithFlow; with another item around it, depth()
// and player() would read the wrong object.
QQuickItem* stackOf(View& view)
{
    return view.root();
}

// 1 means the calling screen alone, 2 the calling screen with one page on top of it.
int depth(View& view)
{
    return stackOf(view)->property("depth").toInt();
}

// Null as long as another page is on top, so QTRY_VERIFY(player(view)) doubles as the wait for the
// player page. It looks the page up anew on each call, which matters once one player replaces
// another.
PlayerScreenController* player(View& view)
{
    auto* top = stackOf(view)->property("currentItem").value<QQuickItem*>();
    if (!top || top->objectName() != QLatin1String("playerScreen")) return nullptr;
    return top->property("controller").value<PlayerScreenController*>();
}

} // namespace

// All tests share one app and one add-on server. init() runs before each test and each data row
// and puts back the manifest link, the pickSource setting and an empty history, so a test may
// change those freely. Routes are not put back: one added by a test stays until the end of the
// run, which is why tests with special answers mostly use title ids of their own.
class TestPlayFlow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Besides answering, it counts requests by path. Tests use the count to wait until a search is
    // under way and to prove that a second one was not sent.
    FakeServer addon;
    // The path the flow asks for, for example /stream/series/tt200:1:3.json. It has to match
    // exactly, or the wildcard route answers instead and the test's own answer is never seen.
    QString streamPath(const QString& type, const QString& id) const
    {
        return "/stream/" + type + "/" + id + ".json";
    }

private Q_SLOTS:
    // Sets the language to German, which the stream order, the picker's groups and the history
    // entries in these tests rely on. The wildcard gives three streams without a language mark to
    // every title that has no route of its own.
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        addon.route("/manifest.json", FakeServer::json(FakeServer::addonManifest()));
        addon.route("/stream/*", FakeServer::json(streamsOf(3)));
    }
    // Without forgetting the history, a position recorded by one test would become the start of a
    // later one, and bestStreamOpensThePlayer needs a start that is not set at all.
    void init()
    {
        setProfile([&](Profile& p) {
            p.manifest = addon.url("/manifest.json");
            p.pickSource = false;
        });
        StateTestSeam::forgetHistory(app());
    }

    // The attempt has to end with the message: the flow is free for another try and no page was
    // pushed.
    void withoutManifestLink()
    {
        // Undoes what init() has just set; the next init() sets the link again.
        setProfile([](Profile& p) { p.manifest.clear(); });
        View view(stackWithFlow);
        QSignalSpy said(&Messages::instance(), &Messages::shown);
        flowIn(view)->play("Der Film", film(), "tt100");
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said[0][0].toString(),
                 QStringLiteral("Add your AIOStreams manifest link in Profile first"));
        QCOMPARE(said[0][1].toInt(), 4000);
        QVERIFY(!flowIn(view)->busy());
        QCOMPARE(depth(view), 1);
    }

    // The German stream is added last, behind two unmarked ones, so getting de.mkv proves that the
    // language decides and not the place in the list.
    void bestStreamOpensThePlayer()
    {
        addon.route(streamPath("movie", "tt101"), [](const FakeServer::Request&) {
            Json s = streamsOf(2);
            s["streams"].push_back({{"name", "German"},
                                    {"description", "\U0001F310 " + de.toStdString()},
                                    {"url", "http://127.0.0.1:9/de.mkv"}});
            return FakeServer::json(s);
        });
        View view(stackWithFlow);
        // Spies have to exist before play(), since they record only what is emitted after they are
        // connected.
        QSignalSpy shown(flowIn(view), &PlayFlow::findingShown);
        QSignalSpy closed(flowIn(view), &PlayFlow::findingClosed);
        flowIn(view)->play("Der Film", film("tt101"), "tt101");
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown[0][0].toString(), QStringLiteral("Finding the best source for Der Film…"));
        QTRY_VERIFY(player(view));
        // No waiting here: by the time the player page is on top the dialog must already have
        // closed, and just once.
        QCOMPARE(closed.size(), 1);
        const PlayerArgs& args = player(view)->args();
        QCOMPARE(args.url, QStringLiteral("http://127.0.0.1:9/de.mkv"));
        QCOMPARE(args.title, QStringLiteral("Der Film"));
        QCOMPARE(args.videoId.value_or(""), QStringLiteral("tt101"));
        QCOMPARE(args.type.value_or(""), QStringLiteral("movie"));
        QCOMPARE(args.lang.id, QStringLiteral("de"));
        QVERIFY(!args.audio);
        // Empty, not 0: with neither a history entry nor a start from the caller, no position is
        // passed on.
        QVERIFY(!args.startAt);
        // A film's label is its name: the heading says it once.
        QCOMPARE(player(view)->heading(), QStringLiteral("Der Film"));
        QVERIFY(!flowIn(view)->busy());
    }

    // The answer is held back for 200 ms so that the second play() falls into the first attempt.
    // It must be dropped, not queued: one request reaches the add-on and one page is pushed.
    void doubleTapOpensOnePlayer()
    {
        addon.route(streamPath("movie", "tt102"), [](const FakeServer::Request&) {
            FakeServer::Response r = FakeServer::json(streamsOf(1));
            r.delayMs = 200;
            return r;
        });
        View view(stackWithFlow);
        PlayFlow* flow = flowIn(view);
        flow->play("Der Film", film("tt102"), "tt102");
        flow->play("Der Film", film("tt102"), "tt102");
        QVERIFY(flow->busy());
        QTRY_VERIFY(player(view));
        // A tap after the player opened is a new attempt; the one made meanwhile was not.
        QCOMPARE(addon.count(streamPath("movie", "tt102")), 1);
        QCOMPARE(depth(view), 2);
    }

    // With the profile's pickSource on, the picker takes the place of the finding dialog, so
    // findingShown must not be emitted at all.
    void pickSourceOpensThePicker()
    {
        setProfile([](Profile& p) { p.pickSource = true; });
        View view(stackWithFlow);
        QSignalSpy picker(flowIn(view), &PlayFlow::pickerShown);
        QSignalSpy finding(flowIn(view), &PlayFlow::findingShown);
        flowIn(view)->play("S1 E2", series(), "tt200:1:2");
        QTRY_COMPARE(picker.size(), 1);
        QCOMPARE(finding.size(), 0);
        auto* model = picker[0][0].value<StreamPickerModel*>();
        QTRY_COMPARE(model->state(), QStringLiteral("ready"));
        auto* sheet = view.root()->findChild<QObject*>("streamPicker");
        QVERIFY(sheet && sheet->property("visible").toBool());
        // Rows count headings too. None of the three streams is German, so row 0 is the one
        // heading and row 2 is the second stream, v2.mkv.
        model->choose(2);
        QTRY_VERIFY(player(view));
        QCOMPARE(player(view)->args().url, QStringLiteral("http://127.0.0.1:9/v2.mkv"));
        QCOMPARE(player(view)->heading(), QStringLiteral("Die Serie · S1 E2"));
    }

    // The fourth argument of play() asks for the picker although init() turned pickSource off.
    // Choosing −1 means that the picker was dismissed; the flow must be free right after that
    // call, and here it may come before the list is ready.
    void dismissedPickerOpensNothing()
    {
        View view(stackWithFlow);
        QSignalSpy picker(flowIn(view), &PlayFlow::pickerShown);
        flowIn(view)->play("S1 E2", series(), "tt200:1:2", true);
        QTRY_COMPARE(picker.size(), 1);
        picker[0][0].value<StreamPickerModel*>()->choose(-1);
        QVERIFY(!flowIn(view)->busy());
        QCOMPARE(depth(view), 1);
    }

    void cancelThenStreamsArrive()
    {
        const int delay = 300;
        // The delay is captured by value because the handler stays in the add-on's routes after
        // this function has returned.
        addon.route(streamPath("movie", "tt103"), [delay](const FakeServer::Request&) {
            FakeServer::Response r = FakeServer::json(streamsOf(2));
            r.delayMs = delay;
            return r;
        });
        View view(stackWithFlow);
        QSignalSpy said(&Messages::instance(), &Messages::shown);
        QSignalSpy closed(flowIn(view), &PlayFlow::findingClosed);
        flowIn(view)->play("Der Film", film("tt103"), "tt103");
        // Waits until the request has arrived, so that cancel() meets a search under way and not
        // one still to be sent.
        QTRY_COMPARE(addon.count(streamPath("movie", "tt103")), 1);
        flowIn(view)->cancel();
        // cancel() closes the dialog and frees the flow before it returns, hence plain checks
        // without waiting.
        QCOMPARE(closed.size(), 1);
        QVERIFY(!flowIn(view)->busy());
        // Well after the answer came: still no player and no message.
        QTest::qWait(delay + 400);
        QCOMPARE(depth(view), 1);
        QCOMPARE(said.size(), 0);
    }

    // Going from the finding dialog to the picker must carry over what play() was given: the label
    // and the start of 120000 ms, two minutes in. The delayed answer keeps the dialog up long
    // enough for chooseMyself() to be called.
    void chooseMyselfKeepsLabelAndStart()
    {
        addon.route(streamPath("series", "tt200:1:3"), [](const FakeServer::Request&) {
            FakeServer::Response r = FakeServer::json(streamsOf(3));
            r.delayMs = 300;
            return r;
        });
        View view(stackWithFlow);
        PlayFlow* flow = flowIn(view);
        QSignalSpy picker(flow, &PlayFlow::pickerShown);
        QSignalSpy finding(flow, &PlayFlow::findingShown);
        flow->play("S1 E3", series(), "tt200:1:3", false, false, 120000);
        QTRY_COMPARE(finding.size(), 1);
        flow->chooseMyself();
        QTRY_COMPARE(picker.size(), 1);
        auto* model = picker[0][0].value<StreamPickerModel*>();
        QTRY_COMPARE(model->state(), QStringLiteral("ready"));
        model->choose(1);
        QTRY_VERIFY(player(view));
        QCOMPARE(player(view)->args().label, QStringLiteral("S1 E3"));
        QCOMPARE(player(view)->args().startAt.value_or(-1), 120000);
        QCOMPARE(player(view)->args().url, QStringLiteral("http://127.0.0.1:9/v1.mkv"));
        // The first search's late answer opens nothing more.
        QTest::qWait(500);
        QCOMPARE(depth(view), 2);
    }

    void failuresCloseTheDialog_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no streams")
            << QByteArray("{\"streams\":[]}") << 200 << "No sources found for this one.";
        // Neither entry has a url, only a torrent hash and a web link. The list is not empty, yet
        // nothing in it can be played, so the message differs from the one for no streams.
        QTest::newRow("torrents only")
            << QByteArray(
                   Json{{"streams", {{{"infoHash", "abc"}}, {{"externalUrl", "https://x.org"}}}}}
                       .dump()
                       .c_str())
            << 200 << "This add-on only gives torrent or web links, which can’t be played here";
        // The message is built from the status; the body "busy" does not appear in it.
        QTest::newRow("add-on down")
            << QByteArray("busy") << 503 << "Couldn’t load sources: HTTP 503";
    }
    // Each kind of failure has to do three things: give one message, close the dialog once and
    // leave the flow free with no page pushed.
    void failuresCloseTheDialog()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The first letter of the row's name picks the id: "no streams" gives tt111, "torrents
        // only" tt112 and the remaining row tt113. A new row needs a case here, or it shares an id
        // with another.
        const QString id = QStringLiteral("tt1%1").arg(QTest::currentDataTag()[0] == 'n'   ? 11
                                                       : QTest::currentDataTag()[0] == 't' ? 12
                                                                                           : 13);
        addon.route(streamPath("movie", id), FakeServer::text(answer, status));
        View view(stackWithFlow);
        QSignalSpy said(&Messages::instance(), &Messages::shown);
        QSignalSpy closed(flowIn(view), &PlayFlow::findingClosed);
        flowIn(view)->play("Der Film", film(id), id);
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said[0][0].toString(), message);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(depth(view), 1);
        QVERIFY(!flowIn(view)->busy());
    }

    // The answer is a failure on purpose, since a flow still listening would report it. The view,
    // and the flow with it, goes at the end of the inner block while the answer is still 200 ms
    // away; the spy is outside so that it outlives them.
    void callingScreenGoneWhileWaiting()
    {
        addon.route(streamPath("movie", "tt104"), [](const FakeServer::Request&) {
            FakeServer::Response r = FakeServer::text("busy", 503);
            r.delayMs = 200;
            return r;
        });
        QSignalSpy said(&Messages::instance(), &Messages::shown);
        {
            View view(stackWithFlow);
            flowIn(view)->play("Der Film", film("tt104"), "tt104");
            QTRY_COMPARE(addon.count(streamPath("movie", "tt104")), 1);
        }
        QTest::qWait(600);
        QCOMPARE(said.size(), 0);
    }

    // The manifest lists only films, so a series is turned down from the manifest alone and no
    // stream request is sent. The second server ends with this test; init() points the profile
    // back to the shared one.
    void manifestExcludesTheTitle()
    {
        FakeServer other;
        auto manifest = FakeServer::addonManifest("films.only");
        manifest["types"] = {"movie"};
        other.route("/manifest.json", FakeServer::json(manifest));
        setProfile([&](Profile& p) { p.manifest = other.url("/manifest.json"); });
        View view(stackWithFlow);
        QSignalSpy said(&Messages::instance(), &Messages::shown);
        flowIn(view)->play("S1 E1", series(), "tt200:1:1");
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said[0][0].toString(), QStringLiteral("That add-on offers no streams for series"));
        QCOMPARE(other.count("/stream/series/tt200:1:1.json"), 0);
        QCOMPARE(depth(view), 1);
    }

    // The rows fix the rule on both sides: under 60 s in, or close to the end, starts from the
    // beginning; otherwise playback starts 5 s earlier, so 60000 gives 55000. At 2950000 of
    // 3000000 only 50 s are left, which counts as finished, while 300 s left still resumes at
    // 2695000. An unknown duration skips the check of the end: 600000 gives 595000.
    void resumePosition_data()
    {
        QTest::addColumn<QString>("watched"); // the video id of the history entry
        QTest::addColumn<qint64>("p");
        QTest::addColumn<qint64>("d");
        QTest::addColumn<qint64>("start"); // −1: from the beginning
        const QString e = "tt200:1:2";
        QTest::newRow("59 s in") << e << qint64(59000) << qint64(1500000) << qint64(-1);
        QTest::newRow("60 s in") << e << qint64(60000) << qint64(1500000) << qint64(55000);
        QTest::newRow("under 90 s left") << e << qint64(2950000) << qint64(3000000) << qint64(-1);
        QTest::newRow("90 % and 300 s left")
            << e << qint64(2700000) << qint64(3000000) << qint64(2695000);
        QTest::newRow("another episode")
            << "tt200:1:1" << qint64(600000) << qint64(1500000) << qint64(-1);
        QTest::newRow("duration unknown") << e << qint64(600000) << qint64(0) << qint64(595000);
    }
    // Checks resumeFor() directly and then the same value at the player, so that a fault in the
    // rule can be told from one in passing it on. −1 stands for an empty result.
    void resumePosition()
    {
        QFETCH(QString, watched);
        QFETCH(qint64, p);
        QFETCH(qint64, d);
        QFETCH(qint64, start);
        WatchEntry entry;
        entry.k = "tt200";
        entry.ty = "series";
        entry.v = watched;
        entry.p = p;
        entry.d = d;
        app().recordWatch("de", entry);
        QCOMPARE(resumeFor(series(), "tt200:1:2").value_or(-1), start);
        // The player opens there.
        View view(stackWithFlow);
        flowIn(view)->play("S1 E2", series(), "tt200:1:2");
        QTRY_VERIFY(player(view));
        QCOMPARE(player(view)->args().startAt.value_or(-1), start);
    }

    // The history alone would give 595000 here. The 1000 passed by the caller must win over it.
    void callersStartIsKept()
    {
        WatchEntry entry;
        entry.k = "tt200";
        entry.ty = "series";
        entry.v = "tt200:1:2";
        entry.p = 600000;
        entry.d = 1500000;
        app().recordWatch("de", entry);
        View view(stackWithFlow);
        flowIn(view)->play("S1 E2", series(), "tt200:1:2", false, false, 1000);
        QTRY_VERIFY(player(view));
        QCOMPARE(player(view)->args().startAt.value_or(-1), 1000);
    }

    // The fifth argument of play() makes the new player take the place of the page on top, so the
    // depth stays 2 and does not grow to 3.
    void replaceTakesThePlayersPlace()
    {
        View view(stackWithFlow);
        flowIn(view)->play("S1 E2", series(), "tt200:1:2");
        QTRY_VERIFY(player(view));
        QPointer<PlayerScreenController> first = player(view);
        flowIn(view)->play("S1 E3", series(), "tt200:1:3", false, true);
        // The old player stays on top until the new one is ready, so a player being there is not
        // enough; it has to be a different one.
        QTRY_VERIFY(player(view) && player(view) != first);
        QCOMPARE(depth(view), 2);
        QCOMPARE(player(view)->args().label, QStringLiteral("S1 E3"));
        // The QPointer turns null when the old controller is deleted. That may happen after the
        // page has changed, so it is waited for.
        QTRY_VERIFY(!first);
    }

    // Works on the model alone, without a view or an add-on. A group is a heading row followed by
    // its streams, and groups without streams have no heading.
    void pickerGroups()
    {
        const Lang lang = langById("de");
        StreamPickerModel picker(lang);
        QList<StreamItem> streams;
        for (int i = 0; i < 45; ++i) {
            StreamItem s;
            s.name = QStringLiteral("Stream\n%1").arg(i);
            s.url = QStringLiteral("http://cdn/%1").arg(i);
            streams << s;
        }
        StreamItem audio = streams[40];
        audio.audioFlags = {"DE"};
        StreamItem subs = streams[41];
        subs.subFlags = {"AT"};
        picker.setStreams(streams);
        // One heading and 30 of the 45 streams: a group is cut off at 30, while the summary below
        // still counts all 45.
        QCOMPARE(picker.rowCount(), 31);
        QCOMPARE(picker.index(0).data(StreamPickerModel::HeadingRole).toString(),
                 QStringLiteral("OTHER STREAMS"));
        QCOMPARE(picker.index(1).data(StreamPickerModel::NameRole).toString(),
                 QStringLiteral("Stream 0"));
        QCOMPARE(picker.summary(), QStringLiteral("0 with German audio · 0 with German subtitles "
                                                  "only · 45 total"));
        // Both are copies of streams already in the list and are counted again, giving 47. The
        // flag AT counts as German just as DE does.
        streams.prepend(subs);
        streams.prepend(audio);
        picker.setStreams(streams);
        QCOMPARE(picker.index(0).data(StreamPickerModel::HeadingRole).toString(),
                 QStringLiteral("GERMAN AUDIO"));
        QCOMPARE(picker.index(2).data(StreamPickerModel::HeadingRole).toString(),
                 QStringLiteral("GERMAN SUBTITLES INSIDE"));
        // Audio heading and stream, subtitle heading and stream, then the other streams, still cut
        // to a heading and 30: 35 rows.
        QCOMPARE(picker.rowCount(), 2 + 2 + 31);
        QCOMPARE(picker.summary(), QStringLiteral("1 with German audio · 1 with German subtitles "
                                                  "only · 47 total"));
        QVERIFY(!picker.isStream(0));
        QVERIFY(picker.isStream(1));
    }

    void pickerFromTheKeyboard()
    {
        View view(stackWithFlow);
        QSignalSpy picker(flowIn(view), &PlayFlow::pickerShown);
        flowIn(view)->play("S1 E2", series(), "tt200:1:2", true);
        QTRY_COMPARE(picker.size(), 1);
        auto* model = picker[0][0].value<StreamPickerModel*>();
        QTRY_COMPARE(model->state(), QStringLiteral("ready"));
        auto* list = view.root()->findChild<QQuickItem*>("pickerList");
        QVERIFY(list);
        // Keys sent before the list has the focus would go elsewhere. The list starts on the first
        // stream, not on the heading, so one Down leads to v2.mkv.
        QTRY_VERIFY(list->hasActiveFocus());
        QTest::keyClick(&view.window(), Qt::Key_Down);
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QTRY_VERIFY(player(view));
        QCOMPARE(player(view)->args().url, QStringLiteral("http://127.0.0.1:9/v2.mkv"));
        // Escape leaves the player page too, once it has the keys.
        auto* page = stackOf(view)->property("currentItem").value<QQuickItem*>();
        QTRY_VERIFY(page->hasActiveFocus());
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_COMPARE(depth(view), 1);
    }
};

QTEST_MAIN(TestPlayFlow)
#include "test_play_flow.moc"
