// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/torbox.h"

#include "services/endpoints.h"
#include "services/epub.h"
#include "services/json_read.h"
#include "services/net.h"
#include "services/net_reply.h"

#include <QHttpMultiPart>
#include <QRegularExpression>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

using net::Answer;

// Adds Usenet downloads to TorBox, lists what an account holds, asks for a file's link and fetches
// the file. The API methods build a net::Call from request and api, await net::send and pass the
// answer to _data, which takes off the wrapper or throws TorBoxError. readItem and readFile then
// turn the payload into records, with defaults for missing fields. download stands apart: its
// answer is the file itself, so it checks the HTTP status. torboxKey and fromTorboxKey write an
// item and a file as one string and read it back, keeping just what link needs.
QNetworkRequest request(const QString& url, const QByteArray& auth = {})
{
    QNetworkRequest req{QUrl(url)};
    req.setRawHeader("User-Agent", net::userAgent);
    if (!auth.isEmpty()) req.setRawHeader("Authorization", auth);
    return req;
}

// `path` goes in as it is, query included, so callers must encode their values first, with param
// where needed.
QString api(const QString& path)
{
    return endpoints::base(endpoints::Endpoint::TorBox) + QStringLiteral("/v1/api/") + path;
}

QString param(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// TorBox wraps every answer, failures included, in {"success", "detail"/"error", "data"}.
Json _data(const Answer& answer)
{
    // The body decides, not the HTTP status: the status appears only in the message for a body
    // that is not JSON.
    const Json value = jsonr::parse(answer.body);
    if (value.is_discarded())
        throw TorBoxError(QStringLiteral("TorBox replied with HTTP %1").arg(answer.status));
    // JSON without the wrapper is taken as the data itself.
    if (!value.is_object()) return value;
    // Only an explicit false is a failure; a missing or non-boolean "success" lets the answer
    // through.
    const auto success = value.find("success");
    if (success != value.end() && success->is_boolean() && !success->get<bool>()) {
        // "detail" comes first, and a null is passed over: with "detail" null and "error" "X", the
        // message is "X".
        for (const char* key : {"detail", "error"})
            if (const auto it = value.find(key); it != value.end() && !it->is_null())
                throw TorBoxError(*jsonr::toText(&*it));
        throw TorBoxError(QStringLiteral("TorBox error"));
    }
    // Missing data becomes a JSON null, which get reports as no item and list as an empty list,
    // while addNzbLink and link throw.
    const auto data = value.find("data");
    return data == value.end() ? Json() : *data;
}

// A null value counts as absent. The pointer leads into `o` and is valid only as long as that is.
const Json* member(const Json& o, const char* key)
{
    const auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

// Fractions are cut off, so 1024.9 gives 1024; a number written as a string gives none.
std::optional<qint64> number(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    if (!v || !v->is_number()) return std::nullopt;
    return v->is_number_integer() ? v->get<qint64>() : qint64(v->get<double>());
}

QString text(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    return v && v->is_string() ? jsonr::qstr(v->get<std::string>()) : QString();
}

bool isTrue(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    return v && v->is_boolean() && v->get<bool>();
}

// "name" steps in when "short_name" is missing, empty or not a string. A missing id or size reads
// as 0.
TbFile readFile(const Json& o)
{
    TbFile f;
    f.id = number(o, "id").value_or(0);
    f.name = text(o, "short_name");
    if (f.name.isEmpty()) f.name = text(o, "name");
    f.size = number(o, "size").value_or(0);
    return f;
}

// `usenet` comes from the caller, who knows which list was asked; it later picks the endpoint in
// link and the letter in torboxKey.
TbItem readItem(const Json& o, bool usenet)
{
    TbItem item;
    item.id = number(o, "id").value_or(0);
    item.usenet = usenet;
    item.name = text(o, "name");
    item.downloadState = text(o, "download_state");
    if (const Json* p = member(o, "progress"); p && p->is_number())
        item.progress = p->get<double>();
    // Either flag is enough to count as finished.
    item.finished = isTrue(o, "download_finished") || isTrue(o, "download_present");
    if (const Json* files = member(o, "files"); files && files->is_array())
        for (const Json& f : *files)
            if (f.is_object()) item.files.append(readFile(f));
    return item;
}

// Compares exactly, so `ext` must be in lower case, as TbFile::ext returns it.
bool extIn(const QString& ext, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (ext == QLatin1String(e)) return true;
    return false;
}

} // namespace

// Takes what follows the last dot: "Part.1.EPUB" gives "epub", while "notes" and "notes." give an
// empty string.
QString TbFile::ext() const
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// The three kinds share no extension, so a file is at most one of them.
bool TbFile::isEbook() const
{
    return extIn(ext(), {"epub", "txt"});
}
bool TbFile::isAudio() const
{
    return extIn(ext(), {"mp3", "m4b", "m4a", "aac", "flac", "ogg", "opus"});
}
bool TbFile::isOtherBook() const
{
    return extIn(ext(), {"azw3", "mobi", "pdf", "cbz", "cbr"});
}

// One matching file is enough; an item without files has no books.
bool TbItem::hasBooks() const
{
    return std::any_of(files.cbegin(), files.cend(), [](const TbFile& f) {
        return f.isEbook() || f.isOtherBook() || f.isAudio();
    });
}

QByteArray TorBox::_auth() const
{
    return "Bearer " + apiKey.toUtf8();
}

// Usenet item 12 with file 3 gives "tb_u12_3", and a torrent "tb_t12_3". A change of form must
// also be made to the pattern in fromTorboxKey.
QString torboxKey(const TbItem& item, const TbFile& file)
{
    return QStringLiteral("tb_%1%2_%3")
        .arg(QLatin1String(item.usenet ? "u" : "t"))
        .arg(item.id)
        .arg(file.id);
}

// Only the ids and the `usenet` flag are filled in; names, sizes and state keep their defaults.
std::optional<std::pair<TbItem, TbFile>> fromTorboxKey(const QString& key)
{
    static const QRegularExpression form(QStringLiteral("^tb_([ut])(\\d+)_(\\d+)$"));
    const QRegularExpressionMatch m = form.match(key);
    if (!m.hasMatch()) return std::nullopt;
    bool itemOk = false, fileOk = false;
    TbItem item;
    item.usenet = m.captured(1) == QLatin1String("u");
    item.id = m.captured(2).toLongLong(&itemOk);
    TbFile file;
    file.id = m.captured(3).toLongLong(&fileOk);
    // The pattern allows any count of digits, so a number too big for 64 bits, such as
    // 9223372036854775808, is turned down here.
    if (!itemOk || !fileOk) return std::nullopt;
    return std::pair{item, file};
}

QCoro::Task<qint64> TorBox::addNzbLink(QString link, QString name) const
{
    // A recipe rather than a finished body: each call makes a new multipart object, which passes
    // to whoever called it. `link` and `name` are captured by copy, so it does not depend on the
    // coroutine's own variables.
    auto form = [link, name] {
        auto* made = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [field, value] : {std::pair{"link", &link}, std::pair{"name", &name}}) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(field)));
            part.setBody(value->toUtf8());
            made->append(part);
        }
        return made;
    };
    net::Call call{.request = request(api(QStringLiteral("usenet/createusenetdownload")), _auth()),
                   .method = "POST",
                   .form = form,
                   .timeout = 60s};
    const Json data = _data(co_await net::send(std::move(call)));
    // Tries "usenetdownload_id" before "id"; a value that is not a number is passed over.
    if (data.is_object())
        for (const char* key : {"usenetdownload_id", "id"})
            if (const auto id = number(data, key)) co_return *id;
    throw TorBoxError(QStringLiteral("TorBox didn’t return a download id"));
}

