// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen: how hard a title is for this learner, the words to learn first and how
// many it takes to follow it, seasons and episodes; and the tiles and cards that open it or
// play.

#include "services/store.h"
#include "support/fake_server.h"
#include "support/set_profile.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/common/title_list.h"
#include "ui/player/player_screen_controller.h"
#include "ui/title/follow_count.h"
#include "ui/title/title_controller.h"

#include <QQuickItem>
#include <QtTest>

namespace {

// The first page is empty; title pages are pushed over it. openTitle() is there so that C++ can
// reach Nav, which knows this stack only once the component is complete.
const QByteArray stack = "PageStack { id: stack; focus: true; initialItem: Item {}\n"
                         "function openTitle(m) { Nav.openTitle(m) }\n"
                         "Component.onCompleted: Nav.stack = stack }";

Meta film(const QString& id)
{
    Meta m;
    m.id = id;
    m.type = QStringLiteral("movie");
    m.name = QStringLiteral("Der Film");
    return m;
}

// Gives each season three episodes whose ids are built from the title's, so tt771 with season 3
// has tt771:3:1 to tt771:3:3. Tests that play or score an episode build the same id by hand.
Meta seriesWith(const QString& id, const QList<int>& seasons)
{
    Meta m;
    m.id = id;
    m.type = QStringLiteral("series");
    m.name = QStringLiteral("Die Serie");
    for (const int season : seasons)
        for (int n = 1; n <= 3; ++n) {
            Episode e;
            e.id = QStringLiteral("%1:%2:%3").arg(id).arg(season).arg(n);
            e.season = season;
            e.number = n;
            e.name = QStringLiteral("Folge %1").arg(n);
            m.videos << e;
        }
    return m;
}

// A score whose words are (word, count, rank); ranks of 1 are known at every level.
Score scoreOf(std::initializer_list<std::tuple<const char*, int, int>> words,
              const QString& source = QStringLiteral("subtitles"))
{
    Score s;
    s.level = QStringLiteral("B1");
    s.source = source;
    // Chosen values for the fields a test does not vary. The average of 6.25 is what speeds()
    // expects to see as 6.3.
    s.avgLine = 6.25;
    s.uniques = 412;
    s.bands = {0.6, 0.2, 0.0, 0.2};
    // Most callers let the counts add up to 100, so that a count reads as a percentage. A high
    // rank such as 59000 makes a word unknown to this learner, unless the word has been marked
    // known.
    for (const auto& [word, count, rank] : words) {
        s.words.append({QString::fromUtf8(word), count});
        s.ranks.insert(QString::fromUtf8(word), rank);
    }
    return s;
}

QQuickItem* top(View& view)
{
    return view.root()->property("currentItem").value<QQuickItem*>();
}

// Goes through Nav as the app does, waits for the page to settle and stops the run if the wrong
// page is on top, so tests need no check of their own. The controller belongs to the opened page
// and should not be kept beyond it.
TitleController* openTitle(View& view, const Meta& meta)
{
    QMetaObject::invokeMethod(view.root(), "openTitle", Q_ARG(QVariant, QVariant::fromValue(meta)));
    // Clicks land where the page is once it has slid in.
    if (!QTest::qWaitFor([&] { return !view.root()->property("busy").toBool(); }, 10000))
        qFatal("the page never settled");
    QQuickItem* page = top(view);
    if (!page || page->objectName() != QLatin1String("titleScreen")) qFatal("no title screen");
    return controllerOf<TitleController>(page);
}

// Null until the player page is on top, so it can be polled with QTRY_VERIFY.
PlayerScreenController* player(View& view)
{
    QQuickItem* page = top(view);
    if (!page || page->objectName() != QLatin1String("playerScreen")) return nullptr;
    return page->property("controller").value<PlayerScreenController*>();
}

// Hidden items are passed over, so null means not on show rather than not created.
// estimateReplacedLive relies on that to check that the words section is missing.
QQuickItem* firstNamed(QQuickItem* under, const QString& name)
{
    for (QQuickItem* item : allItems(under))
        if (item->objectName() == name && reallyVisible(item)) return item;
    return nullptr;
}

} // namespace

