// SPDX-License-Identifier: GPL-3.0-or-later
// Posters asked of the provider the way the engine asks, and shown by Image in a Qt Quick scene
// (software renderer, offscreen), against a fake image server.
#include "platform/image_cache.h"
#include "support/fake_server.h"

#include <QBuffer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QScreen>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Drives the poster provider and the ImageCache behind it. A test turns a server address and a
// layout width into an image source with posterImage(), hands its id to the provider through
// ask(), and gets the outcome from Asked::answer(); two tests load through an Image in a
// QQuickView instead. The cache is one shared instance, so init() empties it and replaces the
// server before each test, and download counts start from zero. The declaration here lets a server
// response be a column of a test table.
Q_DECLARE_METATYPE(FakeServer::Response)

namespace {

// Encodes a plain picture of the given size; the tests compare sizes, not contents. RGB32 has no
// transparency, which matters to the checks that count three bytes a pixel in the cache.
QByteArray encoded(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray png(QSize size)
{
    return encoded(size, "PNG");
}

// The delay holds the answer back, leaving time for a second request, a cancel or the end of a
// scene while the download is under way.
FakeServer::Response picture(QSize size, int delayMs = 0)
{
    return {200, png(size), {{"Content-Type", "image/png"}}, delayMs};
}

// If finished is false the wait ran out, and image and error keep their empty defaults.
struct Answer {
    bool finished = false;
    QImage image;
    QString error;
};

// One request as the engine holds it: the response, and whether it has said finished().
struct Asked {
    std::unique_ptr<QQuickImageResponse> response;
    // Declared after the response and so destroyed before it: the spy goes before the object it
    // watches.
    std::unique_ptr<QSignalSpy> finished;

    Answer answer() const
    {
        Answer a;
        // The signal may have come already, for instance while another request was being awaited.
        // wait() reacts only to a new signal, so without the first check such a response would run
        // into the 10 second limit.
        a.finished = !finished->isEmpty() || finished->wait(10000);
        if (!a.finished) return a;
        // The caller owns the factory that textureFactory() returns. It may be null, in which case
        // the image stays null.
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        if (factory) a.image = factory->image();
        a.error = response->errorString();
        return a;
    }
};

} // namespace

class TestImageCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void posterImageSource_data();
    void posterImageSource();
    void decodedAsLargeAsDrawn();
    void decodesEachFormat_data();
    void decodesEachFormat();
    void decodesNoWiderThanAsked_data();
    void decodesNoWiderThanAsked();
    void sharesDownloadsAndAnswersRepeatsFromMemory();
    void failuresAnswerWithError_data();
    void failuresAnswerWithError();
    void evictsLeastRecentlyUsed_data();
    void evictsLeastRecentlyUsed();
    void cancelledResponsesFinishAndOthersStillGetTheImage();
    void imageInSceneBecomesReadyOrFails_data();
    void imageInSceneBecomesReadyOrFails();
    void sceneDestroyedWhileLoading();

private:
    // Starts a request for a source built by posterImage(), with the id the engine would pass.
    Asked ask(const QString& source, QSize shown = {});

    QQmlEngine _engine;
    // Owned by _engine, which takes over the providers registered with it; valid as long as the
    // engine.
    QQuickAsyncImageProvider* _provider = nullptr;
    // Replaced by init() before each test, so routes and request counts do not carry over.
    std::unique_ptr<FakeServer> _server;
};

void TestImageCache::initTestCase()
{
    // The graphics API has to be chosen before the first Qt Quick window is created.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    installPosterProvider(_engine);
    // The engine returns a base class pointer. The cast gives null if no provider is registered
    // under "poster" or it is not an asynchronous one, and the check then ends the run early.
    _provider = dynamic_cast<QQuickAsyncImageProvider*>(_engine.imageProvider("poster"));
    QVERIFY(_provider);
}

void TestImageCache::init()
{
    // Limits of zero push out whatever earlier tests left. The next line sets the working limits
    // again, which evictsLeastRecentlyUsed() also changes.
    ImageCache::instance().setLimits(0, 0);
    ImageCache::instance().setLimits(2000, 400 * 1024 * 1024);
    _server = std::make_unique<FakeServer>();
}

