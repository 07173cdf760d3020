// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/autosubs.h"

#include "services/json_read.h"
#include "services/net.h"
#include "services/net_reply.h"

#include <QUrl>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// Applies to each request separately, both the one that starts a job and each status query.
constexpr auto timeout = 20s;

// Marked noreturn because the callers go on to use an iterator or value right after the check that
// calls this.
[[noreturn]] void unreadable()
{
    throw FormatError(QStringLiteral("The subtitle maker sent an answer that can’t be read"));
}

QNetworkRequest request(const QString& url)
{
    QNetworkRequest req{QUrl(url)};
    req.setRawHeader("User-Agent", net::userAgent);
    return req;
}

// Call it only after the HTTP status has been checked: an error page need not be JSON and would be
// reported as unreadable instead of by its status.
Json objectOf(const net::Answer& answer)
{
    Json value = jsonr::parse(answer.body);
    if (!value.is_object()) unreadable();
    return value;
}

// Turns a number of seconds into a duration rounded to whole milliseconds: 12.3456 gives 12346 ms.
// A missing or non-numeric value rejects the whole answer.
std::chrono::microseconds seconds(const Json& line, const char* key)
{
    const auto it = line.find(key);
    if (it == line.end() || !it->is_number()) unreadable();
    return std::chrono::milliseconds(std::llround(it->get<double>() * 1000));
}

// Missing and null both count as empty text, which suits the optional fields; required ones are
// checked by the caller.
QString textOf(const Json& line, const char* key)
{
    const auto it = line.find(key);
    return it == line.end() || it->is_null() ? QString() : *jsonr::toText(&*it);
}

// Missing or null lists are accepted as empty, but one malformed line or range throws, so a caller
// never receives a half-read status.
AutoStatus readStatus(const Json& j)
{
    AutoStatus s;
    // A named local because cues may refer to it until the function ends; both branches below are
    // lvalues, so the server's list is not copied.
    const Json empty = Json::array();
    const auto cuesAt = j.find("cues");
    const Json& cues = cuesAt == j.end() || cuesAt->is_null() ? empty : *cuesAt;
    if (!cues.is_array()) unreadable();
    for (const Json& line : cues) {
        if (!line.is_object()) unreadable();
        const auto t = line.find("t");
        if (t == line.end() || !t->is_string()) unreadable();
        s.cues.append({seconds(line, "s"), seconds(line, "e"), jsonr::qstr(t->get<std::string>())});
    }
    // Every line is known to be an object after the first pass. Lines without English text are
    // skipped, so this list can be shorter than cues: match the two by time, not by index.
    for (const Json& line : cues)
        if (const QString en = textOf(line, "en"); !en.isEmpty())
            s.english.append({seconds(line, "s"), seconds(line, "e"), en});
    if (const auto ready = j.find("ready"); ready != j.end() && !ready->is_null()) {
        if (!ready->is_array()) unreadable();
        for (const Json& range : *ready) {
            // The size is tested before the elements, since indexing a const array past its end is
            // undefined. A range of [0, 92.5] becomes 0 to 92500 ms; elements after the second are
            // ignored.
            if (!range.is_array() || range.size() < 2 || !range[0].is_number() ||
                !range[1].is_number())
                unreadable();
            s.ready.append(
                {std::chrono::milliseconds(std::llround(range[0].get<double>() * 1000)),
                 std::chrono::milliseconds(std::llround(range[1].get<double>() * 1000))});
        }
    }
    const auto done = j.find("done");
    // Only a JSON true finishes the job; 1 or "true" leaves it running.
    s.done = done != j.end() && done->is_boolean() && done->get<bool>();
    s.engine = textOf(j, "engine");
    s.error = textOf(j, "error");
    return s;
}

} // namespace

AutoSubs::AutoSubs(const QString& subServer, QString groqKey)
    : base(subServer)
    , groqKey(std::move(groqKey))
{
    // Paths are appended with their own leading slash, so "host//" is cut to "host" and the job
    // address gets just one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
}

QCoro::Task<QString> AutoSubs::start(std::chrono::milliseconds at, Lang lang, QString release,
                                     QString url, QString video) const
{
    // Copied into the coroutine's frame: after the co_await only locals are used, so the object
    // itself may be gone by the time the answer arrives.
    const QString server = base;
    // The position is sent in whole seconds, rounded down so that it never lies past the requested
    // one: 90500 ms is sent as 90.
    const Json body{{"video", jsonr::sstr(video)},
                    {"release", jsonr::sstr(release)},
                    {"url", jsonr::sstr(url)},
                    {"lang", jsonr::sstr(whisperLanguage(lang))},
                    {"at", std::chrono::floor<std::chrono::seconds>(at).count()}};
    QNetworkRequest req = request(server + QStringLiteral("/jobs"));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // The server passes the learner's own key on to the speech recogniser.
    if (!groqKey.isEmpty()) req.setRawHeader("X-Groq-Key", groqKey.toUtf8());
    net::Call call{.request = req,
                   .method = "POST",
                   .body = QByteArray::fromStdString(body.dump()),
                   .timeout = timeout};
    const net::Answer answer = co_await net::send(std::move(call));
    // Carries the server's address along with the status, and comes before the body is parsed.
    if (answer.status >= 400) throw HttpFail(answer.status, server);
    const Json reply = objectOf(answer);
    const auto key = reply.find("key");
    if (key == reply.end() || !key->is_string())
        throw FormatError(QStringLiteral("The subtitle maker didn’t return a job key"));
    // This is the key that status() expects.
    co_return jsonr::qstr(key->get<std::string>());
}

QCoro::Task<AutoStatus> AutoSubs::status(QString key, std::chrono::milliseconds at) const
{
    const QString server = base;
    // The key is encoded so that a slash in it stays within one path segment: "a/b" becomes
    // "a%2Fb". The arg() call works on the "?at=%1" part alone, before the pieces are joined, so
    // percent signs in the key are not taken for place markers.
    const QString url =
        server + QStringLiteral("/jobs/") + QString::fromLatin1(QUrl::toPercentEncoding(key)) +
        QStringLiteral("?at=%1").arg(std::chrono::floor<std::chrono::seconds>(at).count());
    net::Call call{.request = request(url), .timeout = timeout};
    const net::Answer answer = co_await net::send(std::move(call));
    if (answer.status >= 400) throw HttpFail(answer.status, server);
    co_return readStatus(objectOf(answer));
}