// The app is set up once and nothing is put back between tests, as there is no init(). Scores,
// known words, the language and the history therefore carry over: each title gets a fresh id,
// tests that mark words known use words no other test has, and a test that changes the language or
// adds history undoes it at its end.
class TestTitleScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Every title gets the same single stream without a language mark, so Play leads straight to
    // the player and the tests look only at what was asked to play.
    FakeServer addon;
    int unique = 0;
    // Each call gives a new id: tt771, tt772 and so on. A test that needs the id twice has to keep
    // it or the Meta made from it.
    QString id() { return QStringLiteral("tt77%1").arg(++unique); }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        addon.route("/manifest.json", FakeServer::json(FakeServer::addonManifest()));
        addon.route("/stream/*",
                    FakeServer::json({{"streams", {{{"url", "http://127.0.0.1:9/a.mkv"}}}}}));
        setProfile([&](Profile& p) { p.manifest = addon.url("/manifest.json"); });
    }

    // Pairs of rows on both sides of each border: 74 and 75 for the first, 89 and 90 for the
    // second. The share itself belongs to the better band at 75 and at 90.
    void knownShareColoursAndVerdicts_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("74") << 74 << QRgb(0xFFFF9EC4) << ". Hard going for now.";
        QTest::newRow("75") << 75 << QRgb(0xFFF5B544) << ". A good stretch.";
        QTest::newRow("89") << 89 << QRgb(0xFFF5B544) << ". A good stretch.";
        QTest::newRow("90") << 90 << QRgb(0xFF86E0A9) << ". Comfortable for you.";
    }
    void knownShareColoursAndVerdicts()
    {
        QFETCH(int, k);
        QFETCH(QRgb, colour);
        QFETCH(QString, verdict);
        // Through the screen: k of every 100 words are known.
        const Meta m = film(id());
        // Stored before the page opens, so the screen starts with the full panel and no wait is
        // needed. With k = 74, "und" makes up 74 of 100 spoken words and is known, "zzzq" the
        // other 26 and is not.
        blockOn(app().storeScore("de", m.id, scoreOf({{"und", k, 1}, {"zzzq", 100 - k, 59000}})));
        View view(stack);
        TitleController* ctl = openTitle(view, m);
        QCOMPARE(ctl->panel(), QStringLiteral("full"));
        QCOMPARE(ctl->known(), k);
        QCOMPARE(ctl->knownColor(), QColor::fromRgba(colour));
        QCOMPARE(ctl->verdict(), verdict);
        QVERIFY(view.shows(QString::number(k) + "%"));
    }

    // 170 and 170.4 both read 170 wpm, yet only the second is called fast: the label is chosen
    // from the exact speed, and rounding is for display alone.
    void speeds_data()
    {
        QTest::addColumn<double>("wpm");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("129.6") << 129.6 << "130 wpm" << "Speech speed · slow";
        QTest::newRow("170") << 170.0 << "170 wpm" << "Speech speed";
        QTest::newRow("170.4") << 170.4 << "170 wpm" << "Speech speed · fast";
    }
    void speeds()
    {
        QFETCH(double, wpm);
        QFETCH(QString, value);
        QFETCH(QString, label);
        const Meta m = film(id());
        Score s = scoreOf({{"und", 9, 1}, {"zzzq", 1, 59000}});
        s.wpm = wpm;
        blockOn(app().storeScore("de", m.id, s));
        View view(stack);
        TitleController* ctl = openTitle(view, m);
        // The stats are read by position, so their order matters: speed is at 0, words per line at
        // 1 and the number of new words at 3.
        const QVariantMap speed = ctl->stats().value(0).toMap();
        QCOMPARE(speed.value("value").toString(), value);
        QCOMPARE(speed.value("label").toString(), label);
        QVERIFY(view.shows(value));
        QVERIFY(view.shows(label));
        QCOMPARE(ctl->stats().value(1).toMap().value("value").toString(), QStringLiteral("6.3 words"));
        // Only "zzzq" is unknown, and it counts as one new word however often it is spoken.
        QCOMPARE(ctl->stats().value(3).toMap().value("value").toString(), QStringLiteral("1 new"));
    }

    // The target is 95 % of all spoken words, and unknown words are taken by how often they occur.
    // In the second row 90 known grows by 2 for each word, to 92, 94 and 96, so it takes three.
    // Counting "x" with its 4 would have needed only two.
    void followCounts_data()
    {
        QTest::addColumn<Score>("score");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("brief");
        QTest::newRow("already there")
            << scoreOf({{"und", 96, 1}, {"zzzq", 4, 59000}}) << "You know 95 % of it already"
            << "95 % known";
        // The one-letter word is left out although it is the most frequent unknown one.
        QTest::newRow("after three words")
            << scoreOf({{"und", 90, 1}, {"x", 4, 59000}, {"zzqa", 2, 59000}, {"zzqb", 2, 59000},
                        {"zzqc", 2, 59000}})
            << "Learn 3 words to know 95 % of it" << "3 words to 95 %";
        QTest::newRow("after one word") << scoreOf({{"und", 90, 1}, {"zzqa", 10, 59000}})
                                        << "Learn 1 word to know 95 % of it" << "1 word to 95 %";
        // The words run out before the target: 50 known plus 10 and 10 makes 70, because the 30 of
        // the one-letter word cannot be learned. The line then names the number of words there
        // were to learn.
        QTest::newRow("out of reach")
            << scoreOf({{"und", 50, 1}, {"x", 30, 59000}, {"zzqa", 10, 59000}, {"zzqb", 10, 59000}})
            << "More than 2 words" << "over 2 words to 95 %";
    }
    // Calls the count directly, with no screen. The result depends on the shared progress, so the
    // words of these rows must not be marked known by another test.
    void followCounts()
    {
        QFETCH(Score, score);
        QFETCH(QString, line);
        QFETCH(QString, brief);
        const FollowCount count = followCount(score, app().progress());
        QCOMPARE(count.line(), line);
        QCOMPARE(count.brief(), brief);
    }

    // The screen must follow the learner's progress without being opened again. At first 90 known
    // needs "zzqg" for 94 and one more word for 96, so two. Knowing "zzqg" leaves one, and "zzqd"
    // then passes 95.
    void followLineIsLive()
    {
        const Meta m = film(id());
        blockOn(app().storeScore("de", m.id,
                                 scoreOf({{"und", 90, 1}, {"zzqg", 4, 59000}, {"zzqd", 2, 59000},
                                          {"zzqe", 2, 59000}, {"zzqf", 2, 59000}})));
        View view(stack);
        TitleController* ctl = openTitle(view, m);
        QVERIFY(view.shows("Learn 2 words to know 95 % of it"));
        QVERIFY(view.shows("zzqd"));
        // As "I know this" in the word sheet does.
        app().markKnown("zzqg");
        QCOMPARE(ctl->followLine(), QStringLiteral("Learn 1 word to know 95 % of it"));
        QVERIFY(view.shows("Learn 1 word to know 95 % of it"));
        app().markKnown("zzqd");
        QVERIFY(view.shows("You know 95 % of it already"));
    }

    // A single season gets no chips, since there is nothing to choose between.
    void seasons_data()
    {
        QTest::addColumn<QList<int>>("seasons");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("one season") << QList<int>{1} << QStringList{};
        QTest::newRow("seasons 1 and 3") << QList<int>{1, 3} << QStringList{"Season 1", "Season 3"};
    }
    void seasons()
    {
        QFETCH(QList<int>, seasons);
        QFETCH(QStringList, chips);
        // The window is tall so that the seasons and episodes lower on the page are inside it and
        // can be seen and clicked.
        View view(stack, {1000, 3000});
        TitleController* ctl = openTitle(view, seriesWith(id(), seasons));
        QStringList shown;
        for (QQuickItem* item : allItems(view.root()))
            if (item->objectName() == "seasonChip" && reallyVisible(item))
                shown << item->property("text").toString();
        QCOMPARE(shown, chips);
        // The list holds the chosen season only: with seasons 1 and 3 the series has six episodes,
        // yet three rows.
        QCOMPARE(ctl->episodes()->rowCount(), 3);
        QVERIFY(view.shows("1. Folge 1"));
        if (chips.size() > 1) {
            view.click("Season 3");
            QCOMPARE(ctl->season(), 3);
            QCOMPARE(ctl->episodes()->index(0).data(EpisodeList::IdRole).toString(),
                     ctl->meta().id + ":3:1");
        }
    }

    // Takes one open page through its three states: no score yet, an estimate from English
    // subtitles, then a score from German ones. Each storeScore() under the same id replaces the
    // former, and the page follows by itself.
    void estimateReplacedLive()
    {
        const Meta m = film(id());
        View view(stack);
        TitleController* ctl = openTitle(view, m);
        QCOMPARE(ctl->panel(), QStringLiteral("working"));
        QVERIFY(view.shows("Working out how hard this is from its German subtitles…"));
        // The source "english" is what makes it an estimate. The screen then shows a level but no
        // words to learn, since English words say nothing about the German ones.
        Score estimate = scoreOf({{"and", 9, 1}, {"zzqh", 1, 59000}}, "english");
        estimate.wpm = 150;
        blockOn(app().storeScore("de", m.id, estimate));
        QCOMPARE(ctl->panel(), QStringLiteral("estimate"));
        QVERIFY(view.shows("≈ B1"));
        QVERIFY(view.shows("Estimated from the English subtitles: there are none in German to "
                           "count your words against. "));
        QVERIFY(view.shows("Speech: 150 words a minute in English"));
        QVERIFY(!firstNamed(view.root(), "wordsSection"));
        blockOn(app().storeScore("de", m.id, scoreOf({{"und", 80, 1}, {"zzqi", 20, 59000}})));
        QCOMPARE(ctl->panel(), QStringLiteral("full"));
        QVERIFY(view.shows("80%"));
        QVERIFY(firstNamed(view.root(), "wordsSection"));
        QVERIFY(view.shows("zzqi"));
    }

    // For such a language the screen shows a note, and opening it must not start any scoring.
    void languageWithoutLevels()
    {
        app().setLang("ja");
        View view(stack);
        const Meta m = film(id());
        TitleController* ctl = openTitle(view, m);
        QCOMPARE(ctl->panel(), QStringLiteral("note"));
        QVERIFY(!app().isScoring(m.scoreId()));
        // Later tests store their scores under "de" and expect German on screen, so the language
        // is put back here.
        app().setLang("de");
    }

    // For a film the video id is the title's own id, and the heading is the bare name.
    void filmPlays()
    {
        View view(stack);
        const Meta m = film(id());
        openTitle(view, m);
        QTRY_VERIFY(firstNamed(view.root(), "playButton"));
        QTest::mouseClick(&view.window(), Qt::LeftButton, {},
                          centreOf(firstNamed(view.root(), "playButton")));
        QTRY_VERIFY(player(view));
        QCOMPARE(player(view)->args().videoId.value_or(""), m.id);
        QCOMPARE(player(view)->heading(), QStringLiteral("Der Film"));
    }

    // A click on the card plays at once. The label holds only season and episode; the heading puts
    // the name of the series before it.
    void episodeCardsPlay()
    {
        View view(stack, {1000, 3000});
        const Meta m = seriesWith(id(), {1});
        openTitle(view, m);
        QTRY_VERIFY(view.shows("2. Folge 2"));
        view.click("2. Folge 2");
        QTRY_VERIFY(player(view));
        QCOMPARE(player(view)->args().videoId.value_or(""), m.id + ":1:2");
        QCOMPARE(player(view)->args().label, QStringLiteral("S1 E2"));
        QCOMPARE(player(view)->heading(), QStringLiteral("Die Serie · S1 E2"));
    }

    void episodeCardShowsItsLevel()
    {
        View view(stack, {1000, 3000});
        const Meta m = seriesWith(id(), {1});
        // The score belongs to the episode, so it is stored under the episode's id and not the
        // series'. It shows up in row 2, the third episode.
        blockOn(app().storeScore("de", m.id + ":1:3",
                                 scoreOf({{"und", 90, 1}, {"zzqj", 6, 59000}, {"zzqk", 4, 59000}})));
        TitleController* ctl = openTitle(view, m);
        QCOMPARE(ctl->episodes()->index(2).data(EpisodeList::KnownRole).toString(),
                 QStringLiteral("90% of words known · 1 word to 95 %"));
        QVERIFY(view.shows("90% of words known · 1 word to 95 %"));
        // Before this, 90 known plus 6 for "zzqj" would reach 96, hence one word to go. Marking it
        // known lifts the share to 96 and the card changes in place.
        app().markKnown("zzqj");
        QVERIFY(view.shows("96% of words known · 95 % known"));
    }

    // The tile is given its list from C++ and finds its title there by index 0; the name set in
    // the QML is only what it shows. A click and the Return key must both open the page.
    void tileOpensTheTitleScreen()
    {
        View view("PageStack { id: stack; focus: true; initialItem: Item { TitleTile {\n"
                  "objectName: 'tile'; index: 0; name: 'Der Film'; poster: ''; level: '';\n"
                  "status: '' } } function back() { Nav.back() }\n"
                  "Component.onCompleted: Nav.stack = stack }");
        TitleList titles;
        const Meta m = film(id());
        titles.setTitles({m});
        QQuickItem* tile = view.find("tile");
        tile->setProperty("titles", QVariant::fromValue(&titles));
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(tile));
        QTRY_VERIFY(top(view) && top(view)->objectName() == "titleScreen");
        QCOMPARE(controllerOf<TitleController>(top(view))->meta().id, m.id);
        // And from the keyboard.
        QMetaObject::invokeMethod(view.root(), "back");
        // Going back has to be finished first, or the depth of 2 checked at the end could still be
        // that of the first opening.
        QTRY_COMPARE(view.root()->property("depth").toInt(), 1);
        tile->forceActiveFocus();
        QVERIFY(firstNamed(tile, "focusRing"));
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QTRY_COMPARE(view.root()->property("depth").toInt(), 2);
    }

    // The card leads to the player without the title screen. Of "S1 E3 · Der Anfang" only the part
    // before the dot becomes the label, and playback starts 5 s before the stored position: 600000
    // gives 595000.
    void continueCardResumes()
    {
        WatchEntry e;
        e.k = "tt7999";
        e.t = "Die Serie";
        e.s = "S1 E3 · Der Anfang";
        e.ty = "series";
        e.v = "tt7999:1:3";
        e.p = 600000;
        e.d = 1500000;
        app().recordWatch("de", e);
        View view("PageStack { id: stack; focus: true; initialItem: ContinueShelf { width: 1000 }\n"
                  "Component.onCompleted: Nav.stack = stack }");
        QTRY_VERIFY(view.shows("Die Serie"));
        view.click("Die Serie");
        QTRY_VERIFY(player(view));
        QCOMPARE(player(view)->args().videoId.value_or(""), QStringLiteral("tt7999:1:3"));
        QCOMPARE(player(view)->args().label, QStringLiteral("S1 E3"));
        QCOMPARE(player(view)->args().startAt.value_or(-1), 595000);
        // The history is not cleared between tests here, so the entry is taken out again. Its id
        // cannot clash with those from id(), which begin with tt77.
        app().removeWatch("tt7999");
    }
};

QTEST_MAIN(TestTitleScreen)
#include "test_title_screen.moc"
