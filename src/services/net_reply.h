// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How every request of the process is sent and its answer read. Only web addresses (http,
// https) are asked; other schemes fail at once, whoever supplied them. A body is read at most up
// to the call's limit while it arrives. Redirects are followed here, so that what the caller
// gave its service (keys in headers, a body) never goes on to another origin. A GET that a
// dropped connection failed before any of its answer came is sent once more: Qt fails every
// request waiting for a host when one of that host's connections closes.

#include "services/net.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QUrl>

#include <chrono>
#include <functional>

class QHttpMultiPart;
class QNetworkReply;

namespace net {

struct Answer {
    int status = 0;
    QByteArray body;
    QUrl redirect; // where a 3xx answer with a Location points, resolved; empty otherwise
};

// Build a Call as a named variable and move it in: GCC 12 destroys a braced temporary that is
// an argument in a co_await expression twice.
struct Call {
    QNetworkRequest request{};
    QByteArray method = "GET"; // "GET", "POST" or "PUT"
    QByteArray body{};
    // A form posted instead of `body`, made afresh for each sending.
    std::function<QHttpMultiPart*()> form{};
    qint64 limit = cap::api;
    // For the whole exchange: redirects and the repeated GET count against it.
    std::chrono::milliseconds timeout = 25s;
    // Sees each reply as it goes out, for a caller that may abort it.
    std::function<void(QNetworkReply*)> sent{};
};

// Sends the call and waits for all of its answer, following at most 10 redirects. On a redirect
// to another origin (scheme, host or port) only the user agent goes along: no Authorization or
// other header of the caller's, and a request with a body is not sent on (ConnectionFail);
// https never redirects to http. 303, and 301 or 302 after a POST or PUT, go on as a GET.
// Fails with TimeoutFail, TooLargeFail, or ConnectionFail when the connection failed before a
// status of 400 or more arrived; other statuses are the caller's to read.
QCoro::Task<Answer> send(Call call);

// One exchange without following a redirect: a 3xx answer says where it points.
QCoro::Task<Answer> sendOnce(Call call);

} // namespace net
