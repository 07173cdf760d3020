// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/net.h"

#include "services/json_read.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrlQuery>

#include <memory>

namespace net {

QNetworkAccessManager& client()
{
    // Created on first use and never closed.
    static auto* nam = new QNetworkAccessManager;
    return *nam;
}

namespace {

struct Memo {
    QDateTime fetched;
    QByteArray body;
};
QHash<QString, Memo>& memo()
{
    static QHash<QString, Memo> m;
    return m;
}

QString decodeUtf8(const QByteArray& bytes)
{
    // The declared charset is ignored on purpose: every service we read speaks UTF-8.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decode(bytes);
}

struct ReplyDeleter {
    void operator()(QNetworkReply* r) const { r->deleteLater(); }
};
using Reply = std::unique_ptr<QNetworkReply, ReplyDeleter>;

QNetworkRequest makeRequest(const QUrl& url, const Headers& headers)
{
    QNetworkRequest req(url);
    req.setRawHeader("User-Agent", userAgent);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        req.setRawHeader(it.key(), it.value());
    return req;
}

// Waits for the whole reply; a time-out aborts it. Status errors are left to the caller.
QCoro::Task<void> finish(QNetworkReply* reply, std::chrono::milliseconds timeout)
{
    const bool done = co_await qCoro(reply).waitForFinished(timeout);
    if (!done) {
        reply->abort();
        throw TimeoutFail();
    }
    // Statuses of 400 and more are the caller's to report; anything else that went wrong
    // (refused, reset, a body cut short) is a connection failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 400 && reply->error() != QNetworkReply::NoError) {
        // Qt's text names the URL, which may carry a key.
        const QString url = reply->url().toString();
        throw ConnectionFail(reply->errorString().replace(url, redactUrl(url)));
    }
}

} // namespace

QCoro::Task<QByteArray> getBytes(QString url, Headers headers, std::chrono::milliseconds timeout,
                                 std::chrono::seconds ttl)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (const auto it = memo().constFind(url);
        it != memo().cend() && it->fetched.secsTo(now) < ttl.count())
        co_return it->body;

    Reply reply(client().get(makeRequest(QUrl(url), headers)));
    co_await finish(reply.get(), timeout);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) throw HttpFail(status, url);
    const QByteArray body = reply->readAll();
    memo().insert(url, {QDateTime::currentDateTime(), body});
    co_return body;
}

QCoro::Task<QString> getText(QString url, Headers headers, std::chrono::milliseconds timeout,
                             std::chrono::seconds ttl)
{
    co_return decodeUtf8(co_await getBytes(std::move(url), std::move(headers), timeout, ttl));
}

QCoro::Task<Json> getJson(QString url, Headers headers, std::chrono::milliseconds timeout,
                          std::chrono::seconds ttl)
{
    const QString text = co_await getText(url, std::move(headers), timeout, ttl);
    Json value = jsonr::parse(text.toUtf8());
    if (value.is_discarded()) {
        memo().remove(url); // a portal's or server's error page is not kept as the answer
        throw FormatError(QStringLiteral("The answer is not JSON"));
    }
    co_return value;
}

QCoro::Task<QString> finalUrl(QString url)
{
    constexpr int maxRounds = 6;
    QUrl current(url);
    int status = 0;
    for (int round = 0; round < maxRounds; ++round) {
        QNetworkRequest req = makeRequest(current, {});
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
        Reply reply(client().get(req));
        co_await finish(reply.get(), 20s);
        reply->readAll();
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = reply->rawHeader("Location");
        if (status < 300 || status > 399 || location.isEmpty()) {
            if (status < 400) co_return current.toString();
            throw HttpFail(status, url);
        }
        current = current.resolved(QUrl::fromEncoded(location));
    }
    co_return current.toString();
}

QString stripHtml(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    text.remove(tag);
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "))
        .replace(QLatin1String("&amp;"), QLatin1String("&"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"));
    return text.trimmed();
}

QString redactUrl(const QString& url)
{
    QUrl u(url);
    if (!u.isValid() || u.host().isEmpty()) return QStringLiteral("<address>");
    u.setUserInfo({});
    u.setFragment({});
    QUrlQuery query(u);
    QUrlQuery masked;
    for (const auto& [key, value] : query.queryItems())
        masked.addQueryItem(key, value.isEmpty() ? value : QStringLiteral("***"));
    u.setQuery(masked);
    // Keys and tokens hide in path segments of manifest links and server addresses: mask any
    // long segment or one that mixes letters and digits like a key does.
    static const QRegularExpression tokenLike(QStringLiteral("^(?=.*[0-9])(?=.*[A-Za-z]).{16,}$"));
    QStringList segments = u.path().split(QLatin1Char('/'));
    for (QString& s : segments)
        if (s.size() >= 24 || tokenLike.match(s).hasMatch()) s = QStringLiteral("***");
    u.setPath(segments.join(QLatin1Char('/')));
    return u.toString(QUrl::DecodeReserved);
}

} // namespace net
