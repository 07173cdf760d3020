// SPDX-License-Identifier: GPL-3.0-or-later
// The Watch tab against fake catalogue, subtitle and TMDB services: the curated rows and the
// level filter, the level panel, levelling, the TMDB shelves and the full shelf.

#include "data/curated.h"
#include "services/store.h"
#include "support/fake_catalogue.h"
#include "support/set_profile.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/watch/continue_model.h"
#include "ui/watch/home_controller.h"
#include "ui/watch/shelf_screen_controller.h"

#include <QtTest>

namespace {

// The tests match this text exactly, both to find it on the page and, in the unreachable case, to
// prove it is absent. If the page's wording changes and this string does not, the absence check
// passes without testing anything.
const QString nothingScored =
    QStringLiteral("Nothing scored at this level yet. More titles get scored as you browse.");

// Keeps order and duplicates, so comparing the result with titlesOf() checks the order of a row as
// well as its contents.
QStringList names(const QList<Meta>& metas)
{
    QStringList out;
    for (const Meta& m : metas)
        out << m.name;
    return out;
}

QStringList titlesOf(const QList<Pick>& picks)
{
    QStringList out;
    for (const Pick& p : picks)
        out << p.title;
    return out;
}

// Fills in just the level and its source. The filter test needs no more than that to move a title
// into a level.
Score scored(const QString& level)
{
    Score s;
    s.level = level;
    s.source = QStringLiteral("subtitles");
    return s;
}

// The Watch tab on the app's page stack, so "See all" and the search can open their pages.
const QByteArray tab = "PageStack { id: stack; focus: true\n"
                       "initialItem: HomeScreen { objectName: 'home' }\n"
                       "Component.onCompleted: Nav.stack = stack }";
// The page stack alone, for a page opened through the navigator.
const QByteArray pages = "PageStack { id: stack; initialItem: Item {}\n"
                         "Component.onCompleted: Nav.stack = stack\n"
                         "function openShelf(shelf) { Nav.openShelf(shelf) } }";

// Counts what a model tells its views: resets, rows in or out, moves and changed rows.
class ModelTouches {
public:
    // The signals are given in SIGNAL() string form so that signals with different parameters can
    // share one list and one loop. Counting starts at construction, so build this after the model
    // has settled.
    explicit ModelTouches(QAbstractItemModel* model)
    {
        for (const char* signal :
             {SIGNAL(modelReset()), SIGNAL(rowsInserted(QModelIndex, int, int)),
              SIGNAL(rowsRemoved(QModelIndex, int, int)), SIGNAL(layoutChanged()),
              SIGNAL(dataChanged(QModelIndex, QModelIndex, QList<int>))})
            _spies.push_back(std::make_unique<QSignalSpy>(model, signal));
    }
    // Adds up signal emissions, not rows: one insertion of three rows counts as 1. Zero means that
    // none of the watched signals fired.
    qsizetype count() const
    {
        qsizetype n = 0;
        for (const auto& spy : _spies)
            n += spy->count();
        return n;
    }

private:
    // QSignalSpy is a QObject and cannot be copied or moved, so the vector holds pointers to the
    // spies.
    std::vector<std::unique_ptr<QSignalSpy>> _spies;
};

} // namespace

// All the tests share one app and one set of fake services, and Qt Test runs them in the order
// they are declared. Scores, known titles and the current language therefore carry over from one
// test to the next. This is why some tests pick a language that no other test uses, and why those
// that leave German switch back to it at the end.
class TestHomeScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Declared after home, so it is destroyed before it.
    std::unique_ptr<FakeCatalogue> fake;

