// SPDX-License-Identifier: GPL-3.0-or-later
// The Listen tab and the podcast screen against a fake directory and feed server: the shelves,
// their warm-up, a chart that failed and comes back, the episode list, and opening an episode
// with its transcript from where the learner left off.

#include "services/store.h"
#include "support/fake_library.h"
#include "support/fake_player.h"
#include "support/fake_sessions.h"
#include "support/fake_podcasts.h"
#include "support/read_stack.h"
#include "support/set_profile.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/listen/episode_opener.h"
#include "ui/listen/listen_controller.h"
#include "ui/listen/podcast_controller.h"
#include "ui/player/player_screen_controller.h"
#include "ui/player/player_session.h"
#include "ui/player/player_timers.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Milliseconds, like the positions and durations below: 10 * minute is 600000, which is why a
// resume 5 s early is checked as 595000.
const qint64 minute = 60000;

// `leave` and `openPodcast` are called by name from the C++ helpers, so renaming them breaks those
// calls only at run time. Nav must be given this stack before either runs, as the pages are opened
// and left through it. The language is read at the moment of the call, so a test sets it before
// opening a show.
const QByteArray listenStackQml = R"(
PageStack {
    id: stack
    Component.onCompleted: Nav.stack = stack
    initialItem: ListenScreen {}
    function leave() { Nav.back(); }
    function openPodcast(tile) { Nav.openPodcast(tile, App.langCode); }
}
)";

// Names in shelf order, so a comparison checks the order and the absence of repeats as well as the
// content.
QStringList names(PodcastTiles* tiles)
{
    QStringList out;
    for (int i = 0; i < tiles->count(); ++i)
        out << tiles->tileAt(i).name;
    return out;
}

// Everything but the arguments is fixed; a test that needs another title or more fields overwrites
// them on the returned entry before recording it.
WatchEntry heard(const QString& url, qint64 p, qint64 d)
{
    WatchEntry e;
    e.k = url;
    e.v = url;
    e.kind = QStringLiteral("podcast");
    e.t = QStringLiteral("Deutsch mit Anna");
    e.s = QStringLiteral("Folge 3: Berlin");
    e.p = p;
    e.d = d;
    return e;
}

} // namespace

