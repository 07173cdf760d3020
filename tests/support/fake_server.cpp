// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_server.h"

#include <QBuffer>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

// Answers HTTP requests on a loopback port, driven by the event loop, which must run for anything
// to be sent. Bytes gather in a buffer per connection until a request is whole; it is then parsed,
// recorded and matched to a handler. The handler runs at once, but its reply is written from a
// timer, so that it can be delayed or broken on purpose. Replies too big to hold are streamed in
// chunks.
FakeServer::FakeServer()
{
    _clock.start();
    connect(&_server, &QTcpServer::newConnection, this, &FakeServer::onConnection);
    // Port 0 lets the system pick a free one, so several servers can run side by side; base()
    // reads it back.
    if (!_server.listen(QHostAddress::LocalHost, 0)) qFatal("fake server: cannot listen");
}

// Cuts the lambdas that onConnection() tied to this object: _buffers is destroyed before _server,
// and a socket closing in between would reach into a dead hash.
FakeServer::~FakeServer()
{
    // Open connections die with the listening server; they must not call back into a
    // half-destroyed one.
    for (QTcpSocket* socket : _server.findChildren<QTcpSocket*>())
        socket->disconnect(this);
}

QString FakeServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort());
}

void FakeServer::route(const QString& pattern, Handler handler)
{
    // Prepending makes the newest route the first that answer() meets.
    _routes.prepend({pattern, std::move(handler)});
}

void FakeServer::route(const QString& pattern, Response response)
{
    route(pattern, [response](const Request&) { return response; });
}

// Compares the path without its query, so /a?x=1 and /a?x=2 both count for /a. A trailing * has no
// special meaning here.
int FakeServer::count(const QString& path) const
{
    return int(std::count_if(requests.cbegin(), requests.cend(),
                             [&](const Request& r) { return r.path() == path; }));
}

FakeServer::Response FakeServer::text(QByteArray body, int status)
{
    return {status, std::move(body), {{"Content-Type", "text/plain; charset=utf-8"}}};
}

FakeServer::Response FakeServer::json(const nlohmann::ordered_json& value, int status)
{
    return {
        status, QByteArray::fromStdString(value.dump()), {{"Content-Type", "application/json"}}};
}

FakeServer::Response FakeServer::redirect(const QString& location, int status)
{
    return {status, {}, {{"Location", location.toUtf8()}}};
}

FakeServer::Response FakeServer::png(const QImage& image)
{
    QByteArray body;
    QBuffer out(&body);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return {200, body, {{"Content-Type", "image/png"}}};
}

FakeServer::Response FakeServer::endless()
{
    Response r = text({});
    r.fault = Fault::Endless;
    return r;
}

FakeServer::Response FakeServer::oversized(qint64 size)
{
    Response r = text({});
    // The size goes into filler, not the body: answer() adds it to the announced length and
    // stream() produces the bytes.
    r.filler = size;
    return r;
}

