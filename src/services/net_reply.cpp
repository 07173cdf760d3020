// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/net_reply.h"

#include <QCoroNetworkReply>
#include <QDeadlineTimer>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace net {
namespace {

// Carries a Call to its Answer over the shared client. send() runs exchange() once per hop and
// redirected() rewrites the Call in between, so what may travel onward is decided in one place;
// sendOnce() stops after the first hop. exchange() issues the request, gathers the body through
// Body as it arrives, and ends in an Answer or a thrown failure. One deadline is set before the
// first hop, so neither a later hop nor a repeat gets fresh time.
constexpr int maxRedirects = 10;

struct ReplyDeleter {
    // The coroutine may resume from inside the reply's own finished signal, where deleting it
    // outright would break Qt; deleteLater waits for the event loop.
    void operator()(QNetworkReply* r) const { r->deleteLater(); }
};
using Reply = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// The body as it arrives. Past the limit the rest is thrown away and the reply aborted (queued:
// not from inside the reply's own signal).
struct Body {
    QByteArray bytes;
    bool tooLarge = false;

    void take(QNetworkReply& reply, qint64 limit)
    {
        if (tooLarge) {
            if (reply.isOpen()) reply.skip(reply.bytesAvailable());
            return;
        }
        // Reading one byte beyond the limit tells a full body from an oversized one: with a limit
        // of 100 and 100 bytes held, one more byte makes 101 and fails.
        bytes += reply.read(limit + 1 - bytes.size());
        if (bytes.size() <= limit) return;
        tooLarge = true;
        bytes.clear();
        QMetaObject::invokeMethod(&reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
};

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    auto port = [](const QUrl& u) {
        return u.port(u.scheme() == QLatin1String("https") ? 443 : 80);
    };
    return a.scheme() == b.scheme() && a.host() == b.host() && port(a) == port(b);
}

// Qt names the address in some of its error texts, and keys travel in some of our addresses.
QString errorText(const QNetworkReply& reply)
{
    QString text = reply.errorString();
    for (const QUrl& u : {reply.request().url(), reply.url()})
        text.replace(u.toString(), redactUrl(u.toString()));
    return text;
}

// The connection closed before the status line came: the request may never have reached the
// server, so a GET may go again.
bool droppedUnanswered(const QNetworkReply& reply)
{
    return reply.operation() == QNetworkAccessManager::GetOperation &&
           reply.error() == QNetworkReply::RemoteHostClosedError &&
           !reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

QNetworkReply* issue(const Call& call)
{
    QNetworkAccessManager& nam = client();
    if (call.method == "GET") return nam.get(call.request);
    if (call.form) {
        QHttpMultiPart* form = call.form();
        QNetworkReply* reply =
            call.method == "PUT" ? nam.put(call.request, form) : nam.post(call.request, form);
        // Qt reads the form while sending, so it has to outlive this function; as the reply's
        // child it is deleted with it.
        form->setParent(reply);
        return reply;
    }
    return call.method == "PUT" ? nam.put(call.request, call.body)
                                : nam.post(call.request, call.body);
}

// The Call is held by reference across suspensions, so the caller has to keep it alive until the
// task ends; send() and sendOnce() hold it in their own frames.
QCoro::Task<Answer> exchange(const Call& call, QDeadlineTimer deadline)
{
    const QUrl url = call.request.url();
    if (!isWebAddress(url))
        throw Failure(
            QStringLiteral("Not a web address: only http and https addresses are fetched"));
    for (bool again = true;; again = false) {
        Reply reply(issue(call));
        if (call.sent) call.sent(reply.get());
        auto body = std::make_shared<Body>();
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(),
                         [r = reply.get(), body, limit = call.limit] { body->take(*r, limit); });
        if (!co_await qCoro(reply.get())
                 .waitForFinished(std::chrono::milliseconds(deadline.remainingTime()))) {
            reply->abort();
            throw TimeoutFail();
        }
        body->take(*reply, call.limit);
        // Checked before the error, since the abort in take() also leaves an error on the reply
        // and would pass for a lost connection.
        if (body->tooLarge) throw TooLargeFail(call.limit);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Qt reports statuses of 400 and up as errors too; those become answers. Without a status
        // line the status reads 0, so a failed connection lands here, as does a 200 whose body
        // broke off.
        if (status < 400 && reply->error() != QNetworkReply::NoError) {
            if (again && droppedUnanswered(*reply) && !deadline.hasExpired()) continue;
            throw ConnectionFail(errorText(*reply));
        }
        Answer answer{status, std::move(body->bytes), {}};
        const QByteArray location = reply->rawHeader("Location");
        if (status >= 300 && status <= 399 && !location.isEmpty())
            answer.redirect = url.resolved(QUrl::fromEncoded(location));
        co_return answer;
    }
}

// The call that goes on to where `answer` redirects.
Call redirected(Call call, const Answer& answer)
{
    const QUrl from = call.request.url();
    const QUrl to = answer.redirect;
    if (from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"))
        throw ConnectionFail(
            QStringLiteral("The server redirected to an address that is not secure"));
    // A POST answered with 302 goes on as a GET without its body, while 307 and 308 keep method
    // and body.
    if (call.method != "GET" && answer.status != 307 && answer.status != 308) {
        call.method = "GET";
        call.body.clear();
        call.form = nullptr;
        call.request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
    }
    if (sameOrigin(from, to)) {
        call.request.setUrl(to);
        return call;
    }
    if (call.method != "GET")
        throw ConnectionFail(QStringLiteral("The server sent the request on to another address"));
    QNetworkRequest onward(to);
    onward.setRawHeader("User-Agent", call.request.rawHeader("User-Agent"));
    call.request = onward;
    return call;
}

} // namespace

QCoro::Task<Answer> send(Call call)
{
    const QDeadlineTimer deadline(call.timeout);
    for (int redirects = 0;; ++redirects) {
        Answer answer = co_await exchange(call, deadline);
        if (answer.redirect.isEmpty()) co_return answer;
        // Ten redirects are followed; the eleventh, met when the counter stands at 10, fails.
        if (redirects == maxRedirects) throw ConnectionFail(QStringLiteral("Too many redirects"));
        call = redirected(std::move(call), answer);
    }
}

QCoro::Task<Answer> sendOnce(Call call)
{
    co_return co_await exchange(call, QDeadlineTimer(call.timeout));
}

} // namespace net