// One app, one view and one fake server serve all the tests, which Qt Test runs in the order they
// are declared. The server's requests are never cleared, so a count covers the whole run: a test
// either expects the total or compares it with a count taken earlier. The members are destroyed in
// reverse order, the view before the fakes and the home it was built on.
class TestListenScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<FakeLibrary> words; // the word list the transcripts are levelled with
    std::unique_ptr<FakePodcasts> fake;
    std::unique_ptr<View> view;
    // Null at first and never deleted here; it is checked before use once a player screen has
    // opened.
    FakePlayer* player = nullptr;

    QQuickItem* screen() const { return view->find("listenScreen"); }
    ListenController* ctl() const { return controllerOf<ListenController>(screen()); }
    QQuickItem* top() const { return topPage(*view); }
    // 1 with the Listen tab alone, 2 with a show on it, 3 with the player opened from that show.
    int depth() const { return view->root()->property("depth").toInt(); }
    // Leaves the page on top, once it has slid away.
    void back()
    {
        // Read before leaving, as the drop by one is what shows that the page has gone. The wait
        // on `busy` comes after it, so that the next click does not land in the middle of the
        // slide.
        const int was = depth();
        QMetaObject::invokeMethod(view->root(), "leave");
        QTRY_COMPARE(depth(), was - 1);
        QTRY_VERIFY(!view->root()->property("busy").toBool());
    }
    // Counts from the start of the run, so it only means something as a difference between two
    // calls.
    int artRequests() const
    {
        int n = 0;
        for (const auto& r : fake->server.requests)
            n += r.path().startsWith("/art/");
        return n;
    }

    // Valid only while a podcast screen is on top, so callers wait for that page's name first.
    PodcastController* show() const { return controllerOf<PodcastController>(top()); }
    // The podcast screen of a show, once its feed is read.
    void openShow(const QString& id)
    {
        // The tile is wrapped in a QVariant because the QML function's parameter has no type, and
        // invokeMethod finds such a function only with QVariant arguments.
        PodcastTile tile{fake->shows[id].name, fake->shows[id].artist, fake->artworkUrl(id),
                         fake->feedUrl(id)};
        QMetaObject::invokeMethod(view->root(), "openPodcast",
                                  Q_ARG(QVariant, QVariant::fromValue(tile)));
        // The page has to be on top before `show()` can read its controller. Then the feed is
        // awaited, and last the slide, so that a test can click as soon as this returns.
        QTRY_COMPARE_WITH_TIMEOUT(top()->objectName(), QStringLiteral("podcastScreen"), 5000);
        QTRY_VERIFY(!show()->busy());
        QTRY_VERIFY(!view->root()->property("busy").toBool());
    }
    // The episode row showing `title`.
    QQuickItem* row(const QString& title) const
    {
        // Hidden items can carry the same text, so only one really on screen counts. Null when
        // there is none, which the caller has to check.
        for (QQuickItem* item : view->withText(title))
            if (reallyVisible(item)) return item;
        return nullptr;
    }
    // Usable only while the player screen is on top; each caller first waits for its name.
    const PlayerArgs& playerArgs() const
    {
        return controllerOf<PlayerScreenController>(top())->args();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The home and the fakes are made before the app starts, and the view last: creating the
        // Listen tab starts its loading, so the profile, the language, the timer scales and the
        // fake player have to be in place by then.
        home = std::make_unique<TestHome>();
        words = std::make_unique<FakeLibrary>();
        fake = std::make_unique<FakePodcasts>();
        blockOn(app().init());
        StateTestSeam::scaleTimers(app(), 0.01);
        setProfile([](Profile& p) { p.langs = {"de", "fr"}; });
        app().setLang("de");
        player_timers::timerScale = 0.001;
        useFakePlayers(player);
        view = std::make_unique<View>(listenStackQml);
    }
    // Runs after each test, a failed one too, so that none inherits a slow transcript, a failing
    // chart, open pages, history or another language. The profile is not among these: a test that
    // changes it puts it back itself.
    void cleanup()
    {
        fake->transcriptDelayMs = 0;
        fake->chartStatus = 200;
        // One page at a time, since `back()` waits for each to slide away: from the player at
        // depth 3 to the show at 2, then to the tab at 1.
        while (depth() > 1)
            back();
        StateTestSeam::forgetHistory(app());
        app().setLang("de");
    }

    // First, while the warm-up has yet to run: it starts 2 s after the tab is made.
    void warmedShelvesShowAtOnce()
    {
        QCOMPARE(app().langCode(), "de");
        QTRY_COMPARE(names(ctl()->top()), QStringList({"Nachrichten", "Krimi am Abend"}));
        // French, the profile's other language, with the artwork of its shows.
        QTRY_COMPARE_WITH_TIMEOUT(fake->server.count("/fr/rss/toppodcasts/limit=25/json"), 1,
                                  10000);
        // All the artwork has to be asked for before the count below is taken; a request arriving
        // later would look like one caused by the language change.
        QTRY_COMPARE(fake->server.count("/art/401.png"), 1);
        QTRY_COMPARE(fake->server.count("/art/301.png"), 1);
        QTRY_COMPARE(fake->server.count("/art/302.png"), 1);
        const int art = artRequests();

        app().setLang("fr");
        // At once: no progress bar, nothing asked again.
        QCOMPARE(names(ctl()->learners()), QStringList({"Français Facile", "Petit Journal"}));
        // Compared without waiting: the names must be there as soon as the language is set, before
        // any reply could be handled.
        QCOMPARE(names(ctl()->top()), QStringList({"Les Infos"}));
        QVERIFY(!ctl()->learners()->busy());
        QVERIFY(!ctl()->top()->busy());
        QVERIFY(!reallyVisible(view->find("shelfBusy")));
        QVERIFY(view->shows("Top in French"));
        QVERIFY(view->shows("What people listen to in FR. Usually B2–C2"));
        // The tiles' artwork comes from the cache, decoded at the size they ask for.
        QTRY_VERIFY(view->shows("Les Infos"));
        QQuickItem* shelf = view->find("topShelf");
        // Status 1 is Image.Ready. The search runs again at each try, as the tiles and their
        // images may appear while it waits.
        QTRY_VERIFY([&] {
            for (QQuickItem* item : allItems(shelf))
                if (item->inherits("QQuickImage") && item->property("status").toInt() == 1)
                    return true;
            return false;
        }());
        // Checked only after an image is ready, when a fetch that went past the cache would
        // already have been counted.
        QCOMPARE(artRequests(), art);
        QCOMPARE(fake->server.count("/fr/rss/toppodcasts/limit=25/json"), 1);
    }

    void repeatsMergedByFeed()
    {
        // Four names exactly: a feed listed twice would make a fifth and fail.
        QTRY_COMPARE(names(ctl()->learners()),
                     QStringList({"Deutsch mit Anna", "Slow German", "Langsam gesprochen",
                                  "Easy German Talk"}));
        QVERIFY(view->shows("For German learners"));
        QVERIFY(view->shows("Slower, clearer speech. Usually A1–B1"));
        // Each term asked once, in the same run of searches.
        for (const char* term : {"deutsch lernen", "slow german", "easy german"}) {
            int asked = 0;
            // Counted over the whole run. The test before this one left German and its cleanup
            // came back, so a count of 1 also shows that returning to a language does not search
            // again.
            for (const auto& r : fake->server.requests)
                asked += r.path() == "/search" && r.param("term") == term;
            QCOMPARE(asked, 1);
        }
        // A show without artwork shows its name.
        QCOMPARE(ctl()->learners()->tileAt(2).artwork, QString());
    }

    // A chart that failed is asked again when the tab is next shown.
    void failedChartRecovers()
    {
        // Set before the language changes, because that change is what asks for the chart.
        fake->chartStatus = 503;
        app().setLang("nl");
        QTRY_COMPARE(ctl()->top()->error(), QStringLiteral("Couldn’t load: HTTP 503"));
        QTRY_VERIFY(view->shows("Couldn’t load: HTTP 503"));
        QVERIFY(view->shows("Nothing found.")); // no Dutch learner shows
        fake->chartStatus = 200;
        // Hidden first, since setting an already visible item visible changes nothing and would
        // signal nothing. The chart is working again by then, so the retry can succeed.
        screen()->setVisible(false);
        screen()->setVisible(true);
        QTRY_COMPARE(names(ctl()->top()), QStringList({"Het Nieuws"}));
        QVERIFY(!view->shows("Couldn’t load: HTTP 503"));
        // The failed request and the retry. Dutch is not in the profile's languages, so no warm-up
        // adds to this count.
        QCOMPARE(fake->server.count("/nl/rss/toppodcasts/limit=25/json"), 2);
    }

    void tileOpensShow()
    {
        QTRY_VERIFY(view->shows("Deutsch mit Anna"));
        view->click("Deutsch mit Anna");
        QTRY_COMPARE(top()->objectName(), QStringLiteral("podcastScreen"));
        QCOMPARE(top()->property("langId").toString(), "de");
        // Waits for the feed: the page opens before its episodes are read.
        QTRY_COMPARE(show()->countLine(), "4 episodes · 3 with synced transcripts");
    }

    void episodeList()
    {
        openShow("101");
        // `this->` is needed because the local variable hides the method of the same name, even in
        // its own initialiser.
        PodcastController* show = this->show();
        QVERIFY(view->shows("Anna Schmidt"));
        QVERIFY(view->shows("4 episodes · 3 with synced transcripts"));
        QVERIFY(reallyVisible(view->find("onlyTranscripts")));
        QVERIFY(!view->shows("Your VPS writes the transcript from the audio as you listen."));
        // Read from the model by role name instead of from the delegates, so rows scrolled out of
        // view are included and the order is the model's.
        const auto titles = [&] {
            RowListBase* rows = show->episodes();
            const auto cell = [&](int row, const QByteArray& role) {
                return rows->data(rows->index(row), rows->roleNames().key(role)).toString();
            };
            QStringList out;
            for (int i = 0; i < rows->count(); ++i)
                out << cell(i, "number") + ' ' + cell(i, "title");
            return out;
        };
        // Oldest first; the trailer has no number.
        QCOMPARE(titles(), QStringList({"1 Folge 1: Hallo", "2 Folge 2: Im Café",
                                        "– Trailer: Neue Staffel", "3 Folge 3: Berlin"}));
        QVERIFY(view->shows("12:00 · Transcript · Mon, 01 Jan 2024"));
        view->click("Newest first");
        view->click("Only with transcripts");
        // The filter drops the trailer, the one episode of the four without a transcript. The
        // others keep their numbers when the order is reversed.
        QCOMPARE(titles(),
                 QStringList({"3 Folge 3: Berlin", "2 Folge 2: Im Café", "1 Folge 1: Hallo"}));
        // The line counts the whole feed, so the filter leaves it unchanged.
        QVERIFY(view->shows("4 episodes · 3 with synced transcripts"));
    }

    void noTranscriptsWithSubtitleMaker()
    {
        setProfile([](Profile& p) { p.subServer = "https://vps.example.org"; });
        openShow("104");
        QVERIFY(view->shows("1 episodes · 0 with synced transcripts"));
        // With no transcripts at all there is nothing to filter by, so the switch is not shown.
        QVERIFY(!reallyVisible(view->find("onlyTranscripts")));
        QVERIFY(view->shows("Your VPS writes the transcript from the audio as you listen."));
        // Cleared while the page is open, so the hint has to follow the profile at once. It also
        // restores the profile for the tests that follow.
        setProfile([](Profile& p) { p.subServer.clear(); });
        QVERIFY(!view->shows("Your VPS writes the transcript from the audio as you listen."));
    }

    void brokenFeed()
    {
        // Built by hand, as `openShow` looks the id up in the fake's shows and this one must stay
        // unknown to the server for it to answer 404.
        PodcastTile tile{"Gone", "", {}, fake->feedUrl("999")};
        QMetaObject::invokeMethod(view->root(), "openPodcast",
                                  Q_ARG(QVariant, QVariant::fromValue(tile)));
        QTRY_COMPARE(top()->objectName(), QStringLiteral("podcastScreen"));
        QTRY_VERIFY(view->shows("Couldn’t read this feed: HTTP 404"));
    }

    void scoreKeyIsStable_data()
    {
        // Levels are stored and looked up under this key, so a change in how it is made would
        // leave those already stored unfound.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        // 64-bit FNV-1a of the UTF-8 bytes, worked out by hand.
        QTest::newRow("an episode") << "https://example.org/ep1.mp3"
                                    << "pod_8129079583175724435";
        // Above 9223372036854775807, the largest signed 64-bit value, so the hash has to be
        // printed as unsigned.
        QTest::newRow("one letter") << "a"
                                    << "pod_12638187200555641996";
        // With no bytes to mix in, the result is the starting value of 64-bit FNV-1a.
        QTest::newRow("nothing") << ""
                                 << "pod_14695981039346656037";
    }
    void scoreKeyIsStable()
    {
        QFETCH(QString, url);
        QFETCH(QString, key);
        QCOMPARE(podcastScoreKey(url), key);
    }

    void resumeRules_data()
    {
        QTest::addColumn<qint64>("p");
        QTest::addColumn<qint64>("d");
        QTest::addColumn<qint64>("start");
        // Past 93 % the episode counts as finished and starts over.
        QTest::newRow("heard to 95 %") << 57 * minute << 60 * minute << qint64(0);
        QTest::newRow("10 of 60 min") << 10 * minute << 60 * minute << qint64(595000);
        // 3520 of 3600 s is about 97.8 %, so the share alone would already start this one over.
        QTest::newRow("80 s left") << 60 * minute - 80000 << 60 * minute << qint64(0);
        // 1110 of 1200 s is 92.5 %, below the share limit, and exactly 90 s left still resumes, at
        // 1105 s.
        QTest::newRow("90 s left of 20 min")
            << 20 * minute - 90000 << 20 * minute << 20 * minute - 95000;
        // 1111 of 1200 s is about 92.6 %, still under 93 %, so only the rule on the time left can
        // start it over.
        QTest::newRow("89 s left of 20 min") << 20 * minute - 89000 << 20 * minute << qint64(0);
        // The limit itself still resumes; with 7 minutes left the rule on the time left does not
        // apply either.
        QTest::newRow("exactly 93 %") << 93 * minute << 100 * minute << 93 * minute - 5000;
        // Without a duration neither end rule can be worked out, so only the 5 s are taken off:
        // 30000 becomes 25000.
        QTest::newRow("duration unknown") << 30000LL << 0LL << qint64(25000);
        // Going back 5 s from here would give -2000; the start is never before 0.
        QTest::newRow("3 s in") << 3000LL << 60 * minute << qint64(0);
    }
    void resumeRules()
    {
        QFETCH(qint64, p);
        QFETCH(qint64, d);
        QFETCH(qint64, start);
        QCOMPARE(podcastStart(heard("u", p, d)), start);
        // An episode with no history starts at the beginning.
        QCOMPARE(podcastStart(std::nullopt), qint64(0));
    }

    // Tapped: the transcript is read and levelled, and the player resumes 5 s early.
    void episodeOpensWithTranscript()
    {
        // Indexes follow the feed and count from 0: 0 is Folge 1, 1 is Folge 2, 2 the trailer and
        // 3 Folge 3.
        const QString url = fake->audioUrl("101", 3);
        app().recordWatch("de", heard(url, 10 * minute, 60 * minute));
        openShow("101");
        view->click("Folge 3: Berlin");
        QTRY_COMPARE_WITH_TIMEOUT(top()->objectName(), QStringLiteral("playerScreen"), 10000);
        const PlayerArgs& args = playerArgs();
        QVERIFY(args.audio);
        QCOMPARE(args.url, url);
        QCOMPARE(args.title, "Deutsch mit Anna");
        QCOMPARE(args.label, "Folge 3: Berlin");
        QCOMPARE(args.image.value_or(QString()), fake->artworkUrl("101"));
        QCOMPARE(args.transcriptUrl.value_or(QString()), fake->transcriptUrl("101", 3));
        QCOMPARE(args.scoreKey.value_or(QString()), podcastScoreKey(url));
        // -1 stands for a start that was not set, so a missing value cannot pass for a start at 0.
        QCOMPARE(args.startAt.value_or(-1), 595000);
        // Checked before the cues are read, as they are optional and the next lines dereference
        // them.
        QVERIFY(args.cues);
        QCOMPARE(args.cues->size(), 14);
        QCOMPARE(args.cues->first().text, FakeLibrary::paragraph(0));
        QVERIFY(player);
        QCOMPARE(player->opened, url);
        const auto score = app().scoreOf(podcastScoreKey(url), "de");
        QVERIFY(score);
        // Back on the show, the row has its level.
        back();
        QCOMPARE(top()->objectName(), QStringLiteral("podcastScreen"));
        QTRY_VERIFY(view->shows(score->level));
    }

    // Too few lines to level: the transcript plays, without a level.
    void shortTranscriptHasNoLevel()
    {
        openShow("101");
        view->click("Folge 2: Im Café");
        QTRY_COMPARE_WITH_TIMEOUT(top()->objectName(), QStringLiteral("playerScreen"), 10000);
        QVERIFY(playerArgs().cues);
        QCOMPARE(playerArgs().cues->size(), 5);
        // No history here, so the start is set to 0, not left out: a missing one would read as -1.
        QCOMPARE(playerArgs().startAt.value_or(-1), 0);
        QVERIFY(!app().scoreOf(podcastScoreKey(fake->audioUrl("101", 1)), "de"));
    }

    // More taps while the transcript loads open nothing more; the tapped row says so.
    void oneEpisodeAtATime()
    {
        // Long enough for the three clicks and the checks on the row to happen while the
        // transcript is still on its way.
        fake->transcriptDelayMs = 1500;
        openShow("101");
        PodcastController* show = this->show();
        const QString transcript = "/transcripts/101/0.srt";
        // Earlier tests may have fetched this transcript, so only the difference is compared.
        const int before = fake->server.count(transcript);
        QQuickItem* first = row("Folge 1: Hallo");
        QVERIFY(first);
        view->click("Folge 1: Hallo");
        view->click("Folge 1: Hallo");
        view->click("Folge 3: Berlin");
        // Still the first episode: neither the second tap on it nor the tap on another row
        // replaced it.
        QCOMPARE(show->opener()->openingUrl(), fake->audioUrl("101", 0));
        QList<QQuickItem*> loading;
        for (QQuickItem* item : view->withText("Loading…"))
            if (reallyVisible(item)) loading << item;
        QCOMPARE(loading.size(), 1);
        // On the tapped row.
        QVERIFY(first->parentItem()->parentItem()->isAncestorOf(loading.first()));
        QTRY_COMPARE_WITH_TIMEOUT(top()->objectName(), QStringLiteral("playerScreen"), 10000);
        QCOMPARE(playerArgs().url, fake->audioUrl("101", 0));
        QCOMPARE(fake->server.count(transcript) - before, 1);
        // The tab, the show and one player; a second player would make it 4.
        QCOMPARE(depth(), 3);
    }

    // A Continue listening card resumes its episode with what the history kept.
    void continueCardResumes()
    {
        const QString url = fake->audioUrl("101", 3);
        WatchEntry e = heard(url, 10 * minute, 60 * minute);
        e.i = fake->artworkUrl("101");
        e.tr = fake->transcriptUrl("101", 3);
        app().recordWatch("de", e);
        QTRY_VERIFY(view->shows("Continue listening"));
        QVERIFY(view->shows("Deutsch mit Anna"));
        // The label is made from the history: 60 minutes less the 10 heard leaves 50.
        view->click("Folge 3: Berlin · 50 min left");
        QTRY_COMPARE_WITH_TIMEOUT(top()->objectName(), QStringLiteral("playerScreen"), 10000);
        const PlayerArgs& args = playerArgs();
        QCOMPARE(args.url, url);
        QCOMPARE(args.title, "Deutsch mit Anna");
        QCOMPARE(args.label, "Folge 3: Berlin");
        QCOMPARE(args.startAt.value_or(-1), 595000);
        QVERIFY(args.cues);
        // The same 14 lines as when opened from the show, though no podcast screen was opened and
        // no feed list was tapped.
        QCOMPARE(args.cues->size(), 14);
    }

    // A TorBox file kept under its key resumes by the key (the session asks for a new link) and
    // is not levelled under a podcast's key.
    void continueCardOfATorBoxFile()
    {
        // A key instead of an address; it has to reach the player unchanged, as the check on `url`
        // below shows.
        WatchEntry e = heard("tb_u5_51", 10 * minute, 60 * minute);
        e.t = QStringLiteral("Der Hörbuchtitel");
        e.s = QStringLiteral("kapitel1.mp3");
        app().recordWatch("de", e);
        QTRY_VERIFY(view->shows("Der Hörbuchtitel"));
        view->click("kapitel1.mp3 · 50 min left");
        QTRY_COMPARE_WITH_TIMEOUT(top()->objectName(), QStringLiteral("playerScreen"), 10000);
        const PlayerArgs& args = playerArgs();
        QCOMPARE(args.url, "tb_u5_51");
        QVERIFY(!args.scoreKey);
        QCOMPARE(args.startAt.value_or(-1), 595000);
    }
};

// Makes one object and runs all the slots on it, which is why what `initTestCase` sets up lasts
// through every test.
QTEST_MAIN(TestListenScreen)
#include "test_listen_screen.moc"