Asked TestImageCache::ask(const QString& source, QSize shown)
{
    const QUrl url(source);
    const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
    Asked asked{std::unique_ptr<QQuickImageResponse>(_provider->requestImageResponse(id, shown)),
                {}};
    // The spy is attached before control returns to the event loop, so a finished() delivered by
    // the loop is recorded.
    asked.finished =
        std::make_unique<QSignalSpy>(asked.response.get(), &QQuickImageResponse::finished);
    return asked;
}

void TestImageCache::posterImageSource_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("source");
    // The address has a blank, a query and an escape of its own. The percent sign of %2F is
    // escaped again to %252F, so decoding once gives back the original address.
    const QString url = QStringLiteral("https://img.test/t/p/w342/a b.jpg?v=1&k=%2F");
    const QString encoded =
        QStringLiteral("https%3A%2F%2Fimg.test%2Ft%2Fp%2Fw342%2Fa%20b.jpg%3Fv%3D1%26k%3D%252F");
    // One screen, of pixel ratio 1: a picture can be drawn 1.8 times its width in the layout.
    QTest::newRow("tile width") << url << 124.0 << "image://poster/223/" + encoded;
    // 100.3 × 1.8 = 180.54 gives 181, and in the next row 100.1 × 1.8 = 180.18 gives 180: the
    // width is rounded to the nearest pixel.
    QTest::newRow("rounded up") << url << 100.3 << "image://poster/181/" + encoded;
    QTest::newRow("rounded down") << url << 100.1 << "image://poster/180/" + encoded;
    // A width of 0 or an empty address gives an empty source, so there is nothing to request.
    QTest::newRow("not laid out") << url << 0.0 << QString();
    QTest::newRow("no url") << QString() << 124.0 << QString();
}

void TestImageCache::posterImageSource()
{
    QFETCH(QString, url);
    QFETCH(double, width);
    QFETCH(QString, source);
    QCOMPARE(posterImage(url, width), source);
}

void TestImageCache::decodedAsLargeAsDrawn()
{
    // The interface is drawn at most 1.8 times larger; the one offscreen screen has a pixel ratio
    // of 1, so no picture is kept larger than that.
    QCOMPARE(QGuiApplication::screens().size(), 1);
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    QCOMPARE(posterScale(), 1.8);
}

void TestImageCache::decodesEachFormat_data()
{
    // PNG and JPEG are told by their first bytes; other formats the reader recognises itself.
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("PNG") << QByteArray("PNG");
    QTest::newRow("JPEG") << QByteArray("JPEG");
    QTest::newRow("BMP") << QByteArray("BMP");
}

void TestImageCache::decodesEachFormat()
{
    QFETCH(QByteArray, format);
    // The route names no content type, so the format has to be found from the bytes.
    _server->route("/picture",
                   FakeServer::Response{200, encoded({300, 450}, format.constData()), {}});
    const auto response = ask(posterImage(_server->url("/picture"), 100));
    const Answer answer = response.answer();
    QCOMPARE(answer.error, QString());
    // 100 × 1.8 = 180 wide, and 450 × 180 / 300 = 270 high.
    QCOMPARE(answer.image.size(), QSize(180, 270));
}

void TestImageCache::decodesNoWiderThanAsked_data()
{
    QTest::addColumn<QSize>("original");
    QTest::addColumn<double>("displayWidth");
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<QSize>("shown"); // the Image's sourceSize; a side of 0 is unset
    QTest::addColumn<QSize>("texture");
    // 124 × 1.8 = 223.2 gives 223 wide; 1500 × 223 / 1000 = 334.5 rounds up to 335.
    QTest::newRow("tile") << QSize(1000, 1500) << 124.0 << QSize(223, 335) << QSize()
                          << QSize(223, 335);
    // 343 × 1.8 = 617.4 gives 617 wide, and 617 × 1.5 = 925.5 rounds up to 926.
    QTest::newRow("odd height rounds")
        << QSize(1000, 1500) << 343.0 << QSize(617, 926) << QSize() << QSize(617, 926);
    // 555.6 × 1.8 = 1000.08 rounds to 1000, just the original width, so the size stays as it is.
    QTest::newRow("exactly as wide")
        << QSize(1000, 1500) << 555.6 << QSize(1000, 1500) << QSize() << QSize(1000, 1500);
    // 342 × 1.8 asks for 616 pixels, more than the 200 there are, so the original size is kept.
    QTest::newRow("never enlarged")
        << QSize(200, 300) << 342.0 << QSize(200, 300) << QSize() << QSize(200, 300);
    // The picture has to cover the box: at 124 wide, 335 × 124 / 223 gives 186, enough for 180.
    // Fitting the height of 180 instead would leave it only about 120 wide.
    QTest::newRow("drawn in a tile")
        << QSize(1000, 1500) << 124.0 << QSize(223, 335) << QSize(124, 180) << QSize(124, 186);
    QTest::newRow("only the width said")
        << QSize(1000, 1500) << 124.0 << QSize(223, 335) << QSize(124, 0) << QSize(124, 186);
    // A wide picture in a square box: the height decides, so the crop stays sharp.
    QTest::newRow("box taller than the picture")
        << QSize(1000, 500) << 124.0 << QSize(223, 112) << QSize(100, 100) << QSize(199, 100);
    // The box is larger than the kept picture, which is handed out as it is.
    QTest::newRow("drawn larger than kept")
        << QSize(1000, 1500) << 124.0 << QSize(223, 335) << QSize(400, 600) << QSize(223, 335);
}

