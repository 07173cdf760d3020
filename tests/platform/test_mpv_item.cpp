// SPDX-License-Identifier: GPL-3.0-or-later
// The video view with real OpenGL (Mesa's software renderer under Xvfb) and a private bus
// for the screen saver.
#include "platform/mpv_item.h"
#include "platform/mpv_player.h"
#include "support/private_bus.h"
#include "support/test_media.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSet>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Stands in for the desktop's screen saver on the private bus.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;

public slots:
    uint Inhibit(const QString& app, const QString& reason)
    {
        calls << QStringLiteral("Inhibit %1: %2").arg(app, reason);
        return ++_cookie;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }

public:
    void reset()
    {
        calls.clear();
        _cookie = 40;
    }

private:
    uint _cookie = 40;
};

struct Screen {
    QQuickWindow window;
    MpvItem* view;
    std::unique_ptr<MpvPlayer> player;

    explicit Screen(QSize size = {320, 240}, QRect place = {0, 0, 320, 240})
        : view(new MpvItem(window.contentItem()))
        , player(std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = true, .audio = false}))
    {
        window.resize(size);
        view->setPosition(place.topLeft());
        view->setSize(place.size());
        view->setPlayer(player.get());
    }
};

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

class TestMpvItem : public QObject {
    Q_OBJECT
public:
    explicit TestMpvItem(PrivateBus& bus)
        : _bus(bus)
    {}

private Q_SLOTS:
    void initTestCase();
    void showsThePictureOpenedBeforeTheView_data();
    void showsThePictureOpenedBeforeTheView();
    void keepsTheDisplayAwakeWhilePlaying();
    void playerGoesFirst();
    void viewGoesFirst();

private:
    PrivateBus& _bus;
    QTemporaryDir _dir;
    QString _media;
    FakeScreenSaver _saver;
};

void TestMpvItem::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("no X display for real OpenGL (run under xvfb-run)");
    if (!_bus.ok()) QSKIP(qPrintable("no private session bus: " + _bus.error()));
    QDBusConnection saverBus =
        QDBusConnection::connectToBus(_bus.address(), QStringLiteral("screensaver"));
    QVERIFY(saverBus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    QVERIFY(saverBus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &_saver,
                                    QDBusConnection::ExportAllSlots));
    const testmedia::Made made = testmedia::make(_dir.path());
    QVERIFY2(!made.path.isEmpty(), qPrintable(made.error));
    _media = made.path;
}

void TestMpvItem::showsThePictureOpenedBeforeTheView_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("place");
    QTest::newRow("filling the window") << QSize(320, 240) << QRect(0, 0, 320, 240);
    QTest::newRow("in the lower left corner") << QSize(400, 300) << QRect(0, 60, 320, 240);
    QTest::newRow("inside the window") << QSize(400, 300) << QRect(40, 30, 320, 240);
}

