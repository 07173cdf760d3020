// SPDX-License-Identifier: GPL-3.0-or-later
// The whole road on the real libmpv under X: the app against the demo catalogue and its stream
// add-on, a demo film tapped, its title screen drawn, Play, and the picture on the player page.
// The title screens of a film and of a series are saved as pictures to look at.

#include "catalogue.h"
#include "platform/mpv_item.h"
#include "platform/mpv_player.h"
#include "services/store.h"
#include "support/shot.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/common/title_list.h"
#include "ui/player/player_screen_controller.h"
#include "ui/shell/engine.h"
#include "ui/shell/fonts.h"
#include "ui/shell/theme.h"
#include "ui/title/title_controller.h"
#include "ui/watch/home_controller.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// The first title tile on screen of a type.
QQuickItem* tileOf(QQuickWindow* window, const QString& type)
{
    for (QQuickItem* item : allItems(window->contentItem())) {
        auto* titles = item->property("titles").value<TitleList*>();
        if (!titles || !reallyVisible(item) || item->width() < 50) continue;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (centre.x() < 100 || centre.x() > window->width() - 60 || centre.y() > window->height() - 60)
            continue;
        if (titles->metaAt(item->property("index").toInt()).type == type) return item;
    }
    return nullptr;
}

QQuickItem* currentPage(QQuickWindow* window)
{
    for (QQuickItem* item : allItems(window->contentItem()))
        if (item->inherits("QQuickStackView")) return item->property("currentItem").value<QQuickItem*>();
    return nullptr;
}

// Distinct colours in a rectangle of the picture, every 4th pixel.
int coloursIn(const QImage& shot, QRect area)
{
    QSet<QRgb> colours;
    area &= shot.rect();
    for (int y = area.top(); y < area.bottom(); y += 4)
        for (int x = area.left(); x < area.right(); x += 4)
            colours.insert(shot.pixel(x, y));
    return int(colours.size());
}

// Taps the first tile of a type once the rows stand still, until its title screen opens.
bool openTile(QQuickWindow* window, const QString& type)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        QQuickItem* tile = nullptr;
        if (!QTest::qWaitFor([&] { return (tile = tileOf(window, type)) != nullptr; }, 20000))
            return false;
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(tile));
        if (QTest::qWaitFor(
                [&] {
                    return currentPage(window) &&
                           currentPage(window)->objectName() == QLatin1String("titleScreen");
                },
                3000))
            return true;
    }
    return false;
}

} // namespace

class TestTitlePlay : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<DemoCatalogue> demo;

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X display for real OpenGL (run under xvfb-run)");
        if (!QFile::exists(QStringLiteral(MIRSA_DEMO_FILMS "/de.mkv")))
            QSKIP("no demo films (ffmpeg missing when they were to be made)");
        home = std::make_unique<TestHome>();
        demo = std::make_unique<DemoCatalogue>(QStringLiteral(MIRSA_DEMO_FILMS));
        for (const QString& line : demo->env())
            qputenv(line.section(u'=', 0, 0).toUtf8(), line.section(u'=', 1).toUtf8());
        loadFonts();
        useStyle();
        blockOn(app().init());
        app().setLang(QStringLiteral("de"));
        Profile p = app().profile();
        p.manifest = demo->addonLink();
        app().updateProfile(p);
        // A learner who knows only the most common words, so the titles have words to learn.
        app().progressFor(QStringLiteral("de")).base = 40;
    }

    void tapPlayAndWatch()
    {
        QQmlApplicationEngine engine;
        prepareEngine(engine);
        engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        window->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);

        auto* home = window->findChild<HomeController*>();
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(home->rowsLoaded(), 20000);
        QTest::qWait(500);

        // A series first: its title screen with seasons and episodes.
        QVERIFY(openTile(window, "series"));
        auto* series = controllerOf<TitleController>(currentPage(window));
        QTRY_VERIFY_WITH_TIMEOUT(series->panel() == "full" && series->episodes()->rowCount() > 0, 30000);
        QTest::qWait(1500);
        QVERIFY(saveShot(window->grabWindow(), "title_screen_series.png"));
        // Further down: the words to learn, the seasons and the episodes.
        auto* seriesPage = currentPage(window)->findChild<QObject*>("titlePage");
        QVERIFY(seriesPage);
        seriesPage->setProperty("contentY", 560);
        QTest::qWait(800);
        QVERIFY(saveShot(window->grabWindow(), "title_screen_series_episodes.png"));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(currentPage(window) && currentPage(window)->objectName() != "titleScreen");
        QTest::qWait(500);

        // Then a film, played.
        QVERIFY(openTile(window, "movie"));
        auto* film = controllerOf<TitleController>(currentPage(window));
        QTRY_VERIFY_WITH_TIMEOUT(film->panel() == "full", 30000);
        QTest::qWait(1500);
        QVERIFY(saveShot(window->grabWindow(), "title_screen_film.png"));
        QQuickItem* play = nullptr;
        for (QQuickItem* item : allItems(currentPage(window)))
            if (item->objectName() == "playButton") play = item;
        QVERIFY(play);
        // Below the fold on this window: scrolled to first.
        auto* page = currentPage(window)->findChild<QObject*>("titlePage");
        QVERIFY(page);
        page->setProperty("contentY", play->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y() - 400);
        QTest::qWait(300);
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(play));
        QTRY_VERIFY_WITH_TIMEOUT(currentPage(window) && currentPage(window)->objectName() == "playerScreen", 15000);
        auto* ctl = controllerOf<PlayerScreenController>(currentPage(window));
        // The German film: the stream with German audio comes first.
        QVERIFY2(ctl->args().url.endsWith("/films/de.mkv"), qPrintable(ctl->args().url));
        QVERIFY(!ctl->args().label.isEmpty());
        QCOMPARE(ctl->heading(), film->name());
        MpvItem* video = nullptr;
        for (QQuickItem* item : allItems(currentPage(window)))
            if (auto* v = qobject_cast<MpvItem*>(item)) video = v;
        QVERIFY(video);
        QTRY_VERIFY_WITH_TIMEOUT(video->framesRendered() > 10, 20000);
        QVERIFY(ctl->player()->playing());
        const QImage shot = window->grabWindow();
        QVERIFY(saveShot(shot, "player_screen.png"));
        // The test picture: many colours where the video is, not a blank box.
        const QRectF area = video->mapRectToScene(QRectF(0, 0, video->width(), video->height()));
        const qreal dpr = window->devicePixelRatio();
        QVERIFY2(coloursIn(shot, QRect(int(area.x() * dpr), int(area.y() * dpr), int(area.width() * dpr), int(area.height() * dpr))) > 50,
                 "the video view is blank");
        // Space pauses and plays on.
        QTRY_VERIFY(currentPage(window)->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(!ctl->player()->playing());
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(ctl->player()->playing());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(currentPage(window)->objectName() == "titleScreen");
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    initVideoOutput();
    QGuiApplication gui(argc, argv);
    initMediaPlayer();
    TestTitlePlay test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_title_play.moc"