void TestImageCache::decodesNoWiderThanAsked()
{
    QFETCH(QSize, original);
    QFETCH(double, displayWidth);
    QFETCH(QSize, decoded);
    QFETCH(QSize, shown);
    QFETCH(QSize, texture);
    _server->route("/t/p/w342/poster.png", picture(original));
    // The query and the escaped space must survive the trip through the image id.
    const QString url = _server->url("/t/p/w342/poster.png?v=a%20b&k=1");
    const auto response = ask(posterImage(url, displayWidth), shown);
    const Answer answer = response.answer();
    QVERIFY(answer.finished);
    QCOMPARE(answer.error, QString());
    // The shown size shapes only this answer, while the cache check below expects the decoded
    // size. In "drawn in a tile" the texture is 124 by 186 and the cache still holds 223 by 335.
    QCOMPARE(answer.image.size(), texture);
    // The cache keeps the decoded picture, opaque at three bytes a pixel.
    QCOMPARE(ImageCache::instance().bytes(), QImage(decoded, QImage::Format_RGB888).sizeInBytes());
    // value(0) gives an empty request if none arrived, so the comparison fails instead of reading
    // out of range. The query is compared fully encoded, because a decoded form would hide a lost
    // %20.
    QCOMPARE(_server->requests.value(0).url.query(QUrl::FullyEncoded), "v=a%20b&k=1");
    QCOMPARE(_server->requests.value(0).header("user-agent"), "mirsa/0.1 (personal language app)");
}

void TestImageCache::sharesDownloadsAndAnswersRepeatsFromMemory()
{
    // The delay of 200 ms keeps the first download open when the second request is made, so a
    // count of 1 shows that both shared it.
    _server->route("/shared.png", picture({1000, 1500}, 200));
    const QString url = _server->url("/shared.png");
    const auto first = ask(posterImage(url, 124));
    const auto second = ask(posterImage(url, 124));
    QCOMPARE(first.answer().image.size(), QSize(223, 335));
    QCOMPARE(second.answer().image.size(), QSize(223, 335));
    QCOMPARE(_server->count("/shared.png"), 1);
    QCOMPARE(ImageCache::instance().count(), 1);

    const auto again = ask(posterImage(url, 124));
    QCOMPARE(again.answer().image.size(), QSize(223, 335));
    QCOMPARE(_server->count("/shared.png"), 1);

    // Another width is another image.
    const auto wider = ask(posterImage(url, 200));
    // 200 × 1.8 = 360, and 360 × 1.5 = 540. The second download shows that the picture kept for
    // the smaller width is not used for a larger one.
    QCOMPARE(wider.answer().image.size(), QSize(360, 540));
    QCOMPARE(_server->count("/shared.png"), 2);
    QCOMPARE(ImageCache::instance().count(), 2);
}

