// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/failure.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>

using Json = nlohmann::ordered_json;
using Headers = QHash<QByteArray, QByteArray>;

// An HTTP status of 400 or more.
class HttpFail : public Failure {
public:
    HttpFail(int status, QString url)
        : Failure(QStringLiteral("HTTP %1").arg(status))
        , status(status)
        , url(std::move(url))
    {}
    int status;
    QString url;
};

// The whole response did not arrive within the time allowed.
class TimeoutFail : public Failure {
public:
    TimeoutFail()
        : Failure(QStringLiteral("The server took too long to answer"))
    {}
};

// The connection could not be made or broke off (DNS, refused, reset, TLS).
class ConnectionFail : public Failure {
public:
    using Failure::Failure;
};

class QNetworkAccessManager;

namespace net {

using namespace std::chrono_literals;

// The one HTTP client of the process, also used by clients of our own server.
QNetworkAccessManager& client();

inline constexpr auto userAgent = "mirsa/0.1 (personal language app)";

// GET a body as text (UTF-8, malformed bytes replaced). A repeated GET of the same URL within
// `ttl` is answered from memory without a request.
QCoro::Task<QString> getText(QString url, Headers headers = {},
                             std::chrono::milliseconds timeout = 25s,
                             std::chrono::seconds ttl = 1800s);
// The body's bytes, for files whose encoding the caller decides (subtitle files, books).
QCoro::Task<QByteArray> getBytes(QString url, Headers headers = {},
                                 std::chrono::milliseconds timeout = 25s,
                                 std::chrono::seconds ttl = 1800s);
// getText, then JSON decoding; a body that is not JSON fails with FormatError.
QCoro::Task<Json> getJson(QString url, Headers headers = {},
                          std::chrono::milliseconds timeout = 25s,
                          std::chrono::seconds ttl = 1800s);
// Where a chain of redirects ends (at most 6 hops are followed).
QCoro::Task<QString> finalUrl(QString url);

QString stripHtml(QString text);

// A URL safe to write to the log: query values, user info and token-like path segments
// are masked, since manifest links, indexer keys and server tokens travel in URLs.
QString redactUrl(const QString& url);

} // namespace net
