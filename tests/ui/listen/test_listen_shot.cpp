// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window on the Listen tab and on a podcast screen, drawn for real under Xvfb against
// a fake directory and feeds, and saved as pictures for a person to look at.

#include "platform/image_cache.h"
#include "services/store.h"
#include "support/fake_library.h"
#include "support/fake_podcasts.h"
#include "support/set_profile.h"
#include "support/shot.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/listen/episode_opener.h"
#include "ui/listen/listen_controller.h"
#include "ui/listen/podcast_controller.h"
#include "ui/shell/engine.h"
#include "ui/shell/fonts.h"
#include "ui/shell/theme.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(MirsaPlugin)

namespace {

// How many colours a picture holds, sampled: a drawn page has many, an empty window a few.
qsizetype colours(const QImage& shot)
{
    QSet<QRgb> seen;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            seen.insert(shot.pixel(x, y));
    return seen.size();
}

} // namespace

class TestListenShot : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<FakeLibrary> words;
    std::unique_ptr<FakePodcasts> fake;

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        words = std::make_unique<FakeLibrary>();
        fake = std::make_unique<FakePodcasts>();
        // More shows, so the rows run off the window's edge.
        for (int i = 0; i < 8; ++i) {
            const QString id = QString::number(601 + i);
            fake->shows[id] = {QStringLiteral("Hörspiel Nummer %1").arg(i + 1),
                               "Sender",
                               true,
                               {{"Teil 1", "", 0}}};
            fake->charts["de"] << id;
        }
        // The transcript of the episode tapped for the picture takes its time.
        fake->transcriptDelayMs = 60000;
        loadFonts();
        useStyle();
        blockOn(app().init());
        setProfile([](Profile& p) {
            p.name = QStringLiteral("Lena");
            p.langs = {"de", "fr", "es"};
        });
        app().setLang(QStringLiteral("de"));
        // One episode half heard, and one levelled.
        WatchEntry e;
        e.k = e.v = fake->audioUrl("101", 3);
        e.kind = QStringLiteral("podcast");
        e.t = QStringLiteral("Deutsch mit Anna");
        e.s = QStringLiteral("Folge 3: Berlin");
        e.i = fake->artworkUrl("101");
        e.p = 24 * 60000;
        e.d = 60 * 60000;
        app().recordWatch("de", e);
        Score level;
        level.level = QStringLiteral("A2");
        level.source = QStringLiteral("podcast transcript");
        blockOn(app().storeScore("de", podcastScoreKey(fake->audioUrl("101", 0)), level));
    }

    void listenTabAsDrawn()
    {
        QQmlApplicationEngine engine;
        prepareEngine(engine);
        engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        window->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(clickShown(window, "label", QStringLiteral("Listen")));
        QTRY_VERIFY(window->findChild<ListenController*>());
        auto* ctl = window->findChild<ListenController*>();
        QTRY_VERIFY_WITH_TIMEOUT(ctl->learners()->count() == 4 && ctl->top()->count() == 10, 15000);
        // The artwork in view arrives and is decoded.
        QTRY_VERIFY_WITH_TIMEOUT(ImageCache::instance().count() >= 10, 15000);
        QTest::qWait(800);
        const QImage tab = window->grabWindow();
        QCOMPARE(tab.size(), QSize(1280, 800) * window->devicePixelRatio());
        QVERIFY(saveShot(tab, "listen_screen.png"));
        QVERIFY2(colours(tab) > 1000, qPrintable(QString::number(colours(tab))));

        // A show's screen, with an episode loading its transcript.
        // The shelf's tile, not the Continue listening card of the same show.
        QVERIFY(clickShown(window, "text", QStringLiteral("Deutsch mit Anna"),
                           findShown(window->contentItem(), "objectName", "learnersShelf")));
        QTRY_VERIFY(window->findChild<PodcastController*>());
        auto* show = window->findChild<PodcastController*>();
        QTRY_VERIFY_WITH_TIMEOUT(!show->busy() && show->episodes()->count() == 4, 15000);
        QTest::qWait(600);
        QVERIFY(clickShown(window, "text", QStringLiteral("Folge 3: Berlin")));
        QTRY_VERIFY(findShown(window->contentItem(), "text", QStringLiteral("Loading…")));
        QTest::qWait(800);
        const QImage page = window->grabWindow();
        QVERIFY(saveShot(page, "podcast_screen.png"));
        QVERIFY2(colours(page) > 200, qPrintable(QString::number(colours(page))));
    }
};

QTEST_MAIN(TestListenShot)
#include "test_listen_shot.moc"
