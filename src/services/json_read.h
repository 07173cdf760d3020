// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading JSON from outside (answers, transcripts, stored records): parsed with its nesting
// bounded, then read field by field. A missing key (or null) gives the default, a value of the
// wrong type makes the record unreadable (FormatError), so start-up can drop it alone.

#include "services/failure.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

namespace jsonr {

// Walking a value (dump, copy, compare) recurses once per level, so deeper documents are
// refused as they are parsed rather than overflowing the stack later.
inline constexpr int maxDepth = 256;

// The value of `text`, or a discarded value (is_discarded()) when it is not JSON or nests more
// than maxDepth arrays and objects.
Json parse(QByteArrayView text);

inline QString qstr(const std::string& s)
{
    return QString::fromStdString(s);
}
inline std::string sstr(const QString& s)
{
    return s.toStdString();
}
inline Json nullable(const std::optional<QString>& s)
{
    return s ? Json(sstr(*s)) : Json();
}

[[noreturn]] inline void bad(const char* key)
{
    throw FormatError(QStringLiteral("\"%1\" has the wrong type").arg(QLatin1String(key)));
}

inline const Json* field(const Json& o, const char* key)
{
    if (!o.is_object()) throw FormatError(QStringLiteral("not a JSON object"));
    const auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

inline QString requiredStr(const Json& o, const char* key)
{
    const Json* v = field(o, key);
    if (!v || !v->is_string())
        throw FormatError(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
    return qstr(v->get<std::string>());
}

inline std::optional<QString> optStr(const Json& o, const char* key)
{
    const Json* v = field(o, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) bad(key);
    return qstr(v->get<std::string>());
}

inline QString str(const Json& o, const char* key, const QString& fallback = {})
{
    return optStr(o, key).value_or(fallback);
}

inline std::optional<qint64> optInt(const Json& o, const char* key)
{
    const Json* v = field(o, key);
    if (!v) return std::nullopt;
    if (!v->is_number_integer()) bad(key);
    return v->get<qint64>();
}

inline qint64 integer(const Json& o, const char* key, qint64 fallback = 0)
{
    return optInt(o, key).value_or(fallback);
}

// The list under `key`; a missing one is empty.
inline const Json& list(const Json& o, const char* key)
{
    static const Json empty = Json::array();
    const Json* v = field(o, key);
    if (!v) return empty;
    if (!v->is_array()) bad(key);
    return *v;
}

inline std::optional<QStringList> optStrList(const Json& o, const char* key)
{
    const Json* v = field(o, key);
    if (!v) return std::nullopt;
    if (!v->is_array()) bad(key);
    QStringList out;
    for (const Json& e : *v) {
        if (!e.is_string()) bad(key);
        out << qstr(e.get<std::string>());
    }
    return out;
}

inline Json strList(const QStringList& list)
{
    Json a = Json::array();
    for (const QString& s : list)
        a.push_back(sstr(s));
    return a;
}

// Loose conversion used by catalogue records: texts as they are, numbers in decimal.
inline std::optional<QString> toText(const Json* v)
{
    if (!v) return std::nullopt;
    if (v->is_string()) return qstr(v->get<std::string>());
    if (v->is_number_integer()) return QString::number(v->get<qint64>());
    if (v->is_number()) return QString::number(v->get<double>());
    if (v->is_boolean()) return QString::fromLatin1(v->get<bool>() ? "true" : "false");
    return qstr(v->dump());
}

} // namespace jsonr