QCoro::Task<std::optional<TbItem>> TorBox::get(qint64 id) const
{
    const QString url = api(QStringLiteral("usenet/mylist?id=%1&bypass_cache=true").arg(id));
    net::Call call{.request = request(url, _auth()), .timeout = 40s};
    const Json data = _data(co_await net::send(std::move(call)));
    if (data.is_object()) co_return readItem(data, true);
    // The item may also come inside a list, of which the first entry is taken. An empty list or
    // null ends in none.
    if (data.is_array() && !data.empty() && data[0].is_object()) co_return readItem(data[0], true);
    co_return std::nullopt;
}

QCoro::Task<QList<TbItem>> TorBox::list(bool usenet) const
{
    const QString url = api(QStringLiteral("%1/mylist?bypass_cache=true")
                                .arg(QLatin1String(usenet ? "usenet" : "torrents")));
    net::Call call{.request = request(url, _auth()), .timeout = 40s};
    const Json data = _data(co_await net::send(std::move(call)));
    QList<TbItem> items;
    // A single object is treated as a list of one.
    if (data.is_object()) items.append(readItem(data, usenet));
    if (data.is_array())
        for (const Json& e : data)
            if (e.is_object()) items.append(readItem(e, usenet));
    co_return items;
}

// Uses only the ids and the `usenet` flag, so a pair from fromTorboxKey is enough. The values go
// in through one arg() call because an encoded key can hold text like "%26", which a chain of
// calls would take for a place marker.
QCoro::Task<QString> TorBox::link(TbItem item, TbFile file) const
{
    // The download link is requested with the key as a query parameter, as TorBox wants it here.
    const QString url =
        api(QStringLiteral("%1/requestdl?token=%2&%3=%4&file_id=%5")
                .arg(QLatin1String(item.usenet ? "usenet" : "torrents"), param(apiKey),
                     QLatin1String(item.usenet ? "usenet_id" : "torrent_id"),
                     QString::number(item.id), QString::number(file.id)));
    // No Authorization header here, as the key is already in the address.
    net::Call call{.request = request(url), .timeout = 40s};
    const Json data = _data(co_await net::send(std::move(call)));
    if (!data.is_string() || data.get<std::string>().empty())
        throw TorBoxError(QStringLiteral("TorBox didn’t return a link"));
    co_return jsonr::qstr(data.get<std::string>());
}

QCoro::Task<QByteArray> TorBox::download(QString url, qint64 listedSize) const
{
    // A book file: at most what an EPUB may unpack to.
    constexpr qint64 limit = ZipLimits{}.book;
    // Refuses by the listed size before anything is fetched. That size may be 0 when TorBox gave
    // none, so the call below carries the limit as well. The shift turns bytes into MiB: 104857600
    // gives 100.
    if (listedSize > limit)
        throw TorBoxError(
            QStringLiteral("This file is too large to open (over %1 MiB)").arg(limit >> 20));
    net::Call call{.request = request(url), .limit = limit, .timeout = 180s};
    const Answer answer = co_await net::send(std::move(call));
    if (answer.status >= 400)
        throw TorBoxError(QStringLiteral("Download failed (HTTP %1)").arg(answer.status));
    co_return answer.body;
}
