// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A real HTTP/1.1 server on 127.0.0.1 with a random port, standing in for an outside service.
// It answers from a route table, records every request, and injects faults on demand.

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>

class QTcpSocket;

class FakeServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QUrl url;                              // path and query as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        // A query parameter, decoded; empty when it is absent.
        QString param(const char* key) const;
        QByteArray body;
        qint64 atMs = 0; // arrival, ms since the server started
        QString path() const { return url.path(); }
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };
    enum class Fault {
        None,
        Close,    // close the connection without answering
        Truncate, // announce the whole body, send half of it, close
        Endless,  // announce no length and send filler until the client goes away
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        Fault fault = Fault::None;
        qint64 filler = 0; // bytes streamed after `body`, counted in the announced length
    };
    using Handler = std::function<Response(const Request&)>;

    FakeServer();
    ~FakeServer() override;
    // http://127.0.0.1:<port>, without a trailing slash.
    QString base() const;
    QString url(const QString& path) const { return base() + path; }

    // Routes match the path exactly, or by prefix when the pattern ends in '*'. The newest
    // route that matches wins, so a test can override a default.
    void route(const QString& pattern, Handler handler);
    void route(const QString& pattern, Response response);

    QList<Request> requests;
    int count(const QString& path) const;

    static Response text(QByteArray body, int status = 200);
    static Response json(const nlohmann::ordered_json& value, int status = 200);
    static Response redirect(const QString& location, int status = 302);
    static Response png(const QImage& image);
    // A body that never ends, and one of `size` bytes sent as it is read (never held whole).
    static Response endless();
    // A media file that answers the byte ranges a player asks for when it seeks.
    static Handler ranged(QByteArray body);
    // The manifest of a stream add-on for films and series of the catalogue's ids, in the form
    // the add-on protocol asks for (id, semver version, name, resources, types, catalogs, id
    // prefixes).
    static nlohmann::ordered_json addonManifest(const std::string& id = "test.addon");
    static Response oversized(qint64 size);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);
    static void stream(QTcpSocket* socket, qint64 left);

    QTcpServer _server;
    QElapsedTimer _clock;
    QList<std::pair<QString, Handler>> _routes;
    QHash<QTcpSocket*, QByteArray> _buffers;
};