void TestImageCache::failuresAnswerWithError_data()
{
    QTest::addColumn<FakeServer::Response>("response");
    QTest::addColumn<QString>("url"); // empty: the fake server's /img
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("online"); // whether it reaches the server
    QTest::newRow("missing") << FakeServer::text("no", 404) << QString() << "HTTP 404" << true;
    QTest::newRow("not an image") << FakeServer::text("<html>hello</html>") << QString()
                                  << "Not an image" << true;
    FakeServer::Response closed;
    closed.fault = FakeServer::Fault::Close;
    // The expected text is empty because the wording for a dropped connection is not pinned; any
    // message will do, as long as there is one.
    QTest::newRow("connection closed") << closed << QString() << "" << true;
    QTest::newRow("endless") << FakeServer::endless() << QString()
                             << "The answer is too large (over 32 MiB)" << true;
    // 32 << 20 is 33554432 bytes, so this answer is the smallest one above the limit.
    QTest::newRow("a byte over 32 MiB") << FakeServer::oversized((32 << 20) + 1) << QString()
                                        << "The answer is too large (over 32 MiB)" << true;
    // This address must be turned down before anything is sent, so the count for /img has to stay
    // as it was.
    QTest::newRow("local file") << picture({10, 10}) << "file:///etc/hosts"
                                << "Not a poster address" << false;
}

void TestImageCache::failuresAnswerWithError()
{
    QFETCH(FakeServer::Response, response);
    QFETCH(QString, url);
    QFETCH(QString, error);
    QFETCH(bool, online);
    _server->route("/img", response);
    if (url.isEmpty()) url = _server->url("/img");
    // Failures are not remembered: each asker tries again.
    int requests = 0;
    for (int round = 0; round < 2; ++round) {
        const auto asked = ask(posterImage(url, 124));
        const Answer answer = asked.answer();
        QVERIFY(answer.finished);
        QVERIFY(answer.image.isNull());
        QVERIFY2(!answer.error.isEmpty() && answer.error.startsWith(error),
                 qPrintable(answer.error));
        // Compared with the count after the previous round: true means that this round sent at
        // least one request of its own. In the second round that shows the failure was not
        // answered from memory.
        QCOMPARE(_server->count("/img") > requests, online);
        requests = _server->count("/img");
    }
    // A failed request must leave no entry in the cache.
    QCOMPARE(ImageCache::instance().count(), 0);
}

void TestImageCache::evictsLeastRecentlyUsed_data()
{
    // An opaque picture is kept at three bytes a pixel.
    const qint64 one = QImage(QSize(100, 150), QImage::Format_RGB888).sizeInBytes();
    QTest::addColumn<qsizetype>("maxCount");
    QTest::addColumn<qint64>("maxBytes");
    // Each row lets one limit bite and leaves the other at its usual value.
    QTest::newRow("by count") << qsizetype(2) << qint64(400 * 1024 * 1024);
    // One picture takes 100 × 150 × 3 = 45000 bytes, so the limit is 112500: room for two pictures
    // but not for three.
    QTest::newRow("by bytes") << qsizetype(2000) << qint64(one * 5 / 2);
}

void TestImageCache::evictsLeastRecentlyUsed()
{
    QFETCH(qsizetype, maxCount);
    QFETCH(qint64, maxBytes);
    ImageCache::instance().setLimits(maxCount, maxBytes);
    for (const char* path : {"/a", "/b", "/c"})
        _server->route(path, picture({100, 150}));
    const auto fetch = [&](const char* path) {
        // 56 × 1.8 = 100.8 asks for 101 pixels, one more than the picture has, so it is kept at
        // its full 100 by 150.
        const auto response = ask(posterImage(_server->url(path), 56));
        return response.answer().image;
    };
    QVERIFY(!fetch("/a").isNull());
    // Only /a is in the cache at this point, so the total is the size of one picture.
    const qint64 one = ImageCache::instance().bytes();
    QCOMPARE(one, QImage(QSize(100, 150), QImage::Format_RGB888).sizeInBytes());
    QVERIFY(!fetch("/b").isNull());
    QVERIFY(!fetch("/a").isNull()); // from memory; now /b is the least recently used
    QVERIFY(!fetch("/c").isNull());
    QCOMPARE(ImageCache::instance().count(), 2);
    QCOMPARE(ImageCache::instance().bytes(), 2 * one);
    QVERIFY(!fetch("/a").isNull());
    // Still a single download, so /a was kept when /c came in; the second download of /b below
    // shows that /b was the one pushed out.
    QCOMPARE(_server->count("/a"), 1);
    QVERIFY(!fetch("/b").isNull());
    QCOMPARE(_server->count("/b"), 2);

    // Tighter limits apply at once.
    ImageCache::instance().setLimits(1, maxBytes);
    QCOMPARE(ImageCache::instance().count(), 1);
    QCOMPARE(ImageCache::instance().bytes(), one);
}

