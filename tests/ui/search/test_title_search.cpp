// SPDX-License-Identifier: GPL-3.0-or-later
// The free title search against a fake catalogue: what is levelled first and what shows.

#include "services/store.h"
#include "support/fake_catalogue.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/search/title_search_controller.h"

#include <QtTest>

// Each test makes its own View and so starts with a fresh controller, but the app, its scoring
// queue and the fake catalogue are shared. The queue test runs first, before another search for
// "many rivers" could have had its titles scored.
class TestTitleSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<FakeCatalogue> fake;

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        fake = std::make_unique<FakeCatalogue>();
        blockOn(app().init());
        StateTestSeam::scaleTimers(app(), 0.01);
    }

    // Counts the queued titles inside the signal that ends the search, because the tiles made
    // later ask for scores themselves and would blur the count.
    void searchQueuesTheFirstTen()
    {
        app().setLang("de");
        View view("TitleSearch {}");
        auto* ctl = controllerOf<TitleSearchController>(view.root());
        QVERIFY(view.shows("Search any film or show. Open it to see how hard it is and whether it "
                           "has your language’s audio."));
        // What is queued when the results arrive, before any tile asks for its own.
        int queuedFirst = -1, queuedRest = -1;
        // Signals sent while the search is busy are passed over, and once queuedFirst is set later
        // ones are too. If the handler never counts, -1 stays and the checks below fail.
        connect(ctl, &TitleSearchController::changed, ctl, [&] {
            if (ctl->busy() || queuedFirst >= 0) return;
            const auto& all = ctl->results()->titles();
            queuedFirst = queuedRest = 0;
            for (qsizetype i = 0; i < all.size(); ++i)
                (i < 10 ? queuedFirst : queuedRest) += app().isScoring(all[i].scoreId());
        });
        ctl->search("many rivers");
        QVERIFY(ctl->busy());
        QVERIFY(ctl->submitted());
        QTRY_VERIFY(!ctl->busy());
        QCOMPARE(ctl->results()->count(), 24); // 12 series, then 12 films
        QCOMPARE(ctl->results()->titles().first().type, "series");
        QCOMPARE(ctl->results()->titles().last().type, "movie");
        // With 24 results, the ten queued are all series, since the 12 series come first, and the
        // other 14 must wait.
        QCOMPARE(queuedFirst, 10);
        QCOMPARE(queuedRest, 0);
        QTRY_VERIFY(view.shows("many rivers 1"));
        QVERIFY(!view.shows("Search any film or show. Open it to see how hard it is and whether it "
                            "has your language’s audio."));
    }

    void noResultsSaySoAndClearEmptiesTheResults()
    {
        app().setLang("de");
        View view("TitleSearch {}");
        auto* ctl = controllerOf<TitleSearchController>(view.root());
        const QString intro = "Search any film or show. Open it to see how hard it is and "
                              "whether it has your language’s audio.";
        auto* field = view.find("searchField");
        field->forceActiveFocus();
        view.type("none such");
        QTest::keyClick(&view.window(), Qt::Key_Return);
        // Both conditions are needed: before the search starts the controller isn't busy either.
        QTRY_VERIFY(ctl->submitted() && !ctl->busy());
        QTRY_VERIFY(view.shows(
            "Nothing found for “none such”. Check the spelling, or try the original title."));

        // Results, then the clear button: the field, the results and their tiles go.
        field->setProperty("text", "many rivers");
        // The field still has the keyboard from the first search, so Return submits the replaced
        // text.
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QTRY_VERIFY(view.shows("many rivers 1"));
        QVERIFY(ctl->emptyText().isEmpty());
        // The text and the results are gone at once, while the tiles may take a moment, hence the
        // wait for them only.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(view.find("clearButton")));
        QCOMPARE(field->property("text").toString(), "");
        QCOMPARE(ctl->results()->count(), 0);
        QTRY_VERIFY(!view.shows("many rivers 1"));
        QVERIFY(view.shows(intro));
        // An empty list alone must not bring up the "Nothing found" message; after clearing, the
        // intro stands there.
        QVERIFY(ctl->emptyText().isEmpty());
    }
};

QTEST_MAIN(TestTitleSearch)
#include "test_title_search.moc"
