// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_cache.h"

#include "platform/heap.h"
#include "services/net.h"
#include "services/net_reply.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QScreen>
#include <QThreadPool>

#include <cmath>
#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr auto providerName = "poster";

class PosterResponse;

QString keyOf(const QString& url, int width)
{
    return QString::number(width) + QLatin1Char('/') + url;
}

} // namespace

// One image the engine asked for. The engine deletes its response some time after finished(),
// on its own thread, so the cache reaches the response only through here, under the lock.
struct ImageCache::Ticket {
    QString url;
    int width = 0;
    QSize shown; // the box the view fills with it, cropped, in pixels; a side of 0 is not said
    QMutex lock;
    PosterResponse* response = nullptr; // none once answered or deleted

    void answer(const QImage& image, const QString& error);
};

// One download and decode, shared by every ticket that wants the same image.
struct ImageCache::Fetch {
    QString url;
    int width = 0;
    QList<std::shared_ptr<Ticket>> waiting; // under the cache's lock
    QPointer<QNetworkReply> reply;          // on the GUI thread only
};

namespace {

class PosterResponse : public QQuickImageResponse {
public:
    explicit PosterResponse(std::shared_ptr<ImageCache::Ticket> ticket)
        : _ticket(std::move(ticket))
    {
        _ticket->response = this;
    }
    ~PosterResponse() override
    {
        QMutexLocker hold(&_ticket->lock);
        _ticket->response = nullptr;
    }

    // The texture is made just large enough to cover the box the view fills with it, however
    // large the kept image is. Called on the engine's image thread.
    QQuickTextureFactory* textureFactory() const override
    {
        if (image.isNull()) return nullptr;
        const QSize box = _ticket->shown;
        const double cover =
            std::max(double(box.width()) / image.width(), double(box.height()) / image.height());
        return QQuickTextureFactory::textureFactoryForImage(
            cover > 0 && cover < 1 ? image.scaled(std::max(1, qRound(image.width() * cover)),
                                                  std::max(1, qRound(image.height() * cover)),
                                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   : image);
    }
    QString errorString() const override { return error; }
    // The engine still waits for finished() before it lets go of a cancelled response.
    void cancel() override
    {
        ImageCache::instance().drop(_ticket);
        _ticket->answer({}, QStringLiteral("Cancelled"));
    }

    // Written once, by the ticket, before finished().
    QImage image;
    QString error;

private:
    std::shared_ptr<ImageCache::Ticket> _ticket;
};

class PosterProvider : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& shown) override
    {
        auto ticket = std::make_shared<ImageCache::Ticket>();
        ticket->shown = shown.expandedTo({0, 0});
        auto* response = new PosterResponse(ticket);
        const qsizetype slash = id.indexOf(QLatin1Char('/'));
        bool isNumber = false;
        ticket->width = id.left(slash).toInt(&isNumber);
        ticket->url = QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8());
        // Only web addresses: an address from outside must not open local files.
        if (slash < 0 || !isNumber || ticket->width < 1 || !net::isWebAddress(QUrl(ticket->url)))
            ticket->answer({}, QStringLiteral("Not a poster address"));
        else
            ImageCache::instance().request(ticket);
        return response;
    }
};

// The format of a picture in one of the formats posters come in, told by its first bytes; empty
// for any other, which the reader then recognises itself. Told, the reader loads no other format's
// plugin to ask it (it asks every plugin before trying the formats it reads itself).
QByteArray formatOf(const QByteArray& body)
{
    if (body.startsWith("\x89PNG\r\n\x1A\n")) return "png";
    if (body.startsWith("\xFF\xD8\xFF")) return "jpeg";
    return {};
}

// Decodes no wider than `width`, letting the reader scale while it decodes where it can.
QImage decode(const QByteArray& body, int width, QString& error)
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (const QByteArray format = formatOf(body); !format.isEmpty()) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
    const QSize size = reader.size();
    if (size.width() > width)
        reader.setScaledSize(
            QSize(width, std::max(1, qRound(double(size.height()) * width / size.width()))));
    QImage image = reader.read();
    if (image.isNull()) {
        error = QStringLiteral("Not an image: %1").arg(reader.errorString());
        return {};
    }
    // Formats that cannot tell their size before decoding are scaled afterwards.
    if (image.width() > width) image = image.scaledToWidth(width, Qt::SmoothTransformation);
    // Kept opaque pictures need three bytes a pixel, not four.
    if (!image.hasAlphaChannel()) image.convertTo(QImage::Format_RGB888);
    return image;
}

} // namespace

void ImageCache::Ticket::answer(const QImage& image, const QString& error)
{
    QMutexLocker hold(&lock);
    if (!response) return;
    response->image = image;
    response->error = error;
    // Queued to the response's own thread: the engine connects to finished() only after
    // requestImageResponse has returned.
    QMetaObject::invokeMethod(response, &QQuickImageResponse::finished, Qt::QueuedConnection);
    response = nullptr;
}

double posterScale()
{
    qreal sharpest = 1;
    if (qGuiApp)
        for (const QScreen* screen : QGuiApplication::screens())
            sharpest = std::max(sharpest, screen->devicePixelRatio());
    return std::min(2.5, 1.8 * sharpest);
}

namespace {

// The widest a poster shown `width` logical pixels wide is decoded.
double decodeWidth(double width)
{
    return std::round(posterScale() * width);
}

} // namespace