void TestImageCache::cancelledResponsesFinishAndOthersStillGetTheImage()
{
    _server->route("/slow.png", picture({1000, 1500}, 300));
    const QString url = _server->url("/slow.png");

    // Two wait for one download; the one cancelled still finishes, as the engine needs.
    Asked cancelled = ask(posterImage(url, 124));
    const auto kept = ask(posterImage(url, 124));
    cancelled.response->cancel();
    // A cancelled request ends with an error and no picture, although the download it shared goes
    // on for the other asker.
    const Answer gone = cancelled.answer();
    QVERIFY(gone.finished);
    QVERIFY(gone.image.isNull());
    QVERIFY(!gone.error.isEmpty());
    // Deleted while the other request is still waiting; the shared download must not depend on
    // this response.
    cancelled.response.reset();
    QCOMPARE(kept.answer().image.size(), QSize(223, 335));
    QCOMPARE(_server->count("/slow.png"), 1);

    // The only asker leaves while the download is under way; the response goes at once, as the
    // engine may delete it. A later asker starts afresh.
    Asked alone = ask(posterImage(url, 200));
    // Waits until the server has the new request, so that the cancel meets a download in progress
    // and not one still to be sent.
    QTRY_COMPARE(_server->count("/slow.png"), 2);
    alone.response->cancel();
    alone.response.reset();
    const auto later = ask(posterImage(url, 200));
    QCOMPARE(later.answer().image.size(), QSize(360, 540));
    // One download for the shared pair, one for the abandoned request and one for the later asker.
    QCOMPARE(_server->count("/slow.png"), 3);
}

void TestImageCache::imageInSceneBecomesReadyOrFails_data()
{
    QTest::addColumn<FakeServer::Response>("response");
    QTest::addColumn<int>("status"); // Image.Status
    QTest::addColumn<double>("implicitWidth");
    // Image.Ready is 1 and Image.Error is 3. A loaded picture reports its decoded width, 124 × 1.8
    // = 223 pixels, as implicit width; a failed one reports 0.
    QTest::newRow("poster") << picture({1000, 1500}) << 1 << 223.0;
    QTest::newRow("missing") << FakeServer::text("no", 404) << 3 << 0.0;
}

void TestImageCache::imageInSceneBecomesReadyOrFails()
{
    QFETCH(FakeServer::Response, response);
    QFETCH(int, status);
    QFETCH(double, implicitWidth);
    _server->route("/scene.png", response);
    QQuickView view;
    // The view has an engine of its own, apart from _engine, so the provider has to be installed
    // there as well, before the Image is created.
    installPosterProvider(*view.engine());
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nImage { source: \"" +
                          posterImage(_server->url("/scene.png?q=1"), 124).toUtf8() + "\" }",
                      QUrl());
    // create() leaves the item to the caller. setParentItem() sets only the visual parent, so the
    // pointer stays the owner, and being declared after the view it deletes the item first.
    std::unique_ptr<QQuickItem> image(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(image, qPrintable(component.errorString()));
    image->setParentItem(view.contentItem());
    view.resize(320, 480);
    view.show();
    QTRY_COMPARE(image->property("status").toInt(), status);
    QCOMPARE(image->implicitWidth(), implicitWidth);
}

void TestImageCache::sceneDestroyedWhileLoading()
{
    _server->route("/late.png", picture({1000, 1500}, 300));
    const QString source = posterImage(_server->url("/late.png"), 124);
    {
        // The inner scope ends the item, the component and the view with its engine while the
        // server still holds its answer back.
        QQuickView view;
        installPosterProvider(*view.engine());
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nImage { source: \"" + source.toUtf8() + "\" }", QUrl());
        std::unique_ptr<QQuickItem> image(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY(image);
        image->setParentItem(view.contentItem());
        view.show();
        // The scope may end only after the server has the request; otherwise the scene could be
        // gone before a download began.
        QTRY_COMPARE(_server->count("/late.png"), 1);
    }
    // The engine and its loader thread are gone with the download still under way; the cache
    // must still answer the next asker.
    const auto response = ask(source);
    // This request goes through the provider of _engine, which shares the cache with the destroyed
    // one. The number of downloads is left open: joining the first or starting a new one would
    // both pass.
    QCOMPARE(response.answer().image.size(), QSize(223, 335));
}

// The scene and the screen checks need a GUI application, which this macro creates.
QTEST_MAIN(TestImageCache)
#include "test_image_cache.moc"