QString FakeServer::Request::param(const char* key) const
{
    return QUrlQuery(url).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

void FakeServer::onConnection()
{
    // One signal can stand for several waiting connections, hence the loop.
    while (QTcpSocket* socket = _server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            _buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeServer::onReadable(QTcpSocket* socket)
{
    QByteArray& buf = _buffers[socket];
    buf += socket->readAll();
    const qsizetype headEnd = buf.indexOf("\r\n\r\n");
    // A request may arrive in pieces: keep what came and wait for the next readyRead.
    if (headEnd < 0) return;
    const QList<QByteArray> lines = buf.left(headEnd).split('\n');
    Request req;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.url = QUrl::fromEncoded(first.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            req.headers.insert(lines[i].left(colon).trimmed().toLower(),
                               lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = req.headers.value("content-length").toLongLong();
    // A missing length counts as 0. The 4 is the blank line that ends the head: 80 bytes of head
    // and a length of 20 are complete at 104.
    if (buf.size() < headEnd + 4 + length) return;
    req.body = buf.mid(headEnd + 4, length);
    buf.remove(0, headEnd + 4 + length);
    req.atMs = _clock.elapsed();
    // Recorded before the handler runs, so count() includes the request being answered, even when
    // no route matches it.
    requests.append(req);
    answer(socket, req);
}

void FakeServer::answer(QTcpSocket* socket, const Request& request)
{
    Response resp = text("not found", 404);
    for (const auto& [pattern, handler] : _routes) {
        const bool match = pattern.endsWith('*') ? request.path().startsWith(pattern.chopped(1))
                                                 : request.path() == pattern;
        if (match) {
            resp = handler(request);
            break;
        }
    }
    // The client may hang up during the delay and the socket be deleted; the guard is then null
    // and the reply is dropped.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(resp.delayMs, this, [guard, resp] {
        if (!guard) return;
        if (resp.fault == Fault::Close) {
            guard->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(resp.status) + " Fake\r\n";
        for (const auto& [name, value] : resp.headers)
            out += name + ": " + value + "\r\n";
        // Counts the full body even when half is sent, which is how the client can notice a
        // truncation: 1000 bytes announced, 500 sent.
        if (resp.fault != Fault::Endless)
            out += "Content-Length: " + QByteArray::number(resp.body.size() + resp.filler) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += resp.fault == Fault::Truncate ? resp.body.left(resp.body.size() / 2) : resp.body;
        guard->write(out);
        if (resp.fault == Fault::Endless || resp.filler > 0)
            stream(guard, resp.fault == Fault::Endless ? -1 : resp.filler);
        else
            guard->disconnectFromHost();
    });
}

FakeServer::Handler FakeServer::ranged(QByteArray body)
{
    return [body = std::move(body)](const Request& request) {
        // Takes bytes=a-b and bytes=a-; a suffix range such as bytes=-500 or a list of ranges does
        // not match and gets the whole body with 200.
        static const QRegularExpression bytes(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
        const QRegularExpressionMatch m = bytes.match(QString::fromLatin1(request.header("range")));
        const qint64 size = body.size();
        Response r;
        r.headers = {{"Accept-Ranges", "bytes"}};
        if (!m.hasMatch()) {
            r.body = body;
            return r;
        }
        const qint64 from = m.captured(1).toLongLong();
        // The end is inclusive and clamped: of 1000 bytes, 900- and 900-5000 both give 900 to 999,
        // which is 100 bytes.
        const qint64 to =
            m.captured(2).isEmpty() ? size - 1 : std::min(m.captured(2).toLongLong(), size - 1);
        if (from >= size || to < from) return text("", 416);
        r.status = 206;
        r.body = body.mid(from, to - from + 1);
        r.headers << std::pair<QByteArray, QByteArray>{
            "Content-Range",
            QStringLiteral("bytes %1-%2/%3").arg(from).arg(to).arg(size).toLatin1()};
        return r;
    };
}

void FakeServer::stream(QTcpSocket* socket, qint64 left)
{
    // A chunk at a time, each once the last has gone out; left < 0: forever.
    static const QByteArray chunk(256 * 1024, 'x');
    // The signal connection holds its own copy of the lambda beside the one called below, so both
    // must share one counter.
    auto rest = std::make_shared<qint64>(left);
    auto next = [socket, rest] {
        // Waiting until the socket has drained keeps about one chunk in memory at a time. If the
        // head is still pending on the first call, bytesWritten brings control back here.
        if (socket->bytesToWrite() > 0) return;
        if (*rest == 0) {
            socket->disconnectFromHost();
            return;
        }
        // 600 KiB goes out as 256, 256 and 88 KiB, and the call after that finds 0 and closes. A
        // negative count is not reduced, so it never ends.
        const qint64 n = *rest < 0 ? chunk.size() : std::min<qint64>(*rest, chunk.size());
        socket->write(chunk.constData(), n);
        if (*rest > 0) *rest -= n;
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, next);
    next();
}

nlohmann::ordered_json FakeServer::addonManifest(const std::string& id)
{
    // The empty catalogs list needs array(), as bare braces would not make one.
    return {{"id", id},
            {"version", "1.0.0"},
            {"name", "Test streams"},
            {"description", "Streams for the tests"},
            {"resources", {"stream"}},
            {"types", {"movie", "series"}},
            {"catalogs", nlohmann::ordered_json::array()},
            {"idPrefixes", {"tt"}}};
}
