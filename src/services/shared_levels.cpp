// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/shared_levels.h"

#include "services/net.h"
#include "services/net_reply.h"

using namespace jsonr;
using namespace std::chrono_literals;

namespace shared_levels {

// Sends the items as one JSON batch and sorts the reply into levels, unreadable keys and
// estimates. The parameters are taken by value because the coroutine suspends at the network call
// and still needs them when it resumes. A failed request or a body that is not an object throws,
// while a single bad score costs only its own entry. Item::key is not sent: the caller matches
// results by the keys the server answers with.
QCoro::Task<Answer> ask(QString server, QString session, QList<Item> items)
{
    Json list = Json::array();
    for (const Item& i : items) {
        Json item{{"lang", sstr(i.lang)},
                  {"type", sstr(i.type)},
                  {"id", sstr(i.id)},
                  {"scoreId", sstr(i.scoreId)}};
        if (i.urgent) item["urgent"] = true;
        list.push_back(item);
    }
    QNetworkRequest req(QUrl(server + QStringLiteral("/scores")));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!session.isEmpty()) req.setRawHeader("Authorization", "Bearer " + session.toUtf8());
    const Json body{{"items", list}};
    net::Call call{.request = req,
                   .method = "POST",
                   .body = QByteArray::fromStdString(body.dump()),
                   .timeout = 20s};
    const net::Answer reply = co_await net::send(std::move(call));
    // Checked before parsing, so the body of an error reply is not read as scores.
    if (reply.status != 200) throw HttpFail(reply.status, server + QStringLiteral("/scores"));
    const Json json = jsonr::parse(reply.body);
    if (!json.is_object()) throw FormatError(QStringLiteral("the answer is not a JSON object"));

    Answer out;
    // Anything but a JSON true, such as 1 or a missing key, counts as not busy.
    out.busy = json.contains("busy") && json["busy"] == true;
    if (const auto results = json.find("results"); results != json.end() && results->is_object()) {
        for (const auto& [k, value] : results->items()) {
            try {
                // A null is a result too, kept as an empty optional, so the caller can tell it
                // from a title missing from the answer.
                out.results.append({qstr(k), value.is_null()
                                                 ? std::nullopt
                                                 : std::optional(Score::fromJson(value))});
            } catch (const Failure&) {
                out.unreadable << qstr(k);
            }
        }
    }
    if (const auto estimates = json.find("estimates");
        estimates != json.end() && estimates->is_object()) {
        for (const auto& [k, value] : estimates->items()) {
            try {
                // An estimate that cannot be read is left out without a trace, unlike a result,
                // whose key is kept.
                out.estimates.insert(qstr(k), Score::fromJson(value));
            } catch (const Failure&) {
            }
        }
    }
    co_return out;
}

} // namespace shared_levels
