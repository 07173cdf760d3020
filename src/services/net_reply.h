// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Requests that getText does not cover (POSTs, forms, replies whose every status the caller
// reads itself), waited for in the same way.

#include <QByteArray>
#include <QCoroTask>

#include <chrono>

class QNetworkReply;

namespace net {

struct Answer {
    int status = 0;
    QByteArray body;
};

// Takes the reply over and waits for all of it. A time-out aborts it (TimeoutFail); a
// connection that fails before a status of 400 or more arrives is a ConnectionFail.
QCoro::Task<Answer> answerOf(QNetworkReply* reply, std::chrono::milliseconds timeout);

} // namespace net
