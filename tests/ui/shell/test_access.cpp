// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window with the keyboard alone and through a screen reader's eyes: what Tab
// reaches on each screen and in what order, what Enter, Space, Escape and the arrows do, what
// the accessible tree names and with what state, and where the keyboard goes around sheets and
// pages.

#include "services/store.h"
#include "support/a11y.h"
#include "support/fake_catalogue.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/shell/engine.h"
#include "ui/watch/shelf_rows.h"

#include <QAccessibleActionInterface>
#include <QQmlApplicationEngine>
#include <QScopeGuard>
#include <QtTest>

namespace {

// The app's window, as the app makes it.
class AppWindow {
public:
    explicit AppWindow(QSize size = {1280, 800})
    {
        prepareEngine(_engine);
        _engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
        _window = qobject_cast<QQuickWindow*>(_engine.rootObjects().value(0));
        if (!_window) qFatal("no window");
        _window->resize(size);
        if (!QTest::qWaitForWindowActive(_window)) qFatal("window not active");
    }
    QQuickWindow& window() { return *_window; }
    // The shell under the page stack.
    QObject* shell() const { return find(QStringLiteral("tabPages"))->parentItem()->parentItem(); }
    int depth() const
    {
        for (auto* item : allItems(_window->contentItem()))
            if (item->inherits("QQuickStackView")) return item->property("depth").toInt();
        return 0;
    }
    int tab() const { return shell()->property("currentTab").toInt(); }
    QQuickItem* find(const QString& objectName) const
    {
        for (auto* item : allItems(_window->contentItem()))
            if (item->objectName() == objectName) return item;
        return nullptr;
    }
    // The visible item a screen reader knows by this name.
    QQuickItem* named(const QString& name) const
    {
        for (const auto& node : accessibleTree(*_window))
            if (node.name == name)
                if (auto* item = qobject_cast<QQuickItem*>(node.object)) return item;
        return nullptr;
    }
    A11yNode node(const QString& name) { return nodeOf(*_window, named(name)); }
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(_window, Qt::Key(key), mods);
    }
    // Shows a tab the way the keyboard does, and lets its screen settle.
    void choose(int tab)
    {
        key(Qt::Key_1 + tab, Qt::AltModifier);
        QTRY_COMPARE(this->tab(), tab);
        QTest::qWait(50);
    }
    // Presses Tab until the named control has the keyboard; false when it never comes.
    bool tabTo(const QString& name, int most = 80)
    {
        for (int i = 0; i < most; ++i)
            if (::tabTo(*_window) == name) return true;
        return false;
    }
    QString focused() { return focusedName(*_window); }
    // The popup, on the overlay, that holds the keyboard; null when it is behind every popup.
    QQuickItem* focusedPopup() const
    {
        for (auto* item = _window->activeFocusItem(); item; item = item->parentItem())
            if (item->inherits("QQuickPopupItem")) return item;
        return nullptr;
    }

private:
    QQmlApplicationEngine _engine;
    QQuickWindow* _window = nullptr;
};

bool press(AppWindow& w, const QString& name, const QString& action)
{
    auto* item = w.named(name);
    if (!item) return false;
    auto* actions = QAccessible::queryAccessibleInterface(item)->actionInterface();
    if (!actions || !actions->actionNames().contains(action)) return false;
    actions->doAction(action);
    return true;
}

void setTmdbKey(const QString& key)
{
    Profile p = app().profile();
    p.tmdb = key;
    app().updateProfile(p);
}

// A TMDB key, and so the Watch tab's shelves, until the guard goes.
auto withShelves()
{
    setTmdbKey(QStringLiteral("good"));
    return qScopeGuard([] { setTmdbKey({}); });
}

bool checked(AppWindow& w, const QString& name)
{
    return w.node(name).state.checked;
}

// The active profile's languages, as the chips and the Profile tab show them.
const QStringList myLangs{"Levantine Arabic", "Dutch", "German", "Spanish", "French", "Turkish"};
const QStringList tabs{"Watch", "Listen", "Read", "Words", "Profile"};
const QStringList levels{"Level A1", "Level A2", "Level B1", "Level B2", "Level C1", "Level C2"};

} // namespace