private Q_SLOTS:
    // Runs once, before the first test. The order matters: the test home and the fake services
    // exist before the app initialises, and blockOn() waits for that to finish before the timers
    // are scaled to a hundredth.
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        fake = std::make_unique<FakeCatalogue>();
        blockOn(app().init());
        StateTestSeam::scaleTimers(app(), 0.01);
    }

    // Runs before each test and also before each data row, so a key or server set by one row does
    // not reach the next, even when a check failed halfway. The language is not reset here, so
    // tests that depend on it set it themselves.
    void init()
    {
        setProfile([](Profile& p) {
            p.tmdb.clear();
            p.manifest.clear();
            p.subServer.clear();
        });
    }

    void headingsMadeNarrowRecover()
    {
        // Rows are made before the page has its width; their headings must follow it.
        View view("Item { SectionTitle { width: parent.width; title: 'Popular series'; "
                  "subtitle: 'Shows' } }",
                  {600, 200});
        const auto heading = view.withText("Popular series");
        // A failed QCOMPARE returns from the test, so the index below is not reached with an empty
        // list.
        QCOMPARE(heading.size(), 1);
        // Retried because the width arrives after the heading is made. In a view 600 wide the
        // heading ends at 560, 40 less than its parent.
        QTRY_COMPARE(heading[0]->width(), 560.0);
        QVERIFY(heading[0]->height() > 0);
    }

    void levelBar_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("known");
        QTest::addColumn<double>("share");
        QTest::newRow("A2, 1500 words: half") << "A2" << 1500 << 0 << 0.5;
        QTest::newRow("A2, 900 words: the sliver") << "A2" << 900 << 0 << 0.03;
        // Checks that words marked known are added to the base: 2500 + 500 = 3000 gives half of
        // B1.
        QTest::newRow("B1, words marked known count") << "B1" << 2500 << 500 << 0.5;
        QTest::newRow("C1 past its top: full") << "C1" << 20000 << 0 << 1.0;
        QTest::newRow("C2: full") << "C2" << 16000 << 0 << 1.0;
        // An unknown level must give a full bar, not an error or an empty one.
        QTest::newRow("no such level: full") << "?" << 100 << 0 << 1.0;
    }
    void levelBar()
    {
        QFETCH(QString, level);
        QFETCH(int, base);
        QFETCH(int, known);
        QFETCH(double, share);
        Progress progress;
        progress.level = level;
        progress.base = base;
        // Each word is different (w0, w1 and so on), so the collection holds exactly as many
        // entries as the row asks for.
        for (int i = 0; i < known; ++i)
            progress.known.insert(QStringLiteral("w%1").arg(i));
        // QCOMPARE compares doubles with a small relative tolerance, so rounding in the division
        // does not fail the row.
        QCOMPARE(toNext(progress), share);
    }

    void levelHints_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("checks");
        QTest::addColumn<QString>("hint");
        QTest::newRow("no check-in yet")
            << "de" << 0
            << "Set a starting level on the Words tab. After each episode, say how much you "
               "followed and it adjusts.";
        QTest::newRow("one check-in") << "de" << 1
                                      << "Adjusted from 1 episode check-in. You can still set it "
                                         "on the Words tab.";
        QTest::newRow("two check-ins") << "de" << 2
                                       << "Adjusted from 2 episode check-ins. You can still set "
                                          "it on the Words tab.";
        // Three check-ins would otherwise give the "Adjusted from" text, so this row shows that
        // the language's note takes precedence.
        QTest::newRow("a language's note wins")
            << "lev" << 3 << "Most Arabic dubs and subtitles are MSA, not dialect";
    }
    void levelHints()
    {
        QFETCH(QString, lang);
        QFETCH(int, checks);
        QFETCH(QString, hint);
        Progress progress;
        progress.checks = checks;
        QCOMPARE(levelHint(langById(lang), progress), hint);
    }

    void levellingLines_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("done");
        QTest::addColumn<QString>("line");
        QTest::newRow("here") << 5 << false << false << 0 << "Levelling 5 titles.";
        QTest::newRow("here, some done")
            << 5 << false << false << 2 << "Levelling 5 titles · 2 done so far.";
        QTest::newRow("on the server")
            << 4 << false << true << 0
            << "Levelling 4 titles on your server. It carries on even if you close the app.";
        QTest::newRow("on the server, one done") << 4 << false << true << 1
                                                 << "Levelling 4 titles on your server · 1 done "
                                                    "so far. It carries on even if you close the "
                                                    "app.";
        // Paused is tested with a server and 7 titles done, and the expected line mentions
        // neither: the busy message replaces both of the other wordings.
        QTest::newRow("paused") << 3 << true << true << 7
                                << "Subtitle site is busy. Levelling carries on in a few minutes "
                                   "(3 titles to go).";
    }
    void levellingLines()
    {
        QFETCH(int, left);
        QFETCH(bool, paused);
        QFETCH(bool, server);
        QFETCH(int, done);
        QFETCH(QString, line);
        QCOMPARE(levellingLine(left, paused, server, done), line);
    }

    void shelvesInOrder()
    {
        // The order is part of the contract. The page lists its shelves in this order, and later
        // tests pick shelves by index, such as 0 for Popular series and 2 for Popular films.
        const QStringList keys{"tv_pop",     "tv_kids",    "mv_pop",  "tv_comedy", "tv_drama",
                               "tv_crime",   "tv_reality", "tv_docs", "mv_family", "mv_comedy",
                               "mv_romance", "tv_top",     "mv_top",  "tv_new"};
        QStringList got;
        for (const Shelf& s : homeShelves())
            got << s.key;
        QCOMPARE(got, keys);
        // The genre filter is optional. With value_or() a missing one compares as an empty string
        // and fails the check normally.
        QCOMPARE(homeShelves()[1].withGenres.value_or(""), "16|10762");
        QCOMPARE(homeShelves()[13].sortBy, "first_air_date.desc");
    }

    void rowsFollowTheLevelFilter()
    {
        // Japanese cannot be levelled yet, so no levelling races the scores set here.
        app().setLang("ja");
        View view(tab);
        auto* ctl = controllerOf<HomeController>(view.find("home"));
        QVERIFY(view.shows("Made in Japanese"));
        QVERIFY(view.shows("Japanese originals, levelled from their Japanese subtitles"));
        QVERIFY(view.shows("Cartoons and films often dubbed into Japanese. Open one to check for "
                           "Japanese audio."));
        // The curated titles arrive asynchronously, so the row contents can be compared only after
        // this turns true.
        QTRY_VERIFY(ctl->rowsLoaded());
        QCOMPARE(names(ctl->made()->shown()), titlesOf(curatedPicks("ja")));
        QCOMPARE(names(ctl->dub()->shown()), titlesOf(familyPicks()));
        const Meta first = ctl->made()->titles().first();
        QTRY_VERIFY(view.shows(first.name));

        // Under B1 only titles levelled B1 stay; none is yet.
        view.click("B1");
        QCOMPARE(ctl->level(), "B1");
        QCOMPARE(ctl->made()->count(), 0);
        QCOMPARE(ctl->dub()->count(), 0);
        // One message for each of the two curated rows, since the filter has emptied both.
        QTRY_COMPARE(view.withText(nothingScored).size(), 2);
        QVERIFY(view.shows(nothingScored));
        // Taken from titles(), which ignores the filter; shown() is empty at this point.
        const Meta third = ctl->made()->titles()[2];
        blockOn(app().storeScore("ja", third.scoreId(), scored("B1")));
        // Checked without a retry: by the time storeScore() has finished, the row must already
        // have let the newly levelled title in.
        QCOMPARE(names(ctl->made()->shown()), QStringList{third.name});
        QTRY_VERIFY(view.shows(third.name));

        view.click("All");
        // All brings back the titles without a score too, so the count is the full list again, not
        // just the one that was scored.
        QCOMPARE(ctl->made()->count(), curatedPicks("ja").size());
        QTRY_VERIFY(view.shows(first.name));
        app().setLang("de");
    }

    void unreachableCatalogueSaysSoAndRetries()
    {
        // French is asked for nowhere else, so none of its picks are known yet.
        fake->catalogueDown = true;
        // Set after the catalogue goes down, so that the French titles are requested while it
        // cannot answer.
        app().setLang("fr");
        View view(tab);
        auto* ctl = controllerOf<HomeController>(view.find("home"));
        // rowsLoaded() also turns true when the requests fail. It says the attempt is over, and
        // madeUnreachable() says how it ended.
        QTRY_VERIFY(ctl->rowsLoaded());
        QVERIFY(ctl->madeUnreachable());
        const QString down = QStringLiteral("Couldn’t reach the catalogue. Check your connection.");
        QTRY_VERIFY(view.shows(down));
        // The row does not claim that nothing was scored.
        const auto inRow = allItems(view.find("madeRow"));
        // Looks at visible items only. Items with no text property give an empty string, which
        // does not match the message.
        QVERIFY(std::none_of(inRow.begin(), inRow.end(), [](QQuickItem* item) {
            return reallyVisible(item) && item->property("text").toString() == nothingScored;
        }));

        fake->catalogueDown = false;
        view.click("Try again");
        // Both conditions are needed. rowsLoaded() was already true from the failed attempt, so
        // waiting for it alone could pass before the retry had done anything.
        QTRY_VERIFY(ctl->rowsLoaded() && !ctl->madeUnreachable());
        QCOMPARE(names(ctl->made()->titles()), titlesOf(curatedPicks("fr")));
        QTRY_VERIFY(!view.shows(down));
        app().setLang("de");
    }

    void levelPanel()
    {
        app().setLang("de");
        // A reference into the app's own state, not a copy. The test edits it in place here and
        // again further down, and calls saveProgress() after each edit.
        Progress& progress = app().progressFor("de");
        progress.level = "A2";
        progress.base = 1500;
        progress.checks = 1;
        app().saveProgress();
        View view(tab);
        auto* ctl = controllerOf<HomeController>(view.find("home"));
        // The same figures as the first levelBar row: A2 with 1500 words is half way. The bar
        // below must then be half as wide as its track.
        QCOMPARE(ctl->toNextShare(), 0.5);
        QVERIFY(view.shows("Your German"));
        QVERIFY(view.shows("~1500 words known"));
        QVERIFY(view.shows("A2"));
        QVERIFY(
            view.shows("Adjusted from 1 episode check-in. You can still set it on the Words tab."));
        auto* bar = view.find("levelBar");
        QCOMPARE(bar->width(), bar->parentItem()->width() / 2);
        // The view stays open through this change, so the hint has to update in place from 1
        // check-in to 2.
        progress.checks = 2;
        app().saveProgress();
        QVERIFY(view.shows(
            "Adjusted from 2 episode check-ins. You can still set it on the Words tab."));
    }

    void languageNotes()
    {
        app().setLang("lev");
        // The tall window leaves room for the end of the page, where the trailing note goes.
        View view(tab, {1280, 4000});
        auto* ctl = controllerOf<HomeController>(view.find("home"));
        QVERIFY(view.shows("Levantine originals"));
        QVERIFY(view.shows("Most Arabic dubs and subtitles are MSA, not dialect"));
        // Levantine has a note as well, but it does not appear at the end of the page. That place
        // is for languages that cannot be levelled, such as Japanese below.
        QCOMPARE(ctl->trailingNote(), QString());
        // A language that cannot be levelled says so once more at the end of the page.
        app().setLang("ja");
        QVERIFY(view.shows("Made in Japanese"));
        const QString note = langById("ja").note;
        QCOMPARE(ctl->trailingNote(), note);
        QTRY_COMPARE(view.withText(note).size(), 2);
        const auto shown = view.withText(note);
        // all_of() is true for an empty list, so the count of 2 just above is what gives this
        // check its meaning.
        QVERIFY(std::all_of(shown.begin(), shown.end(), reallyVisible));
        app().setLang("de");
    }

    void panelsUntilLinkAndKey()
    {
        app().setLang("de");
        View view(tab, {1280, 4000});
        auto* ctl = controllerOf<HomeController>(view.find("home"));
        QVERIFY(view.shows("Add link"));
        QVERIFY(view.shows("Add a free TMDB key to fill this page with every show and film made "
                           "in German."));
        QVERIFY(view.shows("Add key"));
        // init() has cleared the TMDB key, and without one the model holds no shelves at all,
        // rather than empty ones.
        QCOMPARE(ctl->shelves()->rowCount(), 0);
        // Both buttons lead to the Profile tab, as does the picture.
        QSignalSpy toProfile(view.find("home"), SIGNAL(profile()));
        view.click("Add link");
        view.click("Add key");
        const auto* picture = view.find("profileButton");
        // Clicks a point 22 pixels in from the picture's top left corner, mapped to window
        // coordinates.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {},
                          picture->mapToScene({22, 22}).toPoint());
        QCOMPARE(toProfile.size(), 3);
        QVERIFY(!view.shows("Popular series"));

        setProfile([](Profile& p) {
            p.tmdb = "good";
            p.manifest = "http://127.0.0.1:1/manifest.json";
        });
        QVERIFY(!view.shows("Add link"));
        QVERIFY(!view.shows("Add key"));
        // The open page must react to the profile change by itself. This check also guards the
        // loops below, which index 14 rows.
        QCOMPARE(ctl->shelves()->rowCount(), 14);
        QStringList titles;
        for (int i = 0; i < 14; ++i)
            titles << ctl->shelves()->at(i)->title();
        QStringList expected;
        for (const Shelf& s : homeShelves())
            expected << s.title;
        QCOMPARE(titles, expected);
        for (int i = 0; i < 14; ++i) {
            ShelfRow* row = ctl->shelves()->at(i);
            // Errors and items mean something only once the row has stopped loading, so each row
            // is waited for before it is checked.
            QTRY_VERIFY(!row->loading());
            QCOMPARE(row->error(), QString());
            QCOMPARE(row->items()->count(), fake->perPage);
        }
        QTRY_VERIFY(view.shows("Popular series"));
        QTRY_VERIFY(view.shows("Kids & animation"));

        // See all opens the shelf's own page over the tab; Escape leaves it.
        view.click("See all");
        QTRY_VERIFY(view.shows("Popular series · German"));
        // Depth 2 is the tab with the shelf page on top. Back at 1, a further Escape must not pop
        // the tab itself.
        QCOMPARE(view.root()->property("depth").toInt(), 2);
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_VERIFY(!view.shows("Popular series · German"));
        QCOMPARE(view.root()->property("depth").toInt(), 1);
        // Escape on the tab itself leaves it where it is.
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QCOMPARE(view.root()->property("depth").toInt(), 1);
    }

    void searchOpensReadyToTypeAndEscapeLeavesIt()
    {
        app().setLang("de");
        View view(tab);
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(view.find("searchButton")));
        const QString intro = QStringLiteral("Search any film or show. Open it to see how hard it "
                                             "is and whether it has your language’s audio.");
        QTRY_VERIFY(view.shows(intro));
        auto* field = view.find("searchField");
        // The test does not click the field: focus must arrive by itself, and typing before it
        // does would send the keys elsewhere.
        QTRY_VERIFY(field->hasActiveFocus());
        view.type("many");
        QCOMPARE(field->property("text").toString(), "many");
        // A single Escape must close the page even though the field holds text.
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_VERIFY(!view.shows(intro));
        QCOMPARE(view.root()->property("depth").toInt(), 1);
    }

    void shelfFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("hidden");
        // The key chooses how the fake TMDB service answers, so each row makes all 14 shelves
        // fail, or come back empty, in the same way.
        QTest::newRow("refused key") << "refused"
                                     << "TMDB key not accepted. Check it in Profile." << false;
        QTest::newRow("server error") << "broken"
                                      << "Couldn’t load German titles: HTTP 500" << false;
        QTest::newRow("empty page takes no space") << "empty"
                                                   << "" << true;
    }
    void shelfFailures()
    {
        QFETCH(QString, key);
        QFETCH(QString, error);
        QFETCH(bool, hidden);
        app().setLang("de");
        setProfile([&](Profile& p) { p.tmdb = key; });
        View view(tab, {1280, 6000});
        auto* ctl = controllerOf<HomeController>(view.find("home"));
        QCOMPARE(ctl->shelves()->rowCount(), 14);
        for (int i = 0; i < 14; ++i) {
            ShelfRow* row = ctl->shelves()->at(i);
            QTRY_VERIFY(!row->loading());
            QCOMPARE(row->error(), error);
            // An error keeps the shelf on the page so that its message can be read; a shelf with
            // no titles and no error is hidden.
            QCOMPARE(row->hidden(), hidden);
        }
        if (!error.isEmpty()) QTRY_VERIFY(view.shows(error));
        // A hidden shelf shows neither its title nor a See all.
        QCOMPARE(view.shows("Popular series"), !hidden);
        // This holds for failed shelves as well as hidden ones: with no titles loaded there is
        // nothing more to see.
        QVERIFY(!view.shows("See all"));
    }

    void languageSwitchDropsLateResults()
    {
        // Italian answers slowly; the learner switches to Polish before it arrives.
        const QStringList italian = titlesOf(curatedPicks("it"));
        // The titles are marked slow before the language changes, so that the delay is in place
        // when the Italian requests go out.
        for (const QString& title : italian)
            fake->slow.insert(title);
        app().setLang("it");
        View view(tab);
        auto* ctl = controllerOf<HomeController>(view.find("home"));
        // There is no wait between opening the view and this switch, so the Italian answers are
        // still on their way when Polish takes over.
        app().setLang("pl");
        QTRY_VERIFY(ctl->rowsLoaded());
        QCOMPARE(names(ctl->made()->titles()), titlesOf(curatedPicks("pl")));
        // Once every Italian answer is in, the rows still hold Polish titles and no Italian
        // title went to the levelling queue.
        QTRY_VERIFY(
            std::all_of(curatedPicks("it").begin(), curatedPicks("it").end(), [](const Pick& p) {
                return app().metas().contains(p.type + '|' + p.title);
            }));
        // Lets handlers that are already queued run. Without it the comparison could pass before a
        // late Italian answer had a chance to reach the rows.
        QCoreApplication::processEvents();
        QCOMPARE(names(ctl->made()->titles()), titlesOf(curatedPicks("pl")));
        for (const Pick& p : curatedPicks("it")) {
            const Meta meta = app().metas().value(p.type + '|' + p.title);
            QVERIFY2(!app().isScoring(meta.scoreId()), qPrintable(p.title));
        }
        QTRY_VERIFY(view.shows("Made in Polish"));
        QVERIFY(view.shows(curatedPicks("pl").first().title));
        app().setLang("de");
    }

    void levellingLineFollowsTheQueue()
    {
        // A shared-levels server that keeps every title pending, then says it is busy.
        auto busy = std::make_shared<bool>(false);
        // The route's handler is kept by the fake server, which outlives this test. It therefore
        // shares ownership of the flag instead of referring to a local variable.
        fake->server.route("/levels/scores", [busy](const FakeServer::Request&) {
            // With empty results no title gets a level, so the queue stays full and the line stays
            // on the page.
            return FakeServer::json({{"busy", *busy}, {"results", Json::object()}});
        });
        setProfile([&](Profile& p) { p.subServer = fake->server.url("/levels"); });
        app().setLang("sv");
        View view(tab);
        auto* ctl = controllerOf<HomeController>(view.find("home"));
        QTRY_VERIFY(ctl->rowsLoaded());
        QVERIFY(ctl->levelling());
        QVERIFY(app().levellingLeft("sv") >= curatedPicks("sv").size() + familyPicks().size());
        // Titles of earlier tests may still finish on this device meanwhile.
        const auto onServer = [] {
            // The expected text is worked out afresh at each retry, because both the number left
            // and the number done can change while the test waits.
            const int done = app().scoredCount();
            return QStringLiteral("Levelling %1 titles on your server%2. It carries on even if "
                                  "you close the app.")
                .arg(app().levellingLeft("sv"))
                .arg(done > 0 ? QStringLiteral(" · %1 done so far").arg(done) : QString());
        };
        QTRY_COMPARE(ctl->levellingText(), onServer());
        QTRY_VERIFY(view.shows(ctl->levellingText()));
        *busy = true;
        QTRY_VERIFY(app().scoringPaused());
        QCOMPARE(ctl->levellingText(),
                 QStringLiteral("Subtitle site is busy. Levelling carries on in a few minutes (%1 "
                                "titles to go).")
                     .arg(app().levellingLeft("sv")));
        QTRY_VERIFY(view.shows(ctl->levellingText()));
        setProfile([](Profile& p) { p.subServer.clear(); });
        app().setLang("de");
    }

    // The player writes the history every 15 s while a film plays: the Continue shelf takes
    // it, and no other row of the tab is told anything.
    void historyWriteTouchesOnlyTheContinueShelf()
    {
        app().setLang("de");
        setProfile([](Profile& p) { p.tmdb = "good"; });
        View view(tab, {1280, 4000});
        auto* ctl = controllerOf<HomeController>(view.find("home"));
        QTRY_VERIFY(ctl->rowsLoaded());
        QCOMPARE(ctl->shelves()->rowCount(), 14);
        // Every shelf must finish loading before the counters are attached, or a late page would
        // be counted as a touch.
        for (int i = 0; i < 14; ++i)
            QTRY_VERIFY(!ctl->shelves()->at(i)->loading());
        WatchEntry playing;
        playing.k = "tt-playing";
        playing.t = "Dark";
        playing.p = 60000;
        playing.d = 3600000;
        // This first write creates the Continue row, before anything is counted. The second write
        // below updates the same entry, as happens during playback, and is the one measured.
        app().recordWatch("de", playing);
        auto* continueRow = qobject_cast<QAbstractItemModel*>(
            view.find("continueRow")->property("model").value<QObject*>());
        // The cast gives null if the property does not hold an item model, so this check comes
        // before the first use.
        QVERIFY(continueRow);
        QTRY_COMPARE(continueRow->rowCount(), 1);

        std::vector<std::unique_ptr<ModelTouches>> others;
        // The element type is spelled out because the listed pointers have different classes, from
        // which a common base cannot be deduced.
        for (QAbstractItemModel* model : std::initializer_list<QAbstractItemModel*>{
                 ctl->made(), ctl->dub(), ctl->shelves(), ctl->sections()})
            others.push_back(std::make_unique<ModelTouches>(model));
        // The shelves model and the list of titles inside each shelf are separate models, so the
        // 14 inner ones are watched too.
        for (int i = 0; i < 14; ++i)
            others.push_back(std::make_unique<ModelTouches>(ctl->shelves()->at(i)->items()));
        ModelTouches shelf(continueRow);
        QSignalSpy panel(ctl, &HomeController::changed);
        QSignalSpy level(ctl, &HomeController::progressChanged);
        QSignalSpy levelling(ctl, &HomeController::levellingChanged);
        playing.p += 15000;
        app().recordWatch("de", playing);
        QVERIFY(shelf.count() > 0);
        for (const auto& touches : others)
            QCOMPARE(touches->count(), 0);
        // Counts cannot be negative, so a sum of zero proves that all three signals stayed silent.
        QCOMPARE(panel.count() + level.count() + levelling.count(), 0);
        // The history is shared by the tests, so the entry is removed to keep it off later pages.
        app().removeWatch(playing.k);
        setProfile([](Profile& p) { p.tmdb.clear(); });
    }

    void fullShelfPages_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("lastAsked");
        QTest::addColumn<int>("loaded");
        // Pages 1 to 3 hold titles and page 4 comes back empty. The empty page counts as loaded,
        // so asked and loaded are both 4. A failed page does not count, so in the next row page 3
        // is asked for but only 2 are loaded.
        QTest::newRow("stops at the first empty page") << "pages-3" << 4 << 4;
        QTest::newRow("stops after a failure") << "fail-3" << 3 << 2;
        QTest::newRow("stops at page 500") << "endless" << 500 << 500;
    }
    void fullShelfPages()
    {
        QFETCH(QString, key);
        QFETCH(int, lastAsked);
        QFETCH(int, loaded);
        app().setLang("de");
        setProfile([&](Profile& p) { p.tmdb = key; });
        ShelfRow row(homeShelves()[0], app().lang(), key);
        QTRY_VERIFY(!row.loading());
        ShelfScreenController ctl;
        ctl.setShelf(&row);
        // The screen starts with the titles the row already has, so page 1 is not requested again.
        // The list of asked pages below would show a second 1 if it were.
        QCOMPARE(ctl.items()->count(), fake->perPage);
        QSignalSpy changed(&ctl, &ShelfScreenController::changed);
        while (!ctl.done()) {
            ctl.more();
            QVERIFY(ctl.loading());
            ctl.more(); // ignored while a page is on its way
            // The signal may also fire for other changes, so the loop checks loading() again after
            // each one. If none comes within five seconds, wait() returns false and the test fails
            // instead of hanging.
            while (ctl.loading())
                QVERIFY(changed.wait(5000));
        }
        ctl.more(); // ignored once done
        QCOMPARE(ctl.pagesLoaded(), loaded);
        QList<int> pages;
        for (int n = 1; n <= lastAsked; ++n)
            pages << n;
        // Compares the exact sequence, so a page asked twice, skipped or requested after the end
        // fails here. This is what proves that the extra calls to more() were ignored.
        QCOMPARE(fake->pagesAsked(key), pages);
        // Every page repeats its shelf's first title; it is shown once.
        const int fresh = fake->perPage - 1;
        // For pages-3 the fourth loaded page was empty, so just 3 add titles. If a page held 20
        // titles, the total would be 1 + 19 * 3 = 58, and for fail-3 it would be 1 + 19 * 2 = 39.
        const int pagesWithTitles = key == "pages-3" ? 3 : loaded;
        QCOMPARE(ctl.items()->count(), 1 + fresh * pagesWithTitles);
    }

    void fullShelfPageLoadsAsItShows()
    {
        app().setLang("de");
        const QString key = QStringLiteral("pages-2");
        setProfile([&](Profile& p) { p.tmdb = key; });
        // Declared before the view, so it is destroyed after it: the page holds a pointer to this
        // row.
        ShelfRow row(homeShelves()[2], app().lang(), key);
        QTRY_VERIFY(!row.loading());
        View view(pages);
        // Functions written in QML take their arguments as QVariant, so the row pointer has to be
        // wrapped in one.
        QMetaObject::invokeMethod(view.root(), "openShelf",
                                  Q_ARG(QVariant, QVariant::fromValue(&row)));
        auto* page = view.root()->property("currentItem").value<QQuickItem*>();
        QCOMPARE(page->property("shelf").value<ShelfRow*>(), &row);
        auto* ctl = controllerOf<ShelfScreenController>(page);
        QVERIFY(view.shows("Popular films · German"));
        // A short grid is near its end: it asks on until the shelf is done.
        QTRY_VERIFY(ctl->done());
        // Two pages with titles, then the empty third one that ends the shelf. The test never
        // calls more() itself, so the page must have asked for them.
        QCOMPARE(fake->pagesAsked(key), (QList<int>{1, 2, 3}));
        QCOMPARE(ctl->items()->count(), 1 + 2 * (fake->perPage - 1));
        // The page's own filter leaves the tab's alone (clicked once the page has slid in).
        QTRY_VERIFY(!view.root()->property("busy").toBool());
        view.click("C1");
        QCOMPARE(ctl->items()->count(), 0);
        // The row and the page keep separate filters over the same shelf, so choosing C1 here must
        // not empty the shelf on the tab.
        QCOMPARE(row.items()->level(), "All");
    }
};

// Supplies main() and runs the tests. The include after it is needed because a class with Q_OBJECT
// is defined in this source file, so its generated code has to be compiled here.
QTEST_MAIN(TestHomeScreen)
#include "test_home_screen.moc"