QString posterImage(const QString& url, double width)
{
    const double decoded = decodeWidth(width);
    if (url.isEmpty() || !(decoded >= 1)) return {};
    return QStringLiteral("image://%1/%2/%3")
        .arg(QLatin1String(providerName), QString::number(decoded, 'f', 0),
             QString::fromLatin1(QUrl::toPercentEncoding(url)));
}

void warmPoster(const QString& url, double width)
{
    // A ticket without a response: the image is kept, and nobody is told.
    auto ticket = std::make_shared<ImageCache::Ticket>();
    ticket->url = url;
    const double decoded = decodeWidth(width);
    ticket->width = int(decoded);
    if (decoded >= 1 && net::isWebAddress(QUrl(url))) ImageCache::instance().request(ticket);
}

void installPosterProvider(QQmlEngine& engine)
{
    engine.addImageProvider(QLatin1String(providerName), new PosterProvider);
}

ImageCache& ImageCache::instance()
{
    // Never destroyed: decodes and downloads may still finish while the process exits.
    static auto* cache = new ImageCache;
    return *cache;
}

void ImageCache::setLimits(qsizetype maxCount, qint64 maxBytes)
{
    QMutexLocker hold(&_lock);
    _maxCount = maxCount;
    _maxBytes = maxBytes;
    evict();
}

qsizetype ImageCache::count() const
{
    QMutexLocker hold(&_lock);
    return _index.size();
}

qint64 ImageCache::bytes() const
{
    QMutexLocker hold(&_lock);
    return _bytes;
}

void ImageCache::request(const std::shared_ptr<Ticket>& ticket)
{
    const QString key = keyOf(ticket->url, ticket->width);
    QMutexLocker hold(&_lock);
    if (const auto it = _index.constFind(key); it != _index.cend()) {
        _recent.splice(_recent.begin(), _recent, *it);
        const QImage image = (*it)->image;
        hold.unlock();
        ticket->answer(image, {});
        return;
    }
    std::shared_ptr<Fetch>& fetch = _fetches[key];
    const bool first = !fetch;
    if (first) fetch = std::make_shared<Fetch>(Fetch{ticket->url, ticket->width, {}, {}});
    fetch->waiting.append(ticket);
    if (first)
        // The network client belongs to the GUI thread.
        QMetaObject::invokeMethod(
            qApp, [this, fetch = fetch] { download(fetch); }, Qt::QueuedConnection);
}

void ImageCache::drop(const std::shared_ptr<Ticket>& ticket)
{
    const QString key = keyOf(ticket->url, ticket->width);
    QMutexLocker hold(&_lock);
    const std::shared_ptr<Fetch> fetch = _fetches.value(key);
    if (!fetch || !fetch->waiting.removeOne(ticket) || !fetch->waiting.isEmpty()) return;
    _fetches.remove(key);
    hold.unlock();
    QMetaObject::invokeMethod(
        qApp,
        [fetch] {
            if (fetch->reply) fetch->reply->abort();
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> ImageCache::download(std::shared_ptr<Fetch> fetch)
{
    {
        QMutexLocker hold(&_lock);
        if (fetch->waiting.isEmpty()) co_return; // dropped before it started
    }
    QNetworkRequest req{QUrl(fetch->url)};
    req.setRawHeader("User-Agent", net::userAgent);
    QByteArray body;
    QString error;
    try {
        net::Call call{.request = req, .limit = net::cap::image};
        call.sent = [fetch](QNetworkReply* reply) { fetch->reply = reply; };
        const net::Answer answer = co_await net::send(std::move(call));
        if (answer.status >= 400)
            error = QStringLiteral("HTTP %1").arg(answer.status);
        else
            body = answer.body;
    } catch (const Failure& failure) {
        error = failure.text();
    }
    if (!error.isEmpty()) {
        finish(fetch, {}, error);
        co_return;
    }
    // Decoding stays off the GUI thread.
    QThreadPool::globalInstance()->start([this, fetch, body] {
        QString why;
        const QImage image = decode(body, fetch->width, why);
        finish(fetch, image, why);
    });
}

void ImageCache::finish(const std::shared_ptr<Fetch>& fetch, const QImage& image,
                        const QString& error)
{
    const QString key = keyOf(fetch->url, fetch->width);
    QMutexLocker hold(&_lock);
    if (_fetches.value(key) == fetch) _fetches.remove(key);
    const QList<std::shared_ptr<Ticket>> waiting = std::exchange(fetch->waiting, {});
    if (!image.isNull()) keep(key, image);
    hold.unlock();
    for (const auto& ticket : waiting)
        ticket->answer(image, error);
    releaseFreedMemorySoon();
}

void ImageCache::keep(const QString& key, const QImage& image)
{
    // A download that lost its askers may finish after a newer one for the same image.
    if (const auto it = _index.constFind(key); it != _index.cend()) {
        _bytes -= (*it)->image.sizeInBytes();
        _recent.erase(*it);
    }
    _recent.push_front({key, image});
    _index.insert(key, _recent.begin());
    _bytes += image.sizeInBytes();
    evict();
}

void ImageCache::evict()
{
    while (!_recent.empty() && (qsizetype(_recent.size()) > _maxCount || _bytes > _maxBytes)) {
        _bytes -= _recent.back().image.sizeInBytes();
        _index.remove(_recent.back().key);
        _recent.pop_back();
    }
}
