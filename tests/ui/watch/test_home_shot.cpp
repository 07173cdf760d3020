// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window on the Watch tab, drawn for real under Xvfb against a fake catalogue, and
// saved as a picture for a person to look at.

#include "platform/image_cache.h"
#include "services/store.h"
#include "support/fake_catalogue.h"
#include "support/shot.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/search/title_search_controller.h"
#include "ui/shell/engine.h"
#include "ui/shell/fonts.h"
#include "ui/shell/theme.h"
#include "ui/watch/home_controller.h"
#include "ui/watch/shelf_screen_controller.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// Seeds one profile, its German progress and six stored scores, then loads the application's own
// QML and walks it from the home page through its shelves and one shelf's page to a search, saving
// a picture at each stop. The seeding is finished before the engine exists, so the window finds
// its state ready. The walk is one long case: each step starts from where the last one left the
// window. Between steps it waits for the controllers or the image cache to report, then a little
// longer for drawing.
Q_IMPORT_QML_PLUGIN(MirsaPlugin)

namespace {

// A level of which `known` percent are very frequent words (known) and the rest very rare ones.
Score levelled(const QString& level, int known)
{
    // The two counts add up to 100, so the share known equals the argument: 81 gives 81
    // occurrences of the frequent word and 19 of the rare one.
    Score s;
    s.level = level;
    s.source = QStringLiteral("subtitles");
    s.words = {{QStringLiteral("und"), known}, {QStringLiteral("zwergpinguin"), 100 - known}};
    s.ranks = {{QStringLiteral("und"), 3}, {QStringLiteral("zwergpinguin"), 40000}};
    return s;
}

} // namespace

class TestHomeShot : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Declared after the home, so it is destroyed before it.
    std::unique_ptr<FakeCatalogue> fake;

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        fake = std::make_unique<FakeCatalogue>(true);
        fake->perPage = 12;
        // Levelling stays under way while the picture is taken.
        fake->subsDelayMs = 20000;
        loadFonts();
        useStyle();
        blockOn(app().init());
        app().setLang(QStringLiteral("de"));
        // This is a copy: nothing changes in the app until updateProfile() takes it back.
        Profile p = app().profile();
        p.name = QStringLiteral("Lena");
        p.tmdb = QStringLiteral("demo");
        p.manifest = QStringLiteral("http://127.0.0.1:1/manifest.json");
        app().updateProfile(p);
        // A reference this time, so the assignments below change the app's own progress at once.
        Progress& progress = app().progressFor(QStringLiteral("de"));
        progress.level = QStringLiteral("B1");
        // Lies between the two ranks that levelled() gives out, 3 and 40000, which is what splits
        // them into known and unknown.
        progress.base = 2900;
        progress.checks = 3;
        const QList<std::tuple<const char*, const char*, const char*, int>> known{
            {"series", "Dark", "B1", 81},  {"series", "Babylon Berlin", "B2", 72},
            {"series", "Kleo", "B1", 86},  {"movie", "Good Bye Lenin!", "A2", 93},
            {"movie", "Frozen", "A2", 95}, {"series", "Peppa Pig", "A1", 98},
        };
        for (const auto& [type, name, level, share] : known) {
            const QString id = FakeCatalogue::idOf(type, name);
            // A film's score is kept under its bare id, a series' under its first episode, the id
            // with ":1:1" added. The type is a C string, so == would compare addresses and not
            // text.
            const QString scoreId = qstrcmp(type, "movie") == 0 ? id : id + ":1:1";
            blockOn(app().storeScore("de", scoreId, levelled(level, share)));
        }
    }

    void watchTabAsDrawn()
    {
        QQmlApplicationEngine engine;
        prepareEngine(engine);
        engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
        // value(0) gives null when the QML failed to load, where indexing the empty list would
        // crash.
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        window->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* ctl = window->findChild<HomeController*>();
        QVERIFY(ctl);
        QTRY_VERIFY_WITH_TIMEOUT(ctl->rowsLoaded(), 15000);
        QCOMPARE(ctl->shelves()->rowCount(), 14);
        for (int i = 0; i < 14; ++i)
            QTRY_VERIFY(!ctl->shelves()->at(i)->loading());
        // The posters in view arrive and are decoded.
        QTRY_VERIFY_WITH_TIMEOUT(ImageCache::instance().count() >= 14, 15000);
        // The cache count tells that the images are there, not that a frame showing them has been
        // drawn.
        QTest::qWait(500);

        const QImage shot = window->grabWindow();
        // The grab is in device pixels: at a ratio of 2 it is 2560 by 1600.
        QCOMPARE(shot.size(), QSize(1280, 800) * window->devicePixelRatio());
        QVERIFY(saveShot(shot, "home_screen.png"));
        // A drawn page, not an empty window: posters, text and chips give many colours.
        QSet<QRgb> colours;
        // Every third pixel both ways is enough: 427 by 267 samples at a ratio of 1.
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                colours.insert(shot.pixel(x, y));
        QVERIFY2(colours.size() > 1000, qPrintable(QString::number(colours.size())));

        // Further down: the TMDB shelves.
        auto* page = window->findChild<QObject*>(QStringLiteral("homePage"));
        QVERIFY(page);
        page->setProperty("contentY", 1000);
        // The count includes the posters already loaded at the top, so this is a total and not 40
        // new ones.
        QTRY_VERIFY_WITH_TIMEOUT(ImageCache::instance().count() >= 40, 15000);
        QTest::qWait(500);
        QVERIFY(saveShot(window->grabWindow(), "home_screen_shelves.png"));

        // A shelf's own page, and the search with its results.
        QVERIFY(clickShown(window, "text", QStringLiteral("See all")));
        QTRY_VERIFY(window->findChild<ShelfScreenController*>());
        auto* shelf = window->findChild<ShelfScreenController*>();
        // At 12 titles a page, three pages give only 36, so the shelf has to fetch further pages
        // by itself to pass 40.
        QTRY_VERIFY_WITH_TIMEOUT(shelf->items()->count() > 40 && !shelf->loading(), 15000);
        QTest::qWait(1500);
        QVERIFY(saveShot(window->grabWindow(), "home_screen_shelf_page.png"));
        QVERIFY(clickShown(window, "label", QStringLiteral("Back")));
        QMetaObject::invokeMethod(page, "positionViewAtBeginning");
        QTest::qWait(600);
        QVERIFY(clickShown(window, "label", QStringLiteral("Search")));
        QTest::qWait(600);
        // The keys go to the window and from there to whatever has focus, so the search field must
        // have it by now.
        for (const char c : QByteArrayLiteral("many rivers"))
            QTest::keyClick(window, c);
        QTest::keyClick(window, Qt::Key_Return);
        auto* search = window->findChild<TitleSearchController*>();
        QVERIFY(search);
        // Not being busy is also true before a search starts, so submitted() has to hold as well.
        QTRY_VERIFY_WITH_TIMEOUT(search->submitted() && !search->busy(), 15000);
        QTest::qWait(1500);
        QVERIFY(saveShot(window->grabWindow(), "home_screen_search.png"));
    }
};

QTEST_MAIN(TestHomeShot)
#include "test_home_shot.moc"