void TestMpvItem::showsThePictureOpenedBeforeTheView()
{
    QFETCH(QSize, window);
    QFETCH(QRect, place);
    Screen s(window, place);
    // Opened before the view exists on screen: the player waits for the render context.
    s.player->openFile(_media, 1000);
    QTest::qWait(200);
    QVERIFY(!s.player->playing());
    s.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    QCOMPARE(s.window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    QTRY_VERIFY_WITH_TIMEOUT(s.view->framesRendered() > 10, 15000);
    QVERIFY(s.player->playing());
    // Upright: the second colour bar (red) at the top, the rainbow strip near the bottom, where
    // the bar would be cyan (blue 255) if the picture were upside down. The strip scrolls with
    // time and is green there only from 0.8 to 1.68 s, so the picture is held at 1.2 s; the
    // software scaler blends the strip's edge, so green may carry some blue.
    s.player->pause();
    s.player->seek(1200);
    QImage shot;
    QColor top, bottom;
    const auto upright = [&] {
        shot = s.window.grabWindow();
        top = shot.pixelColor(place.topLeft() + QPoint(60, 20));
        bottom = shot.pixelColor(place.topLeft() + QPoint(60, 200));
        return top.red() > 150 && top.green() < 80 && bottom.green() > 200 && bottom.red() < 60 &&
               bottom.blue() < 170;
    };
    // Until the seek has drawn its frame, the picture may still be of any earlier time.
    QTRY_VERIFY2_WITH_TIMEOUT(upright(), qPrintable(top.name() + ' ' + bottom.name()), 10000);
    QVERIFY2(distinctColours(shot) > 20, qPrintable(QString::number(distinctColours(shot))));
    // Right of the view and above it, where the window has room, it keeps its own colour.
    for (QPoint p : {QPoint(place.right() + 5, place.center().y()),
                     QPoint(place.center().x(), place.top() - 5)})
        if (QRect(QPoint(), window).contains(p)) QCOMPARE(shot.pixelColor(p), s.window.color());
    // The texts are still reported though the view draws none.
    QTRY_COMPARE_WITH_TIMEOUT(s.player->subtitleTexts().value(0), QStringLiteral("Guten Morgen"),
                              10000);
    QCOMPARE(s.player->playerProperty("sub-visibility"), QVariant(false));
}

void TestMpvItem::keepsTheDisplayAwakeWhilePlaying()
{
    // The view of the previous test gave its inhibition back as it went.
    QTRY_VERIFY(_saver.calls.isEmpty() || _saver.calls.last().startsWith("UnInhibit"));
    _saver.reset();
    {
        Screen s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        // Shown but not playing yet: the display may sleep. (Calls of the views of earlier
        // tests may still come in meanwhile.)
        QTest::qWait(200);
        QVERIFY(!s.view->keepsDisplayAwake());
        _saver.reset();
        QTest::qWait(200);
        QVERIFY2(_saver.calls.isEmpty(), qPrintable(_saver.calls.join(", ")));
        s.player->openFile(_media);
        QTRY_COMPARE_WITH_TIMEOUT(_saver.calls, (QStringList{"Inhibit mirsa: Playing a video"}),
                                  15000);
        QVERIFY(s.view->keepsDisplayAwake());
        s.player->pause();
        QTRY_COMPARE(_saver.calls.size(), 2);
        QCOMPARE(_saver.calls.at(1), QStringLiteral("UnInhibit 41"));
        QVERIFY(!s.view->keepsDisplayAwake());
        s.player->play();
        QTRY_COMPARE(_saver.calls.size(), 3);
        QCOMPARE(_saver.calls.at(2), QStringLiteral("Inhibit mirsa: Playing a video"));
        s.view->setVisible(false);
        QTRY_COMPARE(_saver.calls.size(), 4);
        QCOMPARE(_saver.calls.at(3), QStringLiteral("UnInhibit 42"));
        s.view->setVisible(true);
        QTRY_COMPARE(_saver.calls.size(), 5);
        s.window.hide();
        QTRY_COMPARE(_saver.calls.size(), 6);
        QCOMPARE(_saver.calls.at(5), QStringLiteral("UnInhibit 43"));
        s.window.show();
        QTRY_COMPARE(_saver.calls.size(), 7);
    }
    // Closing the view gives the last inhibition back.
    QTRY_COMPARE(_saver.calls.size(), 8);
    QCOMPARE(_saver.calls.at(7), QStringLiteral("UnInhibit 44"));
}

void TestMpvItem::playerGoesFirst()
{
    {
        Screen s;
        s.player->openFile(_media);
        s.window.show();
        QTRY_VERIFY_WITH_TIMEOUT(s.view->framesRendered() > 2, 15000);
        // The player goes first; the view holds the core until its render context is freed.
        s.player.reset();
        QTest::qWait(200);
    }
}

void TestMpvItem::viewGoesFirst()
{
    {
        Screen s;
        s.player->openFile(_media);
        s.window.show();
        QTRY_VERIFY_WITH_TIMEOUT(s.view->framesRendered() > 2, 15000);
        delete s.view;
        s.view = nullptr;
        QTest::qWait(200);
        QVERIFY(s.player->playing());
    }
}

int main(int argc, char** argv)
{
    // Without a display the test still starts, to say why it skips.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin may reach for the session bus as the app starts, so the private
    // bus comes first.
    PrivateBus bus;
    initVideoOutput();
    QGuiApplication app(argc, argv);
    initMediaPlayer();
    TestMpvItem test(bus);
    return QTest::qExec(&test, argc, argv);
}

#include "test_mpv_item.moc"
