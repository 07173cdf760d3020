// SPDX-License-Identifier: GPL-3.0-or-later
// The shared view pieces: durations, initials, palettes, what a title tile says, and outside
// text shown as written.

#include "services/store.h"
#include "support/a11y.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/common/title_list.h"
#include "ui/common/widgets.h"
#include "ui/shell/theme.h"

#include <QAbstractItemModelTester>
#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>

using namespace std::chrono;

namespace {
// Checks the shared view pieces at three depths: plain functions by their return values, small QML
// snippets by the properties, pixels and accessibility nodes they show, and title lists by how
// they follow the scores stored in app(). The tests share one app() and one fake server, both set
// up in initTestCase with German as the language. Scores stay stored from one test to the next, so
// each test that stores some uses title ids of its own. The helpers here build the titles and
// scores, and search the server's request log.
Meta film(const QString& id)
{
    Meta m;
    m.id = id;
    m.type = QStringLiteral("movie");
    m.name = QStringLiteral("Film ") + id;
    return m;
}

// Whether the server was asked for `path` since its request number `from`.
bool asked(const FakeServer& server, const QString& path, qsizetype from)
{
    // `from` is the length of the log at an earlier moment and serves as an offset: with 5, the
    // first five requests are skipped and the sixth is the first one examined. It must not exceed
    // the present length.
    return std::any_of(server.requests.begin() + from, server.requests.end(),
                       [&](const FakeServer::Request& r) { return r.path() == path; });
}

// Leaves words and ranks empty, so a test that needs a known share fills them in itself, as
// tileStatusLines does for tt3.
Score scored(const QString& level, const QString& source = QStringLiteral("subtitles"))
{
    Score s;
    s.level = level;
    s.source = source;
    return s;
}
} // namespace