class TestAccess : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<FakeCatalogue> fake;

private Q_SLOTS:
    void initTestCase()
    {
        activateAccessibility();
        home = std::make_unique<TestHome>();
        fake = std::make_unique<FakeCatalogue>();
        blockOn(app().init());
        StateTestSeam::scaleTimers(app(), 0.01);
        // The TMDB panel and no shelves: the Watch tab as a learner first sees it.
        Profile p = app().profile();
        p.tmdb.clear();
        p.manifest.clear();
        app().updateProfile(p);
        QCOMPARE(app().profile().langs.size(), myLangs.size());
    }

    void init() { app().setLang(app().profile().langs.value(1)); }

    // Every control a tap or a click reaches is in the accessible tree, with a role a screen
    // reader knows and a name.
    void everyControlIsNamed_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("opener");
        QTest::newRow("watch") << 0 << "";
        QTest::newRow("words") << 3 << "";
        QTest::newRow("profile") << 4 << "";
        QTest::newRow("search") << 0 << "Search";
        QTest::newRow("edit sheet") << 4 << "Me, in use: edit";
        QTest::newRow("account sheet") << 4 << "Make account";
        QTest::newRow("key dialog") << 4 << "Add TMDB key";
    }
    void everyControlIsNamed()
    {
        QFETCH(int, tab);
        QFETCH(QString, opener);
        AppWindow w;
        w.choose(tab);
        if (!opener.isEmpty()) {
            QVERIFY(w.tabTo(opener));
            w.key(Qt::Key_Return);
            QTest::qWait(400);
        }
        const auto problems = a11yProblems(w.window(), w.window().contentItem());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        // No two buttons say the same thing for different rows.
        QVERIFY(!w.named("Add key"));
    }

    // What a screen reader hears: roles, names and states for the cases that matter.
    void rolesNamesAndStates()
    {
        AppWindow w;
        // The language chips and the level filter: one of a set, the chosen one checked.
        const QString current = myLangs.value(1);
        QCOMPARE(w.node(current).role, QAccessible::RadioButton);
        QVERIFY(checked(w, current));
        QVERIFY(!checked(w, "German"));
        QVERIFY(checked(w, "All levels"));
        QVERIFY(!checked(w, "Level B2"));
        QCOMPARE(w.node("Add TMDB key").role, QAccessible::Button);
        QCOMPARE(w.node("Add manifest link").role, QAccessible::Button);
        QCOMPARE(w.node("Profile").role, QAccessible::PageTab);
        QVERIFY(w.node("Watch").state.selected);
        QVERIFY(!w.node("Words").state.selected);
        // Headings and the level card are static text.
        QCOMPARE(w.node("SHOW LEVEL").role, QAccessible::StaticText);
        const A11yNode level = nodeOf(w.window(), w.find("learnerLevel"));
        QCOMPARE(level.role, QAccessible::StaticText);
        QVERIFY(!level.name.isEmpty());

        w.choose(4);
        // Switches are check boxes named by their rows, checked as the rows are.
        for (const QString& lang : myLangs) {
            QCOMPARE(w.node(lang).role, QAccessible::CheckBox);
            QVERIFY2(checked(w, lang), qPrintable(lang));
        }
        QVERIFY(!checked(w, "Italian"));
        QCOMPARE(w.node("Choose the source myself").role, QAccessible::CheckBox);
        for (const char* service : {"TMDB", "Groq", "TorBox"})
            QCOMPARE(w.node(QStringLiteral("Add %1 key").arg(service)).role, QAccessible::Button);
        QCOMPARE(w.node("Who’s watching?").role, QAccessible::StaticText);

        w.choose(3);
        QCOMPARE(w.node("Saved · 0").role, QAccessible::RadioButton);
        QVERIFY(checked(w, "Saved · 0"));
        QVERIFY(!checked(w, "Known · 0"));
    }

    // Sheets and dialogs are named by their titles, and their fields by their labels.
    void sheetsAndFieldsAreNamed_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("edit") << "Me, in use: edit"
                              << "Edit Me" << QStringList{"Name", "AIOStreams manifest link"};
        QTest::newRow("make account")
            << "Make account"
            << "Make a mirsa account" << QStringList{"Name", "Email", "Password"};
        QTest::newRow("sign in") << "Sign in"
                                 << "Sign in to mirsa" << QStringList{"Email", "Password"};
        QTest::newRow("key") << "Add Groq key"
                             << "Groq" << QStringList{"Groq"};
    }
    void sheetsAndFieldsAreNamed()
    {
        QFETCH(QString, opener);
        QFETCH(QString, title);
        QFETCH(QStringList, fields);
        AppWindow w;
        w.choose(4);
        QVERIFY(press(w, opener, QAccessibleActionInterface::pressAction()));
        QTRY_VERIFY(w.focusedPopup());
        QTest::qWait(300);
        const A11yNode sheet = nodeOf(w.window(), w.focusedPopup());
        QCOMPARE(sheet.role, QAccessible::Dialog);
        QCOMPARE(sheet.name, title);
        for (const QString& field : fields) {
            const auto nodes = accessibleTree(w.window());
            QVERIFY2(std::any_of(nodes.begin(), nodes.end(),
                                 [&](const A11yNode& n) {
                                     return n.role == QAccessible::EditableText && n.name == field;
                                 }),
                     qPrintable(field));
        }
    }

    // Tab walks each screen in reading order: the tabs, then the screen from the top.
    void tabOrder_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("watch") << 0
                               << tabs + QStringList{"Search", "Profile"} + myLangs +
                                      QStringList{"Add manifest link", "Add TMDB key",
                                                  "All levels"} +
                                      levels;
        QTest::newRow("words") << 3
                               << tabs + myLangs + levels + QStringList{"Saved · 0", "Known · 0"};
        QTest::newRow("profile") << 4
                                 << tabs + QStringList{"Make account",           "Sign in",
                                                       "Me, in use: edit",       "Add profile",
                                                       "Add manifest link",      "Add TMDB key",
                                                       "Add Subtitle maker key", "Add Groq key",
                                                       "Add TorBox key"};
    }
    void tabOrder()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, order);
        AppWindow w;
        w.choose(tab);
        QStringList reached;
        for (int i = 0; i < order.size(); ++i)
            reached << tabTo(w.window());
        QCOMPARE(reached, order);
        // Shift+Tab walks back the same way.
        QStringList back;
        for (int i = 1; i < order.size(); ++i)
            back.prepend(tabTo(w.window(), true));
        QCOMPARE(back, order.mid(0, order.size() - 1));
    }

    // In a narrow window the tabs sit at the bottom, so they come last.
    void narrowWindowReachesTheBarLast()
    {
        AppWindow w({600, 800});
        QCOMPARE(tabTo(w.window()), "Search");
        QCOMPARE(tabTo(w.window(), true), "Profile");
        QCOMPARE(nodeOf(w.window(), w.window().activeFocusItem()).role, QAccessible::PageTab);
    }

    // Enter and Space do what a click does, and so does a screen reader's press.
    void enterSpaceAndPressDoWhatAClickDoes_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("check");
        for (const char* how : {"Return", "Enter", "Space", "press"}) {
            const QByteArray h(how);
            QTest::newRow("tab " + h) << 0 << "Words" << how << "tab 3";
            QTest::newRow("level " + h) << 0 << "Level B1" << how << "Level B1";
            QTest::newRow("language " + h) << 0 << "German" << how << "German";
            QTest::newRow("switch " + h) << 4 << "Italian" << how << "Italian";
            QTest::newRow("segment " + h) << 3 << "Known · 0" << how << "Known · 0";
            QTest::newRow("sheet " + h) << 4 << "Sign in" << how << "sheet";
        }
    }
    void enterSpaceAndPressDoWhatAClickDoes()
    {
        QFETCH(int, tab);
        QFETCH(QString, control);
        QFETCH(QString, how);
        QFETCH(QString, check);
        AppWindow w;
        w.choose(tab);
        if (how == "press") {
            QVERIFY(press(w, control, QAccessibleActionInterface::pressAction()));
        } else {
            QVERIFY(w.tabTo(control));
            w.key(how == "Return"  ? Qt::Key_Return
                  : how == "Enter" ? Qt::Key_Enter
                                   : Qt::Key_Space);
        }
        if (check.startsWith("tab "))
            QTRY_COMPARE(w.tab(), check.mid(4).toInt());
        else if (check == "sheet")
            QTRY_VERIFY(w.focusedPopup());
        else
            QTRY_VERIFY(checked(w, check));
        if (control == "Italian") {
            // Italian was not among the learner's languages: off again, as it was.
            QCOMPARE(app().profile().langs.size(), myLangs.size() + 1);
            Profile p = app().profile();
            p.langs.removeAll(QStringLiteral("it"));
            app().updateProfile(p);
            QTRY_VERIFY(!checked(w, control));
        }
    }

    // A sheet takes the keyboard when it opens, keeps Tab inside, takes it back from the page
    // behind, closes on Escape and gives the keyboard back to the control that opened it.
    void sheetTakesAndGivesBackTheKeyboard_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("edit sheet") << "Me, in use: edit";
        QTest::newRow("account sheet") << "Sign in";
        QTest::newRow("key dialog") << "Add TMDB key";
    }
    void sheetTakesAndGivesBackTheKeyboard()
    {
        QFETCH(QString, opener);
        AppWindow w;
        w.choose(4);
        QVERIFY(w.tabTo(opener));
        w.key(Qt::Key_Return);
        QTRY_VERIFY(w.focusedPopup());
        auto* sheet = w.focusedPopup();
        for (int i = 0; i < 20; ++i) {
            w.key(Qt::Key_Tab);
            QVERIFY2(w.focusedPopup() == sheet, qPrintable(QString::number(i)));
        }
        QTest::qWait(300);
        // Something behind the sheet is given the keyboard: the sheet takes it back, and the
        // page behind stays where it was.
        QQuickItem* page = w.named("Italian");
        while (page && !page->inherits("QQuickFlickable"))
            page = page->parentItem();
        QVERIFY(page);
        const qreal scrolled = page->property("contentY").toReal();
        w.named("Italian")->forceActiveFocus();
        QCOMPARE(w.focusedPopup(), sheet);
        QTest::qWait(50);
        QCOMPARE(page->property("contentY").toReal(), scrolled);
        w.key(Qt::Key_Escape);
        QTRY_VERIFY(!sheet->isVisible());
        QTRY_COMPARE(w.focused(), opener);
    }

    // Escape leaves the search page, from the field too, and the keyboard goes back to the
    // button that opened it.
    void escapeLeavesTheSearchPage()
    {
        AppWindow w;
        QVERIFY(w.tabTo("Search"));
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.depth(), 2);
        QTRY_COMPARE(w.focused(), "Search titles");
        // Neither a trap nor a dead end: Back is reached and the field again.
        QCOMPARE(tabTo(w.window()), "Back");
        QCOMPARE(tabTo(w.window()), "Search titles");
        for (const char c : {'m', 'a', 'n', 'y'})
            QTest::keyClick(&w.window(), c);
        QCOMPARE(tabTo(w.window()), "Clear");
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.depth(), 1);
        QTRY_COMPARE(w.focused(), "Search");
    }

    // A row of tiles is one Tab stop: the arrows move along it and between rows.
    void arrowsMoveInAndBetweenRows()
    {
        AppWindow w;
        QVERIFY(w.tabTo("Level C2"));
        w.key(Qt::Key_Tab);
        auto rowOf = [&w] {
            auto* tile = w.window().activeFocusItem();
            return tile ? tile->parentItem()->parentItem() : nullptr;
        };
        auto* first = rowOf();
        QVERIFY(first);
        QCOMPARE(first->objectName(), "posterList");
        const QString tile = w.focused();
        QCOMPARE(w.node(tile).role, QAccessible::Button);
        w.key(Qt::Key_Right);
        QVERIFY(w.focused() != tile);
        QCOMPARE(rowOf(), first);
        w.key(Qt::Key_Left);
        QCOMPARE(w.focused(), tile);
        w.key(Qt::Key_Down);
        auto* second = rowOf();
        QVERIFY(second != first);
        QCOMPARE(second->objectName(), "posterList");
        w.key(Qt::Key_Up);
        QCOMPARE(rowOf(), first);
        // Tab leaves the row as a whole.
        w.key(Qt::Key_Tab);
        QVERIFY(rowOf() != first);
    }

    // A shelf's full page: named controls, one Tab stop for the grid, and Escape back to the
    // button that opened it.
    void shelfPageByKeyboard()
    {
        const auto shelves = withShelves();
        AppWindow w;
        const QString seeAll = QStringLiteral("See all ") + homeShelves().first().title;
        QTRY_VERIFY(w.named(seeAll));
        QVERIFY(w.tabTo(seeAll));
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.depth(), 2);
        QTest::qWait(400);
        const auto problems = a11yProblems(w.window(), w.window().contentItem());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        QCOMPARE(tabTo(w.window()), "Back");
        QCOMPARE(tabTo(w.window()), "All levels");
        QVERIFY(w.tabTo("Level C2"));
        // The grid is one Tab stop, named by the shelf; its tiles take the arrows.
        auto* grid = w.find("shelfGrid");
        const A11yNode gridNode = nodeOf(w.window(), grid);
        QCOMPARE(gridNode.role, QAccessible::List);
        QVERIFY(gridNode.name.startsWith(homeShelves().first().title));
        const QString tile = tabTo(w.window());
        QVERIFY(grid->isAncestorOf(w.window().activeFocusItem()));
        w.key(Qt::Key_Right);
        QVERIFY(w.focused() != tile);
        QVERIFY(grid->isAncestorOf(w.window().activeFocusItem()));
        // Escape from anywhere on the page leaves it.
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.depth(), 1);
        QTRY_COMPARE(w.focused(), seeAll);
    }

    // Sections of the Watch tab made again on scrolling back up take their place in reading
    // order, so Tab and Shift+Tab still walk the page from top to bottom.
    void sectionsStayInReadingOrder()
    {
        const auto shelves = withShelves();
        AppWindow w({1280, 600});
        auto* page = w.find("homePage");
        QTRY_VERIFY(page->property("count").toInt() > 10);
        auto* content = page->property("contentItem").value<QQuickItem*>();
        auto order = [content] {
            QList<int> out;
            for (auto* child : content->childItems())
                if (child->isVisible()) out << child->property("index").toInt();
            return out;
        };
        // A jump to the end makes the last sections from the bottom up.
        for (const char* end : {"positionViewAtEnd", "positionViewAtBeginning"}) {
            QMetaObject::invokeMethod(page, end);
            QTest::qWait(300);
            QList<int> sorted = order();
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(order(), sorted);
            QVERIFY(sorted.size() > 1);
        }
    }

    // A control that takes the keyboard below the fold is scrolled into view.
    void focusBelowTheFoldScrollsIntoView_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("profile") << 4
                                 << QStringList{"Add TorBox key", "Choose the source myself",
                                                "Turkish", "Mandarin"};
        QTest::newRow("words") << 3 << QStringList{"Level C2", "Known · 0"};
        QTest::newRow("watch") << 0 << QStringList{"Level C2"};
    }
    void focusBelowTheFoldScrollsIntoView()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, names);
        AppWindow w({1280, 420});
        w.choose(tab);
        for (const QString& name : names) {
            QVERIFY2(w.tabTo(name), qPrintable(name));
            const auto* item = w.window().activeFocusItem();
            const QRectF box = item->mapRectToScene(item->boundingRect());
            QVERIFY2(
                box.top() >= 0 && box.bottom() <= 420,
                qPrintable(
                    QStringLiteral("%1 at %2..%3").arg(name).arg(box.top()).arg(box.bottom())));
        }
    }
};

QTEST_MAIN(TestAccess)
#include "test_access.moc"
