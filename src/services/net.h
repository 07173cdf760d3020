// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/epub.h"
#include "services/failure.h"
#include "services/subs.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QUrl>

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

// The body grew past what its kind of request may read; the reply was cut off there.
class TooLargeFail : public Failure {
public:
    explicit TooLargeFail(qint64 limit)
        : Failure(QStringLiteral("The answer is too large (over %1 MiB)").arg(limit >> 20))
    {}
};

class QNetworkAccessManager;

namespace net {

using namespace std::chrono_literals;

// The one HTTP client of the process, also used by clients of our own server.
QNetworkAccessManager& client();

inline constexpr auto userAgent = "mirsa/0.1 (personal language app)";

// The most body each kind of request reads, counted as it arrives (after decompression); a
// longer body fails with TooLargeFail. Real ones stay far below.
namespace cap {
inline constexpr qint64 api = qint64(8) << 20; // JSON and XML answers of services
inline constexpr qint64 wordList = qint64(16) << 20;
inline constexpr qint64 subtitles = maxSubtitleFileBytes; // a subtitle or transcript file
inline constexpr qint64 feed = qint64(64) << 20;
inline constexpr qint64 textBook = maxTextBookBytes; // the same bound as a file of one's own
inline constexpr qint64 image = qint64(32) << 20;
} // namespace cap

// GET a body as text (UTF-8, malformed bytes replaced), at most `limit` bytes of it, sent as
// net::send does (net_reply.h). A repeated GET of the same URL within `ttl` is answered from
// memory without a request.
QCoro::Task<QString> getText(QString url, qint64 limit, Headers headers = {},
                             std::chrono::milliseconds timeout = 25s,
                             std::chrono::seconds ttl = 1800s);
// The body's bytes, for files whose encoding the caller decides (subtitle files, books).
QCoro::Task<QByteArray> getBytes(QString url, qint64 limit, Headers headers = {},
                                 std::chrono::milliseconds timeout = 25s,
                                 std::chrono::seconds ttl = 1800s);
// getText of at most cap::api, then JSON decoding; a body that is not JSON fails with
// FormatError.
QCoro::Task<Json> getJson(QString url, Headers headers = {},
                          std::chrono::milliseconds timeout = 25s,
                          std::chrono::seconds ttl = 1800s);
// Where a chain of redirects ends (at most 6 hops are followed).
QCoro::Task<QString> finalUrl(QString url);
// The same, with the body found there.
struct Found {
    QString url;
    QByteArray body;
};
QCoro::Task<Found> followRedirects(QString url);

// An address that may be fetched or played: http or https, with a host. Outside sources supply
// addresses, and other schemes would reach local files (file:), inline data (data:), the
// program's own resources (qrc:) or a player's special protocols.
bool isWebAddress(const QUrl& url);

QString stripHtml(QString text);

// A URL safe to write to the log: query values, user info and token-like path segments
// are masked, since manifest links, indexer keys and server tokens travel in URLs.
QString redactUrl(const QString& url);

} // namespace net
