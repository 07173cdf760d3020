// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/net.h"

#include "services/json_read.h"
#include "services/net_reply.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrlQuery>

namespace net {

QNetworkAccessManager& client()
{
    // Created on first use and never closed. Redirects are followed by send(), which decides
    // what goes along.
    static auto* nam = [] {
        auto* made = new QNetworkAccessManager;
        made->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return made;
    }();
    return *nam;
}

namespace {

struct Memo {
    QDateTime fetched;
    QDateTime expires; // by the lifetime its own caller allowed
    QByteArray body;
};
QHash<QString, Memo>& memo()
{
    static QHash<QString, Memo> m;
    return m;
}

// Every fetch adds to the memo; whatever its caller would no longer use goes at the same time,
// so the memo holds what is still fresh rather than all that was ever fetched.
void remember(const QString& url, const QByteArray& body, std::chrono::seconds ttl)
{
    const QDateTime now = QDateTime::currentDateTime();
    memo().removeIf([&](const auto& entry) { return entry.value().expires <= now; });
    memo().insert(url, {now, now.addSecs(ttl.count()), body});
}

QString decodeUtf8(const QByteArray& bytes)
{
    // The declared charset is ignored on purpose: every service we read speaks UTF-8.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decode(bytes);
}

QNetworkRequest makeRequest(const QUrl& url, const Headers& headers)
{
    QNetworkRequest req(url);
    req.setRawHeader("User-Agent", userAgent);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        req.setRawHeader(it.key(), it.value());
    return req;
}

} // namespace

QCoro::Task<QByteArray> getBytes(QString url, qint64 limit, Headers headers,
                                 std::chrono::milliseconds timeout, std::chrono::seconds ttl)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (const auto it = memo().constFind(url);
        it != memo().cend() && it->fetched.secsTo(now) < ttl.count())
        co_return it->body;

    Call call{.request = makeRequest(QUrl(url), headers), .limit = limit, .timeout = timeout};
    const Answer answer = co_await send(std::move(call));
    if (answer.status >= 400) throw HttpFail(answer.status, url);
    remember(url, answer.body, ttl);
    co_return answer.body;
}

QCoro::Task<QString> getText(QString url, qint64 limit, Headers headers,
                             std::chrono::milliseconds timeout, std::chrono::seconds ttl)
{
    co_return decodeUtf8(
        co_await getBytes(std::move(url), limit, std::move(headers), timeout, ttl));
}

QCoro::Task<Json> getJson(QString url, Headers headers, std::chrono::milliseconds timeout,
                          std::chrono::seconds ttl)
{
    const QString text = co_await getText(url, cap::api, std::move(headers), timeout, ttl);
    Json value = jsonr::parse(text.toUtf8());
    if (value.is_discarded()) {
        memo().remove(url); // a portal's or server's error page is not kept as the answer
        throw FormatError(QStringLiteral("The answer is not JSON"));
    }
    co_return value;
}

QCoro::Task<QString> finalUrl(QString url)
{
    co_return (co_await followRedirects(std::move(url))).url;
}

QCoro::Task<Found> followRedirects(QString url)
{
    constexpr int maxRounds = 6;
    QUrl current(url);
    Answer answer;
    for (int round = 0; round < maxRounds; ++round) {
        Call call{.request = makeRequest(current, {}), .timeout = 20s};
        answer = co_await sendOnce(std::move(call));
        if (answer.redirect.isEmpty()) {
            if (answer.status < 400) co_return Found{current.toString(), answer.body};
            throw HttpFail(answer.status, url);
        }
        current = answer.redirect;
    }
    co_return Found{current.toString(), {}};
}

bool isWebAddress(const QUrl& url)
{
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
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
