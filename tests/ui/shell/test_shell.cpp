// SPDX-License-Identifier: GPL-3.0-or-later
// The window's frame: narrow and wide layouts, enlarging on wide screens, the theme.

#include "services/store.h"
#include "support/a11y.h"
#include "support/failing_disk.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/shell/engine.h"
#include "ui/shell/messages.h"
#include "ui/shell/theme.h"

#include <QQmlApplicationEngine>
#include <QtTest>

class TestShell : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        blockOn(app().init());
    }

    void railFromWidth840_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rail");
        QTest::newRow("839") << 839 << false;
        QTest::newRow("840") << 840 << true;
        QTest::newRow("1280") << 1280 << true;
        QTest::newRow("360") << 360 << false;
    }
    void railFromWidth840()
    {
        QFETCH(int, width);
        QFETCH(bool, rail);
        View view("Shell {}", {width, 700});
        QCOMPARE(view.root()->property("wide").toBool(), rail);
        QCOMPARE(reallyVisible(view.find("bottomBar")), !rail);
        // The five tabs are labelled in order, wherever they sit.
        for (const char* label : {"Watch", "Listen", "Read", "Words", "Profile"})
            QVERIFY2(view.shows(label), label);
    }

    void contentIsCentredUpTo1440()
    {
        View view("Shell {}", {1700, 800});
        auto* pages = view.find("tabPages");
        QCOMPARE(pages->width(), 1440.0);
        // The rest beside the rail is split evenly on both sides.
        const qreal left = pages->mapToScene({0, 0}).x();
        QCOMPARE(left - 88, 1700 - (left + 1440));
    }

    void bigScreenScale_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("scale");
        QTest::newRow("1500") << 1500 << 1.0;
        QTest::newRow("1559") << 1559 << 1.0;
        QTest::newRow("1560") << 1560 << 1.04;
        QTest::newRow("2700") << 2700 << 1.8;
        QTest::newRow("3000") << 3000 << 1.8;
    }
    void bigScreenScale()
    {
        QFETCH(int, width);
        QFETCH(double, scale);
        View view("BigScreen { Shell { objectName: 'shell'; anchors.fill: parent } }",
                  {width, 900});
        QVERIFY(qAbs(view.root()->property("factor").toDouble() - scale) < 1e-9);
        auto* shell = view.find("shell");
        QVERIFY(qAbs(shell->width() - width / scale) < 0.01);
        // A 3000 px window lays out as about 1667 px, which still has the rail.
        QVERIFY(shell->property("wide").toBool());
    }

    void switchingTabsKeepsEachScreen()
    {
        View view("Shell {}", {1000, 700});
        auto* pages = view.find("tabPages");
        // The screen under each tab; none while it is still to be made.
        auto screens = [pages] {
            QList<QQuickItem*> made;
            for (QQuickItem* page : pages->childItems())
                made << page->property("item").value<QQuickItem*>();
            return made;
        };
        QCOMPARE(screens().size(), 5);
        // Only the shown tab's screen exists at first, even once the window has drawn.
        QVERIFY(screens()[0]);
        QTest::qWait(200);
        QCOMPARE(screens().count(nullptr), 4);
        // A tab's screen is made at once when it is first chosen.
        view.click("Profile");
        QVERIFY(screens()[4]);
        QVERIFY(reallyVisible(screens()[4]));
        const QStringList labels{"Listen", "Read", "Words", "Profile", "Watch"};
        for (const QString& label : labels)
            view.click(label);
        QVERIFY(!screens().contains(nullptr));
        // From then on each tab shows the screen it had: none is made again.
        const auto before = screens();
        for (const QString& label : labels) {
            view.click(label);
            const int tab = (labels.indexOf(label) + 1) % 5;
            QCOMPARE(view.root()->property("currentTab").toInt(), tab);
            QVERIFY2(reallyVisible(before[tab]), qPrintable(label));
            QVERIFY(!reallyVisible(before[(tab + 1) % 5]));
        }
        QCOMPARE(screens(), before);
    }

    void watchTabKeepsItsScrollPosition()
    {
        View view("Shell {}", {1000, 400});
        auto* page = view.find("homePage");
        QTRY_VERIFY(page->property("contentHeight").toReal() > 700);
        page->setProperty("contentY", 200.0);
        QTRY_COMPARE(page->property("contentY").toReal(), 200.0);
        for (const QString& label : QStringList{"Listen", "Words", "Profile"}) {
            view.click(label);
            QTest::qWait(50);
            view.click("Watch");
            QTRY_VERIFY(reallyVisible(page));
            QCoreApplication::processEvents();
            QCOMPARE(page->property("contentY").toReal(), 200.0);
        }
    }

    void desktopKeys()
    {
        View view("PageStack { id: stack; focus: true; initialItem: Shell {}\n"
                  "Component.onCompleted: Nav.stack = stack }",
                  {1000, 700});
        QVERIFY(QTest::qWaitForWindowActive(&view.window()));
        auto* shell = view.root()->property("currentItem").value<QQuickItem*>();
        auto depth = [&] { return view.root()->property("depth").toInt(); };
        for (int tab : {3, 1, 4, 0, 2}) {
            QTest::keyClick(&view.window(), Qt::Key(Qt::Key_1 + tab), Qt::AltModifier);
            QCOMPARE(shell->property("currentTab").toInt(), tab);
        }
        // Ctrl+F opens the search once; a tab's key goes back to the tabs.
        QTest::keyClick(&view.window(), Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(depth(), 2);
        QTest::keyClick(&view.window(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(depth(), 2);
        QTest::keyClick(&view.window(), Qt::Key_4, Qt::AltModifier);
        QTRY_COMPARE(depth(), 1);
        QCOMPARE(shell->property("currentTab").toInt(), 3);
    }

    void quitAndFullScreenKeys()
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QQmlApplicationEngine engine;
        prepareEngine(engine);
        engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F11);
        QTRY_COMPARE(window->visibility(), QWindow::FullScreen);
        QTest::keyClick(window, Qt::Key_F11);
        QTRY_COMPARE(window->visibility(), QWindow::Windowed);
        // Ctrl+Q closes the window the way its close button does, so it is flushed the same way.
        QSignalSpy closing(window, SIGNAL(closing(QQuickCloseEvent*)));
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(closing.size(), 1);
        QTRY_VERIFY(!window->isVisible());
    }

    // At start-up the shell is made ahead of the window and handed to it: the window shows
    // that one, laid out at the window's size, with the Watch tab and the rail.
    void shellMadeAheadOfTheWindow()
    {
        QQmlApplicationEngine engine;
        prepareEngine(engine);
        QObject* const shell = makeShellAhead(engine);
        QVERIFY(shell);
        QCOMPARE(shell->parent(), &engine);
        engine.setInitialProperties({{"preparedShell", QVariant::fromValue(shell)}});
        engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* item = qobject_cast<QQuickItem*>(shell);
        QCOMPARE(item->window(), window);
        QVERIFY(window->contentItem()->isAncestorOf(item));
        window->resize(1100, 700);
        QTRY_COMPARE(item->width(), 1100.0);
        QTRY_COMPARE(item->height(), 700.0);
        QVERIFY(item->property("wide").toBool());
        QVERIFY(!reallyVisible(shell->findChild<QQuickItem*>("bottomBar")));
        QQuickItem* home = nullptr;
        QTRY_VERIFY((home = shell->findChild<QQuickItem*>("homePage")) && reallyVisible(home));
        window->resize(700, 600);
        QTRY_VERIFY(reallyVisible(shell->findChild<QQuickItem*>("bottomBar")));
        QCOMPARE(item->width(), 700.0);
    }

    // The views loaded ahead for the first frame are the app's own: a view renamed or moved
    // would leave its entry loading nothing.
    void firstViewsLoad()
    {
        QQmlEngine engine;
        prepareEngine(engine);
        const auto views = loadFirstViews(engine);
        QVERIFY(views.size() > 1);
        for (const auto& view : views) {
            QTRY_VERIFY(!view->isLoading());
            QVERIFY2(view->isReady(), qPrintable(view->errorString()));
        }
    }

    // Sections below the Watch tab's fold are made once the window has shown a frame, so the
    // first frame waits for nothing it does not show; from then on the view makes them ahead.
    void belowTheFoldWaitsForTheFirstFrame()
    {
        QQmlApplicationEngine engine;
        prepareEngine(engine);
        QObject* const shell = makeShellAhead(engine);
        auto* page = shell->findChild<QQuickItem*>("homePage");
        QVERIFY(page);
        auto made = [page](const QString& name) {
            for (QQuickItem* section : page->property("contentItem").value<QQuickItem*>()->childItems())
                for (QQuickItem* item : section->childItems())
                    if (item->objectName() == name) return true;
            return false;
        };
        QCoreApplication::processEvents();
        QCOMPARE(page->property("cacheBuffer").toInt(), 0);
        QVERIFY(made("madeRow"));
        QVERIFY(!made("dubRow"));
        engine.setInitialProperties({{"preparedShell", QVariant::fromValue(shell)}});
        engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(page->property("cacheBuffer").toInt(), 400);
        QTRY_VERIFY(made("dubRow"));
        QCOMPARE(page->property("contentY").toReal(), 0.0);
    }

    void ankiCopyShowsTheMessageBar()
    {
        SavedWord word;
        word.w = "Haus";
        word.m = "house";
        app().saveWord(word, app().langCode());
        QQmlApplicationEngine engine;
        prepareEngine(engine);
        engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* bar = window->findChild<QQuickItem*>("messageBar");
        QVERIFY(bar);
        QTRY_VERIFY(!reallyVisible(bar));
        QTest::keyClick(window, Qt::Key_4, Qt::AltModifier);
        QQuickItem* button = nullptr;
        QTRY_VERIFY((button = window->findChild<QQuickItem*>("copyForAnki")) &&
                    reallyVisible(button));
        QSignalSpy shown(&Messages::instance(), &Messages::shown);
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(shown.size(), 1);
        QTRY_VERIFY(reallyVisible(bar));
        QCOMPARE(bar->property("text").toString(),
                 "Copied. In Anki: File › Import, then paste into a .txt file first.");
        app().unsave("Haus", app().langCode());
    }

    void watchTabLeadsToProfile()
    {
        // Without an add-on link, the Watch tab's panel leads to the Profile tab.
        Profile p = app().profile();
        p.manifest.clear();
        app().updateProfile(p);
        View view("Shell {}", {1000, 700});
        QTRY_VERIFY(view.shows("Add link"));
        view.click("Add link");
        QCOMPARE(view.root()->property("currentTab").toInt(), 4);
    }

    // Without keys, the Read tab's "Set up" leads to the Profile tab.
    void readTabLeadsToProfile()
    {
        Profile p = app().profile();
        p.torbox.clear();
        app().updateProfile(p);
        View view("Shell {}", {1000, 700});
        view.root()->setProperty("currentTab", 2);
        QTRY_VERIFY(
            view.shows("Add your TorBox API key in Profile. TorBox downloads the book for you."));
        const QList<QQuickItem*> buttons = view.withText("Set up");
        QVERIFY(!buttons.isEmpty());
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(buttons.last()));
        QCOMPARE(view.root()->property("currentTab").toInt(), 4);
    }

    // The window is made without the controls' style; the controls made later still get it,
    // dark and in our colours.
    void controlsTakeTheDarkStyleInOurColours()
    {
        View view("import QtQuick.Controls.Material\n"
                  "Button { text: 'Go'; property bool dark: Material.theme === Material.Dark;"
                  " property color accent: Material.accent;"
                  " property color surface: Material.background;"
                  " property color ink: Material.foreground }",
                  {200, 100});
        QVERIFY(view.root()->property("dark").toBool());
        QCOMPARE(view.root()->property("accent").value<QColor>(), QColor(palette::accent));
        QCOMPARE(view.root()->property("surface").value<QColor>(), QColor(palette::surface));
        QCOMPARE(view.root()->property("ink").value<QColor>(), QColor(palette::text));
    }

    // Saving that starts failing is told in the window's message bar.
    void failedSaveShowsInTheMessageBar()
    {
        QQmlApplicationEngine engine;
        prepareEngine(engine);
        engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        auto* bar = window->findChild<QQuickItem*>(QStringLiteral("messageBar"));
        QVERIFY(bar);
        QVERIFY(!reallyVisible(bar));
        {
            // No file of the process may grow: the record file's journal cannot take the change.
            const FileSizeCap cap(0);
            app().setLang("fr");
            app().flush();
        }
        QVERIFY(app().saveProblem().startsWith("mirsa can't save your changes: "));
        QCOMPARE(bar->property("text").toString(), app().saveProblem());
        QTRY_VERIFY(reallyVisible(bar));
        app().setLang("de");
        app().flush();
        QVERIFY2(app().saveProblem().isEmpty(), qPrintable(app().saveProblem()));
    }

    void levelColors_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QColor>("color");
        QTest::newRow("A1") << "A1" << QColor(0xFF86E0A9);
        QTest::newRow("B2 violet") << "B2" << QColor(0xFFB39BFF);
        QTest::newRow("C2 accent") << "C2" << QColor(palette::accent);
        QTest::newRow("empty") << "" << QColor(palette::line);
        QTest::newRow("unknown") << "?" << QColor(palette::line);
    }
    void levelColors()
    {
        QFETCH(QString, level);
        QFETCH(QColor, color);
        QCOMPARE(levelColor(level), color);
    }

    // Text that helps, placeholders among it, reads at 4.5:1 on every surface; boundaries that
    // mean something (a field's outline, a "not set" dot, the focus ring, a "set" dot) at 3:1.
    void themeContrast_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("least");
        QTest::newRow("muted text") << QColor(palette::mutedText) << 4.5;
        QTest::newRow("secondary text") << QColor(palette::secondaryText) << 4.5;
        QTest::newRow("text") << QColor(palette::text) << 4.5;
        QTest::newRow("outline") << QColor(palette::outline) << 3.0;
        QTest::newRow("accent") << QColor(palette::accent) << 3.0;
        QTest::newRow("good") << QColor(palette::good) << 3.0;
    }
    void themeContrast()
    {
        QFETCH(QColor, colour);
        QFETCH(double, least);
        for (const QRgb surface :
             {palette::background, palette::bar, palette::surface, palette::card})
            QVERIFY2(contrast(colour, QColor(surface)) >= least,
                     qPrintable(QStringLiteral("%1 on %2: %3")
                                    .arg(colour.name(), QColor(surface).name())
                                    .arg(contrast(colour, QColor(surface)))));
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
