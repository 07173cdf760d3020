// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/net_reply.h"

#include "services/net.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>

#include <memory>

namespace net {
namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply* r) const { r->deleteLater(); }
};

// Qt names the address in some of its error texts, and keys travel in some of our addresses.
QString errorText(const QNetworkReply& reply)
{
    QString text = reply.errorString();
    for (const QUrl& u : {reply.request().url(), reply.url()})
        text.replace(u.toString(), redactUrl(u.toString()));
    return text;
}

} // namespace

QCoro::Task<Answer> answerOf(QNetworkReply* raw, std::chrono::milliseconds timeout)
{
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(raw);
    if (!co_await qCoro(raw).waitForFinished(timeout)) {
        raw->abort();
        throw TimeoutFail();
    }
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 400 && raw->error() != QNetworkReply::NoError)
        throw ConnectionFail(errorText(*raw));
    co_return Answer{status, raw->readAll()};
}

} // namespace net
