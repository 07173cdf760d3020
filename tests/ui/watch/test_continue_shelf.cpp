// SPDX-License-Identifier: GPL-3.0-or-later
// The Continue shelf: which cards are up next, what their status lines say, and removing one.

#include "services/store.h"
#include "support/a11y.h"
#include "support/fake_server.h"
#include "support/set_profile.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/shell/messages.h"
#include "ui/watch/continue_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Milliseconds, like the 87000 and 91000 in the rows below that are subtracted from whole minutes.
// The 64-bit type keeps these sums in integers, so a share such as 91 s before the end has to be
// worked out from a double, as in 20.0 * minute.
const qint64 minute = 60000;

// The fixed second line, "S1 E3 · Der Anfang", is what the expected status lines start with.
// Nothing here names a next episode, so an entry that should count as up next has to go through
// withNext() as well.
WatchEntry entry(const QString& key, qint64 p, qint64 d, const QString& kind = "video")
{
    WatchEntry e;
    e.k = key;
    e.kind = kind;
    e.t = "Title " + key;
    e.s = "S1 E3 · Der Anfang";
    e.v = key + ":1:3";
    e.p = p;
    e.d = d;
    return e;
}

// Takes its entry by value, so calls can be nested around entry() and the caller's own entry stays
// without a next episode. The text set here is what follows "Up next · " in the expected status.
WatchEntry withNext(WatchEntry e)
{
    e.n = e.k + ":1:4";
    e.nl = "S1 E4 · Der Plan";
    return e;
}

void clearHistory()
{
    StateTestSeam::forgetHistory(app());
}

} // namespace

// Qt Test runs the private slots in the order they are declared. All of them work on the one
// app(), so what a test changes there, such as the language or the profile, is still changed for
// the tests after it; only the watch history is cleared in between. The tests go from the plain
// functions to the model and then to the QML shelf, each recording its own entries.
class TestContinueShelf : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;