// The home and the server are made in initTestCase, not with the object, so their order relative
// to app().init() is spelled out there.
class TestWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Its log grows over the whole run. Tests that look for a request therefore note the length
    // first and search only what came after.
    std::unique_ptr<FakeServer> server;

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        server = std::make_unique<FakeServer>();
        // Has to come after the server exists, because the address is the server's own, and before
        // init(), so that the application starts with it. The subtitle route in tileStatusLines
        // sits under the same /os prefix.
        qputenv("MIRSA_OPENSUBTITLES_BASE", server->url("/os").toUtf8());
        blockOn(app().init());
        // The tests below store their scores under "de", and the expected texts name German, so
        // this has to be the current language.
        app().setLang(QStringLiteral("de"));
    }

    void durations_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("65 s") << qint64(65000) << "01:05";
        // One millisecond short of an hour: seconds are cut off, not rounded, or this would read
        // as an hour.
        QTest::newRow("59:59") << qint64(3599999) << "59:59";
        // 3725 s is 3600 + 2 × 60 + 5. From one hour on there are three parts, and the hour is not
        // padded to two digits.
        QTest::newRow("1:02:05") << qint64(3725000) << "1:02:05";
        QTest::newRow("10 h") << qint64(36000000) << "10:00:00";
    }
    void durations()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(fmtDur(milliseconds(ms)), text);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("plain") << "maria"
                               << "M";
        QTest::newRow("accented lower case") << "éva"
                                             << "É";
        // An e followed by a separate accent character is one letter to the reader. Taking only
        // the first code unit would lose the accent, so both must come back, with the e in upper
        // case.
        QTest::newRow("combining accent")
            << QString::fromUtf8("e\u0301lise") << QString::fromUtf8("E\u0301");
        // This character takes two UTF-16 units in a QString; returning the first alone would give
        // half a surrogate pair.
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F600 Bob")
                               << QString::fromUtf8("\U0001F600");
        QTest::newRow("empty") << ""
                               << "?";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(profileInitial(name), initial);
    }

    void palettesWrap()
    {
        // Tiles 0 to 7: seven colours, then the first again; neighbours never match.
        QCOMPARE(placeholderColor(0), QColor(0xFF2B3A55));
        QCOMPARE(placeholderColor(6), QColor(0xFF263F4D));
        QCOMPARE(placeholderColor(7), placeholderColor(0));
        // Runs over more than two rounds of the palette, so the seams at 6 to 7 and 13 to 14 are
        // covered along with the steps inside a round.
        for (int i = 0; i < 20; ++i)
            QVERIFY(placeholderColor(i) != placeholderColor(i + 1));
        // In C++ -1 % 7 is -1, which would index before the palette. A negative index has to wrap
        // to the far end instead, here to tile 6.
        QCOMPARE(placeholderColor(-1), placeholderColor(6));
        QCOMPARE(profileColor(5), profileColor(0));
        QCOMPARE(profileColor(-2), QColor(0xFF86E0A9));
    }

    void keyboardFocusAndHover()
    {
        View view("Row { property int clicks: 0; spacing: 20; y: 20; x: 20\n"
                  "PillButton { objectName: 'first'; text: 'One'; onClicked: parent.clicks++ }\n"
                  "LevelFilter { objectName: 'chip'; level: 'B1' } }",
                  {400, 100});
        // Key presses move the active focus only in an active window, so the Tab below has to wait
        // for this.
        QVERIFY(QTest::qWaitForWindowActive(&view.window()));
        auto* first = view.find("first");
        // Looks only among the control's direct children: both controls have a ring of the same
        // name, and a search of the whole view could return the other one's. The cast on the last
        // return gives both returns one type, which the lambda needs.
        auto ringOf = [](QQuickItem* item) {
            for (auto* child : item->childItems())
                if (child->objectName() == "focusRing") return child;
            return static_cast<QQuickItem*>(nullptr);
        };
        // Nothing has been focused by key yet, so a ring showing here would be there without
        // cause.
        QVERIFY(!reallyVisible(ringOf(first)));
        QTest::keyClick(&view.window(), Qt::Key_Tab);
        QVERIFY(first->hasActiveFocus());
        QVERIFY(reallyVisible(ringOf(first)));
        // The ring stands out at least 3:1 against the page.
        const QColor ring =
            ringOf(first)->property("border").value<QObject*>()->property("color").value<QColor>();
        QVERIFY(contrast(ring, Theme::background()) >= 3);
        QTest::keyClick(&view.window(), Qt::Key_Space);
        QCOMPARE(view.root()->property("clicks").toInt(), 1);
        QTest::keyClick(&view.window(), Qt::Key_Tab);
        auto* chip = view.find("chip");
        QVERIFY(chip->hasActiveFocus());
        // The ring moves along with the focus: the first control must lose it as the chip gains
        // it.
        QVERIFY(!reallyVisible(ringOf(first)));
        QVERIFY(reallyVisible(ringOf(chip)));

        // Under the pointer the chip takes a tint of its level's colour.
        const QColor idle = chip->property("color").value<QColor>();
        // The idle colour was read while the chip had focus but no pointer on it, so the change
        // can only come from hovering. It is waited for, as the tint need not arrive at once.
        QTest::mouseMove(&view.window(), centreOf(chip));
        QTRY_VERIFY(chip->property("color").value<QColor>() != idle);
    }

    // Where the keyboard is shows at least 3:1 against what was there before, on each surface
    // the controls stand on: the pixels that focus changes, compared with themselves unfocused.
    void focusIsVisible_data()
    {
        QTest::addColumn<QString>("control");
        const QStringList controls{
            "PillButton { text: 'Save' }",
            "PillButton { text: 'Sign in'; filled: false }",
            "AccentButton { text: 'Make account' }",
            "IconButton { icon: 'search'; label: 'Search'; outlined: true }",
            "LangChip { name: 'Dutch'; code: 'NL' }",
            "LangChip { name: 'Dutch'; code: 'NL'; selected: true }",
            "LevelFilter { level: 'B1' }",
            "LevelFilter { level: 'B1'; selected: true }",
            "NavDestination { label: 'Watch'; icon: 'watch'; selected: true }",
            "SheetField { width: 200; placeholderText: 'Name' }",
        };
        // Each of the ten controls is tried on each of the three surfaces, 30 rows in all. In the
        // row for "card", %1 makes the colour Theme.card, and %2 is the control's own QML. The row
        // is named after both, so a failure tells which pair is at fault.
        for (const char* surface : {"background", "surface", "card"})
            for (const QString& control : controls)
                QTest::newRow(qPrintable(QString::fromLatin1(surface) + ": " + control))
                    << QStringLiteral("Rectangle { color: Theme.%1\n"
                                      "Item { anchors.centerIn: parent; width: childrenRect.width;"
                                      " height: childrenRect.height\n%2 } }")
                           .arg(surface, control);
    }
    void focusIsVisible()
    {
        QFETCH(QString, control);
        // The control stands in the middle of its surface, with room for its ring.
        View view(control.toUtf8(), {320, 120});
        QVERIFY(QTest::qWaitForWindowActive(&view.window()));
        // Taken before any key press, as the unfocused state that the second picture is measured
        // against. Both must come from the same window and size for the pixels to correspond.
        const QImage before = view.window().grabWindow();
        QVERIFY(!before.isNull());
        QTest::keyClick(&view.window(), Qt::Key_Tab);
        // Confirms that something holds the focus before the second picture is taken.
        QVERIFY(view.window().activeFocusItem() != nullptr);
        const QImage after = view.window().grabWindow();
        const double ratio = changedContrast(before, after);
        // The ratio goes into the message, so a failure shows how far it fell short of 3.
        QVERIFY2(ratio >= 3, qPrintable(QString::number(ratio)));
    }

    // A field's placeholder reads at 4.5:1 on the field, and its outline stands out at 3:1 on
    // every surface a sheet or dialog has.
    // The busy indicator is a ring in the accent colour with one quarter open, and it turns.
    void spinnerIsAnOpenRing()
    {
        View view(R"(Rectangle { color: "black"; width: 120; height: 120
                       Spinner { x: 10; y: 10; size: 100 } })",
                  {120, 120});
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        // Which of 24 points around the stroke's middle are unlit; the others are the accent,
        // or part of it where a round end covers them.
        auto unlit = [](const QImage& shot) {
            QList<int> dark;
            int lit = 0;
            for (int k = 0; k < 24; ++k) {
                // Points lie 15° apart, clockwise from the top, starting at 7.5°. The spinner
                // covers 10 to 110, so its centre is 60, and the radius is 50 − 6.25 = 43.75. For
                // k = 0 that gives x = 65 and y = 16.
                const double angle = (k + 0.5) / 24 * 2 * M_PI, r = 50 - 100.0 / 16;
                const QColor c =
                    shot.pixelColor(int(60 + r * std::sin(angle)), int(60 - r * std::cos(angle)));
                if (c == QColor(Qt::black))
                    dark << k;
                else if (std::abs(c.hueF() - Theme::accent().hueF()) < 0.03)
                    ++lit;
            }
            // A point that is neither black nor accent-hued voids the whole picture: the empty
            // list then fails the size check below.
            return lit + dark.size() == 24 ? dark : QList<int>{};
        };
        const QList<int> first = unlit(view.window().grabWindow());
        // A quarter, less what the round ends reach into it.
        QVERIFY2(first.size() >= 4 && first.size() <= 6, qPrintable(QString::number(first.size())));
        int breaks = 0; // one stretch, around the ring if need be
        // Counts the dark points not followed by their neighbour. For 0, 1, 22, 23 only the step
        // from 1 to 22 breaks, since 23 to 0 gives (0 − 23 + 24) % 24 = 1. One stretch thus counts
        // 1 even across the top, and two stretches count 2.
        for (int i = 0; i < first.size(); ++i)
            breaks += (first[(i + 1) % first.size()] - first[i] + 24) % 24 != 1;
        QCOMPARE(breaks, 1);
        // Turning shifts the gap to other points, so sooner or later a picture differs from the
        // first.
        QTRY_VERIFY(unlit(view.window().grabWindow()) != first);
    }

    void fieldPlaceholderAndOutline()
    {
        View view("SheetField { placeholderText: 'https://…/manifest.json' }", {300, 60});
        const QColor placeholder = view.root()->property("placeholderTextColor").value<QColor>();
        auto* outline = view.find("fieldOutline");
        const QColor fill = outline->property("color").value<QColor>();
        // Text needs more contrast than a shape, hence 4.5 here and 3 for the outline below.
        QVERIFY(contrast(placeholder, fill) >= 4.5);
        const QColor edge =
            outline->property("border").value<QObject*>()->property("color").value<QColor>();
        // The outline borders the field's own fill on the inside and a sheet or dialog on the
        // outside, so it has to stand out from both.
        for (const QColor& around : {fill, Theme::surface(), Theme::card()})
            QVERIFY2(contrast(edge, around) >= 3, qPrintable(around.name()));
    }

    // A tile says what a learner sees on it, in one line a screen reader can read alone.
    void tileIsNamedByWhatItShows_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("name");
        // The parts are joined with commas in the order name, level, status. The status starts in
        // lower case, as it is now mid-sentence, and its percent sign is set off by a space.
        QTest::newRow("known share") << "B2"
                                     << "You know 66%"
                                     << "Dark, B2, you know 66 %";
        QTest::newRow("levelling") << ""
                                   << "Levelling…"
                                   << "Dark, levelling…";
        // Empty parts leave no stray comma behind.
        QTest::newRow("nothing yet") << ""
                                     << ""
                                     << "Dark";
    }
    void tileIsNamedByWhatItShows()
    {
        QFETCH(QString, level);
        QFETCH(QString, status);
        QFETCH(QString, name);
        // Comes before the view is built, so accessibility is already active when the tile is
        // created.
        activateAccessibility();
        View view(QStringLiteral("TitleTile { index: 0; name: 'Dark'; poster: ''; level: '%1'; "
                                 "status: '%2' }")
                      .arg(level, status)
                      .toUtf8(),
                  {124, 240});
        const A11yNode node = nodeOf(view.window(), view.root());
        QCOMPARE(node.role, QAccessible::Button);
        QCOMPARE(node.name, name);
    }

    void mainActionsArePills()
    {
        View view(
            "AccentButton { property int clicks: 0; text: 'Make account'; onClicked: clicks++ }",
            {300, 100});
        QVERIFY(QTest::qWaitForWindowActive(&view.window()));
        auto* pill = view.find("accentPill");
        // With a height of 0 the radius check below would hold for a pill that is not there.
        QVERIFY(pill->height() > 0);
        QCOMPARE(pill->property("radius").toReal(), pill->height() / 2);
        QCOMPARE(pill->property("color").value<QColor>(), Theme::accent());

        // Like the other pills: the accent ring under Tab, pressed by Space or Enter.
        auto* ring = view.find("focusRing");
        QVERIFY(!reallyVisible(ring));
        QTest::keyClick(&view.window(), Qt::Key_Tab);
        QVERIFY(reallyVisible(ring));
        QTest::keyClick(&view.window(), Qt::Key_Space);
        // Qt tells the main Return key from the keypad's Enter, so each is pressed. With Space
        // that makes the three clicks expected.
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QTest::keyClick(&view.window(), Qt::Key_Enter);
        QCOMPARE(view.root()->property("clicks").toInt(), 3);
    }

    void longestTileStatusFits()
    {
        View view("TitleTile { index: 0; name: 'Frozen'; poster: ''; level: 'A2'; "
                  "status: 'Level from English subs' }",
                  {124, 240});
        auto* status = view.find("tileStatus");
        QVERIFY(!status->property("truncated").toBool());
        // The text's box is brought into the tile's coordinates, then held against implicitHeight,
        // the height the tile asks for, which need not be the height it is given here.
        const QRectF box = status->mapRectToItem(view.root(), status->boundingRect());
        QVERIFY2(box.bottom() <= view.root()->implicitHeight(), qPrintable(QString::number(box.bottom())));
    }

    void tileStatusLines()
    {
        auto& s = app();
        blockOn(s.storeScore("de", "tt1", scored("B1", "english")));
        blockOn(s.storeScore("de", "tt2", scored("A2", "other:es")));
        Score known = scored("B2");
        // Of 834 + 166 = 1000 occurrences, the common word makes up 83.4 %, which shows as 83%.
        // The word at rank 40000 has to count as unknown for that to come out.
        known.words = {{"und", 834}, {"zwergpinguin", 166}};
        known.ranks = {{"und", 3}, {"zwergpinguin", 40000}};
        blockOn(s.storeScore("de", "tt3", known));
        // A stored empty score means the search is over and found nothing. That differs from tt5
        // below, for which nothing was ever stored and which still reads as being levelled.
        blockOn(s.storeScore("de", "tt4", std::nullopt));
        QCOMPARE(tileStatus(film("tt1")), "Level from English subs");
        QCOMPARE(tileStatus(film("tt2")), "Level from Spanish subs");
        QCOMPARE(tileStatus(film("tt3")), "You know 83%");
        QCOMPARE(tileStatus(film("tt4")), "No German subs found");
        QCOMPARE(tileStatus(film("tt5")), "Levelling…");
        // An estimate being replaced by a real level says so.
        server->route("/os/subtitles/movie/tt2.json", [](const FakeServer::Request&) {
            auto r = FakeServer::json({{"subtitles", Json::array()}});
            // Holds the answer back for three seconds, so the title is still being scored while
            // the checks below run.
            r.delayMs = 3000;
            return r;
        });
        // tt2 already has a level estimated from Spanish subtitles. Queuing it again must keep
        // that estimate on show, marked ≈, not fall back to the text for an unscored title.
        s.queueScore(film("tt2"));
        QVERIFY(s.isScoring("tt2"));
        QCOMPARE(tileStatus(film("tt2")), "≈ from Spanish subs");
        // A language whose words cannot be levelled says nothing.
        s.setLang("ja");
        QCOMPARE(tileStatus(film("tt6")), QString());
        // Back to the language that the following tests store their scores under.
        s.setLang("de");
    }

    void filterKeepsOnlyThatLevel()
    {
        auto& s = app();
        blockOn(s.storeScore("de", "tt20", scored("B1")));
        blockOn(s.storeScore("de", "tt21", scored("A1")));
        const QList<Meta> titles{film("tt20"), film("tt21"), film("tt22"), film("tt23")};
        // Stored after the list of titles was made: the filter has to look up levels when it is
        // called, not rely on anything in the titles themselves.
        blockOn(s.storeScore("de", "tt23", scored("B1")));
        // "All" keeps tt22 too, although it has no score. Under a given level an unscored title
        // drops out.
        QCOMPARE(filterByLevel(titles, "All").size(), 4);
        const auto b1 = filterByLevel(titles, "B1");
        QCOMPARE(b1.size(), 2);
        // The matches keep the order they had in the input.
        QCOMPARE(b1[0].id, "tt20");
        QCOMPARE(b1[1].id, "tt23");
        QVERIFY(filterByLevel(titles, "C2").isEmpty());
    }

    void titleListFollowsScoresAndFilter()
    {
        TitleList list;
        // Attached before the first change, so it watches every insertion and removal the list
        // announces and fails the test when they do not fit the model's contents.
        QAbstractItemModelTester tester(&list);
        list.setTitles({film("tt30"), film("tt31")});
        list.setLevel("C1");
        // Neither title has a score yet, so a filter for one level hides both.
        QCOMPARE(list.count(), 0);
        blockOn(app().storeScore("de", "tt31", scored("C1")));
        // The new score reaches the list through AppState's notification.
        QCOMPARE(list.count(), 1);
        // Row 0 is tt31 here, though it was set second: rows count what passes the filter, not the
        // titles behind it.
        QCOMPARE(list.data(list.index(0), TitleList::LevelRole).toString(), "C1");
        list.setLevel("All");
        QCOMPARE(list.count(), 2);
        // Titles already in the list stay, so the count goes from 2 to 3.
        list.append({film("tt32")});
        QCOMPARE(list.count(), 3);
    }

    void rowShowsNoteWhenFilterEmptiesIt()
    {
        View view("PosterRow { width: 600 }", {600, 300});
        TitleList list;
        // tt40 is never scored, so the B1 filter leaves the row with a title behind it but nothing
        // to show, which is the case the note is for.
        list.setTitles({film("tt40")});
        list.setLevel("B1");
        view.root()->setProperty("titles", QVariant::fromValue(&list));
        QVERIFY(
            view.shows("Nothing scored at this level yet. More titles get scored as you browse."));
        list.setLevel("All");
        QTRY_VERIFY(view.shows("Film tt40"));
        QVERIFY(
            !view.shows("Nothing scored at this level yet. More titles get scored as you browse."));
    }

    // Titles, names and descriptions from outside reach the views as written: markup in them
    // neither styles the text nor fetches what it names.
    void outsideTextIsPlain_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("title tile and its poster placeholder") << "tile";
        QTest::newRow("continue card") << "continue";
        QTest::newRow("remove dialog title") << "dialog";
        QTest::newRow("episode card") << "episode";
    }
    void outsideTextIsPlain()
    {
        QFETCH(QString, where);
        server->route("/control.png", FakeServer::png(QImage(4, 4, QImage::Format_RGB32)));
        // Contains double quotes but no single ones, so it can be wrapped in single quotes as a
        // QML string without escaping.
        const QString markup = "<img src=\"" + server->url("/x.png") + "\"><b>Bold</b>";
        const QByteArray quoted = "'" + markup.toUtf8() + "'";
        TitleList titles;
        Meta named = film("tt90");
        named.name = markup;
        titles.setTitles({named});
        WatchEntry entry;
        entry.k = QStringLiteral("tt91");
        entry.kind = QStringLiteral("video");
        entry.t = markup;
        entry.p = 60000;
        entry.d = 600000;
        // The continue shelf is handed nothing by the test, so its card has to come from this
        // record, which must be in place before the view is made.
        app().recordWatch("de", entry);
        const QHash<QString, QByteArray> views{
            {"tile", "PosterRow { width: 600 }"},
            {"continue", "ContinueShelf { width: 900 }"},
            {"dialog", "Item { RemoveDialog { id: d }\n"
                       "function ask() { d.ask(" +
                           quoted +
                           ", 'k', 'Remove it?', 400) }\n"
                           "function shut() { d.close() }\n"
                           "readonly property bool open: d.visible }"},
            {"episode",
             "EpisodeCard { heading: " + quoted + "; synopsis: " + quoted + "; picture: '' }"},
        };
        // Earlier rows asked the same server for the same control picture. Counting from here
        // keeps their requests out of this row's checks.
        const qsizetype from = server->requests.size();
        View view(views.value(where), {900, 600});
        // An open dialog is closed before its window goes, whatever the outcome.
        const auto shut = qScopeGuard([&] {
            // Runs when the test returns, also after a failed check, which leaves the function
            // early. The guard is declared after the view and so goes first, while the view can
            // still be called.
            if (where != "dialog") return;
            QMetaObject::invokeMethod(view.root(), "shut");
            (void)QTest::qWaitFor([&] { return !view.root()->property("open").toBool(); });
        });
        if (where == "tile") view.root()->setProperty("titles", QVariant::fromValue(&titles));
        if (where == "dialog") QMetaObject::invokeMethod(view.root(), "ask");

        // Waited for, since the row and the dialog get their content only after the view has been
        // built.
        QTRY_VERIFY(view.shows(markup));
        // Every item carrying the markup is checked, as one view may show it in several places;
        // the episode card takes it as both heading and synopsis.
        for (QQuickItem* item : view.withText(markup)) {
            QCOMPARE(item->property("textFormat").toInt(), int(Qt::PlainText));
            // Laid out as the characters written, tags and all, not as a bold word.
            const qreal written =
                QFontMetricsF(item->property("font").value<QFont>()).horizontalAdvance(markup);
            // The padding is taken off because the font's measure covers only the characters.
            const qreal laidOut = item->implicitWidth() - item->property("leftPadding").toReal() -
                                  item->property("rightPadding").toReal();
            // Five per cent leaves room for rounding between the two ways of measuring. Rendered
            // as markup, only the word Bold would be left, far narrower than that.
            QVERIFY2(qAbs(laidOut - written) < 0.05 * written,
                     qPrintable(QStringLiteral("%1 wide, %2 written").arg(laidOut).arg(written)));
        }
        // A picture asked for afterwards through the same engine has come: the one named in
        // the markup would have been asked for before it.
        QQmlComponent later(view.window().engine());
        later.setData("import QtQuick\nImage { source: '" + server->url("/control.png").toUtf8() +
                          "' }",
                      QUrl());
        std::unique_ptr<QObject> image(later.create());
        QVERIFY(image);
        // This has to come first: until the control picture has been asked for, the absence of the
        // other request proves nothing.
        QTRY_VERIFY(asked(*server, "/control.png", from));
        QVERIFY(!asked(*server, "/x.png", from));
        // The record would otherwise stay in the shared app() after this row.
        app().removeWatch(entry.k);
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