private Q_SLOTS:
    // The test home has to exist before the app starts, and init() has to be finished before the
    // language is set. German is the language the tests below record under; entries of another
    // language would not show up on the shelf.
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
    }
    // Qt Test calls this before each data row too, not only before each test function. That is why
    // cardState() can expect exactly one card although each of its rows records an entry.
    void init() { clearHistory(); }

    // Two rules can make an entry with a next episode count as up next: more than 93 % watched, or
    // no more than about 90 s left. The rows are chosen so that only one rule can apply at a time,
    // or just fails to. The share expected for an up-next card is 0, not the share watched.
    void cardState_data()
    {
        QTest::addColumn<WatchEntry>("e");
        QTest::addColumn<bool>("upNext");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("share");
        const WatchEntry at95 = withNext(entry("a", 95 * minute, 100 * minute));
        QTest::newRow("95 % with a next episode")
            << at95 << true << "Up next · S1 E4 · Der Plan" << 0.0;
        WatchEntry unnamed = at95;
        // Without its label the next episode still counts, so the card stays up next and the
        // status ends in the bare separator.
        unnamed.nl.reset();
        QTest::newRow("next episode without a label") << unnamed << true << "Up next · " << 0.0;
        // Six minutes left is far from the 90 s rule, so only the share decides: 94 / 100 = 0.94,
        // which is above 0.93.
        QTest::newRow("6 of 100 min left: 93 % rule")
            << withNext(entry("b", 94 * minute, 100 * minute)) << true
            << "Up next · S1 E4 · Der Plan" << 0.0;
        // The comparison is strict: 93 / 100 is not above 0.93, and with 7 min left the other rule
        // does not help either. The card keeps its normal status and a filled bar.
        QTest::newRow("exactly 93 % is not past it")
            << withNext(entry("c", 93 * minute, 100 * minute)) << false
            << "S1 E3 · Der Anfang · 7 min left" << 0.93;
        // 20 min are 1200000 ms, so the position is 1113000 ms or 92.75 %. That is below the 93 %
        // rule, which leaves the remaining 87 s as the only reason to be up next.
        QTest::newRow("87 s before the end of 20 min: 90 s rule")
            << withNext(entry("d", 20 * minute - 87000, 20 * minute)) << true
            << "Up next · S1 E4 · Der Plan" << 0.0;
        // Four seconds earlier neither rule applies: 1109000 / 1200000 is about 92.4 %. The 91 s
        // left are shown as 1 min, so minutes are cut down to whole ones, not rounded to the
        // nearest.
        QTest::newRow("91 s before the end of 20 min")
            << withNext(entry("e", 20 * minute - 91000, 20 * minute)) << false
            << "S1 E3 · Der Anfang · 1 min left" << (20.0 * minute - 91000) / (20.0 * minute);
        QTest::newRow("10 min 30 s left") << entry("f", 39 * minute + 30000, 50 * minute) << false
                                          << "S1 E3 · Der Anfang · 10 min left" << 0.79;
        // With a duration of 0 neither a share nor the minutes left can be worked out. The bar
        // stays empty, the status falls back to "Almost done", and the next episode is not
        // offered.
        QTest::newRow("unknown duration") << withNext(entry("g", 5 * minute, 0)) << false
                                          << "S1 E3 · Der Anfang · Almost done" << 0.0;
        // 50.5 min less 40.5 min leaves exactly 10. With the second line empty the separator has
        // to go too, or the status would begin with " · ".
        WatchEntry film = entry("h", 40 * minute + 30000, 50 * minute + 30000);
        film.s.clear();
        QTest::newRow("no second line: only the minutes")
            << film << false << "10 min left" << (40.0 * minute + 30000) / (50.5 * minute);
    }
    void cardState()
    {
        QFETCH(WatchEntry, e);
        QFETCH(bool, upNext);
        QFETCH(QString, status);
        QFETCH(double, share);
        QCOMPARE(isUpNext(e), upNext);
        QCOMPARE(continueStatus(e), status);
        // The model's row says the same, with an empty bar when up next.
        app().recordWatch("de", e);
        // The model is made after the entry was recorded, so it has to read the existing history
        // when it is built. modelFollowsHistoryOfKindAndLanguage() covers the other order.
        ContinueModel model;
        QCOMPARE(model.count(), 1);
        const QModelIndex row = model.index(0);
        QCOMPARE(model.data(row, ContinueModel::UpNextRole).toBool(), upNext);
        QCOMPARE(model.data(row, ContinueModel::StatusRole).toString(), status);
        QCOMPARE(model.data(row, ContinueModel::ShareRole).toDouble(), share);
        QCOMPARE(model.data(row, ContinueModel::TitleRole).toString(), e.t);
        QCOMPARE(model.data(row, ContinueModel::KeyRole).toString(), e.k);
    }

    // An empty image or still in a row means that picture() leaves the field unset. The podcast
    // row gives both pictures to show that a still is passed over for that kind, even when there
    // is one.
    void picture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("still");
        QTest::addColumn<QString>("picture");
        QTest::newRow("video still first") << "video"
                                           << "i.jpg"
                                           << "st.jpg"
                                           << "st.jpg";
        QTest::newRow("video without still") << "video"
                                             << "i.jpg"
                                             << ""
                                             << "i.jpg";
        QTest::newRow("podcast image only") << "podcast"
                                            << "i.jpg"
                                            << "st.jpg"
                                            << "i.jpg";
        QTest::newRow("nothing") << "video"
                                 << ""
                                 << ""
                                 << "";
    }
    void picture()
    {
        QFETCH(QString, kind);
        QFETCH(QString, image);
        QFETCH(QString, still);
        QFETCH(QString, picture);
        WatchEntry e = entry("p", minute, 10 * minute, kind);
        if (!image.isEmpty()) e.i = image;
        if (!still.isEmpty()) e.st = still;
        QCOMPARE(continuePicture(e), picture);
    }

    void modelFollowsHistoryOfKindAndLanguage()
    {
        // Made before anything is recorded: every count below depends on the model noticing
        // changes to the history, the kind and the language by itself.
        ContinueModel model;
        // Checks the model's signals and indexes on each change and fails the test if they do not
        // fit together.
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.heading(), "Continue watching");
        QCOMPARE(model.subtitle(), "In German. Hold or right-click to remove one.");
        app().recordWatch("de", entry("v1", minute, 10 * minute));
        app().recordWatch("de", entry("p1", minute, 10 * minute, "podcast"));
        // Finished with nothing to go on with: left off the shelf.
        app().recordWatch("de", entry("v2", 98 * minute, 100 * minute));
        app().recordWatch("fr", entry("v3", minute, 10 * minute));
        // Four entries are recorded and one is left: p1 is of the other kind, v2 is past 93 %
        // without a next episode, and v3 belongs to French.
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.data(model.index(0), ContinueModel::KeyRole).toString(), "v1");

        model.setKind("podcast");
        QCOMPARE(model.heading(), "Continue listening");
        QCOMPARE(model.removeQuestion(), "Remove it from Continue listening?");
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.data(model.index(0), ContinueModel::KeyRole).toString(), "p1");

        model.setKind("video");
        app().setLang("fr");
        QCOMPARE(model.subtitle(), "In French. Hold or right-click to remove one.");
        QCOMPARE(model.data(model.index(0), ContinueModel::KeyRole).toString(), "v3");
        // Brings v1 back into the model, and puts the shared app back to German for the tests that
        // follow, since init() does not reset the language.
        app().setLang("de");
        model.remove("v1");
        QCOMPARE(model.count(), 0);
        // Removing a card deletes the entry from the app's history; it is not merely hidden in
        // this model.
        QVERIFY(!app().watchEntry("v1"));
    }

    void shelfShowsCardsOrNothing()
    {
        View view("ContinueShelf { width: 900 }", {900, 400});
        // With no entries the shelf is hidden and also asks for no height, so it leaves no gap in
        // a layout around it.
        QVERIFY(!view.root()->isVisible());
        QCOMPARE(view.root()->implicitHeight(), 0.0);

        app().recordWatch("de", entry("half", 25 * minute, 50 * minute));
        app().recordWatch("de", withNext(entry("next", 95 * minute, 100 * minute)));
        QVERIFY(view.root()->isVisible());
        QVERIFY(view.shows("Continue watching"));
        QVERIFY(view.shows("In German. Hold or right-click to remove one."));
        QTRY_VERIFY(view.shows("Title next"));
        QVERIFY(view.shows("Up next · S1 E4 · Der Plan"));
        QVERIFY(view.shows("UP NEXT"));
        QVERIFY(view.shows("S1 E3 · Der Anfang · 25 min left"));
        QCOMPARE(view.find("continueRow")->height(), 196.0);
        QList<qreal> fills;
        for (auto* item : allItems(view.root()))
            if (item->objectName() == "progressFill") fills << item->width();
        // The order in which the item tree lists the bars is not part of the test, so the widths
        // are sorted. The 0 belongs to the up-next card, although 95 of its 100 minutes are
        // watched, and the 116 to the card at 25 of 50 minutes.
        std::sort(fills.begin(), fills.end());
        QCOMPARE(fills, (QList<qreal>{0, 116}));
        // Neither card has a picture: the play circle stands alone on the card colour.
        const auto items = allItems(view.root());
        QVERIFY(std::none_of(items.begin(), items.end(), [](QQuickItem* item) {
            return reallyVisible(item) && item->property("name").toString() == "film";
        }));

        // Both entries are videos, so switching the kind empties the shelf, and it has to hide
        // again.
        view.root()->setProperty("kind", "podcast");
        QVERIFY(!view.root()->isVisible());
    }

    void removeAsksFirst()
    {
        app().recordWatch("de", entry("keep", minute, 10 * minute));
        app().recordWatch("de", entry("drop", minute, 10 * minute));
        View view("ContinueShelf { width: 900 }", {900, 400});
        auto* row = view.find("continueRow");
        QTRY_VERIFY(view.shows("Title drop"));
        // The dialog is made on the first request.
        QVERIFY(!view.root()->findChild<QObject*>("removeDialog"));
        const QString question = "Remove it from Continue watching?";

        // A long press, then Cancel: nothing changes.
        const QPoint drop = centreOf(view.withText("Title drop").first());
        // Pressed without a release: the dialog has to open while the button is still down, and
        // the waits below give the hold time to pass.
        QTest::mousePress(&view.window(), Qt::LeftButton, {}, drop);
        QObject* dialog = nullptr;
        // The assignment is part of the condition, which is evaluated again until the dialog
        // exists, so the pointer is set once the wait succeeds.
        QTRY_VERIFY((dialog = view.root()->findChild<QObject*>("removeDialog")));
        // A popup is "opened" only when its enter transition has ended, and "visible" until its
        // exit transition has. Waiting for the right one keeps the clicks from landing in
        // mid-animation.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::mouseRelease(&view.window(), Qt::LeftButton, {}, drop);
        QCOMPARE(dialog->property("title").toString(), "Title drop");
        QVERIFY(view.shows(question));
        // Like every modal: the window dimmed to near-black, the dialog's corners rounded.
        const QColor dim = dimmingOf(view.window());
        QVERIFY(dim.isValid());
        QVERIFY2(dim.alphaF() >= 0.5 && dim.lightnessF() < 0.1,
                 qPrintable(dim.name(QColor::HexArgb)));
        QVERIFY(dialog->property("background").value<QQuickItem*>()->property("radius").toReal() >=
                12);
        view.click("Cancel");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(row->property("count").toInt(), 2);
        QVERIFY(app().watchEntry("drop"));

        // A right click, then Remove: gone from the shelf and from the history.
        QTest::mouseClick(&view.window(), Qt::RightButton, {}, drop);
        QTRY_VERIFY(dialog->property("opened").toBool());
        view.click("Remove");
        QTRY_COMPARE(row->property("count").toInt(), 1);
        QVERIFY(!app().watchEntry("drop"));
        QVERIFY(app().watchEntry("keep"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    // A card opened plays its entry through the play flow, which is made then (its dialogs
    // are not made with the shelf). Without an add-on link the flow says so.
    void openingPlaysThroughTheFlow()
    {
        FakeServer catalogue;
        catalogue.route("/meta/*", FakeServer::text("no such title", 404));
        // The play flow asks this address, so it has to be set before the card is clicked.
        qputenv("MIRSA_CINEMETA_BASE", catalogue.url("").toUtf8());
        setProfile([](Profile& p) { p.manifest.clear(); });
        WatchEntry film = entry("tt1", minute, 10 * minute);
        film.ty = "movie";
        app().recordWatch("de", film);
        View view("ContinueShelf { width: 900 }", {900, 400});
        QTRY_VERIFY(view.shows("Title tt1"));
        QVERIFY(!view.root()->findChild<QObject*>("findingDialog"));
        // The spy has to be listening before the click, since it records only what is emitted
        // after it was made.
        QSignalSpy said(&Messages::instance(), &Messages::shown);
        view.click("Title tt1");
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said[0][0].toString(),
                 QStringLiteral("Add your AIOStreams manifest link in Profile first"));
        // The path comes from the "movie" and "tt1" given above. The catalogue is asked once, and
        // its 404 does not keep the message about the missing link from being shown.
        QCOMPARE(catalogue.count("/meta/movie/tt1.json"), 1);
        QVERIFY(view.root()->findChild<QObject*>("findingDialog"));
        // The fake catalogue ends with this function, so its address must not stay behind for
        // later tests.
        qunsetenv("MIRSA_CINEMETA_BASE");
    }

    // From the keyboard: the row is one Tab stop whose cards take the arrows and say what they
    // show; the Menu key asks to remove one, in a dialog that takes the keyboard and gives it
    // back on Escape; Delete asks the same.
    void byKeyboard()
    {
        activateAccessibility();
        app().recordWatch("de", entry("first", minute, 10 * minute));
        app().recordWatch("de", entry("second", minute, 10 * minute));
        // The button in front gives Tab a known first stop. The next Tab then has to land on the
        // shelf's first card.
        View view("Column { width: 900; PillButton { text: 'Before' }\n"
                  "ContinueShelf { width: 900 } }",
                  {900, 400});
        QVERIFY(QTest::qWaitForWindowActive(&view.window()));
        auto* row = view.find("continueRow");
        QTRY_COMPARE(row->property("count").toInt(), 2);
        QCOMPARE(tabTo(view.window()), "Before");
        const QString first = tabTo(view.window());
        // The entry recorded last comes first, which is why "second" leads. The spoken name joins
        // the title and the status, here with 10 - 1 = 9 min left.
        QCOMPARE(first, "Title second, S1 E3 · Der Anfang · 9 min left");
        QCOMPARE(nodeOf(view.window(), view.window().activeFocusItem()).role, QAccessible::Button);
        QTest::keyClick(&view.window(), Qt::Key_Right);
        QCOMPARE(focusedName(view.window()), "Title first, S1 E3 · Der Anfang · 9 min left");
        QTest::keyClick(&view.window(), Qt::Key_Left);
        QCOMPARE(focusedName(view.window()), first);

        QTest::keyClick(&view.window(), Qt::Key_Menu);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = view.root()->findChild<QObject*>("removeDialog")));
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The keyboard is on the dialog or in it.
        auto* shown = dialog->property("background").value<QQuickItem*>()->parentItem();
        auto* inside = view.window().activeFocusItem();
        QVERIFY(inside == shown || shown->isAncestorOf(inside));
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // The focus returns to the same card, not just to the row, and may do so only after the
        // dialog has closed, hence the wait.
        QTRY_COMPARE(focusedName(view.window()), first);
        QCOMPARE(row->property("count").toInt(), 2);
        QTest::keyClick(&view.window(), Qt::Key_Delete);
        QTRY_VERIFY(dialog->property("opened").toBool());
    }
};

// Supplies main(). The .moc include below it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestContinueShelf)
#include "test_continue_shelf.moc"
