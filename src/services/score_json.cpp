// SPDX-License-Identifier: GPL-3.0-or-later
// Score records as stored in score files and exchanged with the shared-levels server.
#include "services/scoring.h"

#include <algorithm>
#include <climits>

using jsonr::bad;
using jsonr::field;

namespace {

const Json& required(const Json& o, const char* key)
{
    const Json* v = field(o, key);
    if (!v) throw FormatError(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
    return *v;
}

// Counts and ranks must be written as integers; 3.0 is a float, not a count.
int asInt(const Json& v, const char* key)
{
    if (v.is_number_unsigned()) {
        if (v.get<quint64>() > quint64(INT_MAX)) bad(key);
        return int(v.get<quint64>());
    }
    if (!v.is_number_integer()) bad(key);
    const qint64 i = v.get<qint64>();
    if (i < INT_MIN || i > INT_MAX) bad(key);
    return int(i);
}

double asNumber(const Json& v, const char* key)
{
    if (!v.is_number()) bad(key);
    return v.get<double>();
}

template <class Add> void readCounts(const Json& v, const char* key, Add&& add)
{
    if (!v.is_object()) bad(key);
    for (const auto& [word, n] : v.items())
        add(QString::fromStdString(word), asInt(n, key));
}

} // namespace

bool Score::estimated() const
{
    return source == u"english" || source.startsWith(u"other:");
}

QString Score::estimatedFrom() const
{
    const QString english = QStringLiteral("English");
    if (!source.startsWith(u"other:")) return english;
    const QString id = source.sliced(6);
    if (id.isEmpty() || id == u"en") return english;
    if (id == u"lev") return QStringLiteral("Arabic");
    return langById(id).name;
}

Score Score::fromJson(const Json& json)
{
    Score s;
    s.level = jsonr::requiredStr(json, "level");
    s.r95 = asInt(required(json, "r95"), "r95");
    if (const Json* v = field(json, "r85")) s.r85 = asInt(*v, "r85");
    if (const Json* v = field(json, "unk")) s.unk = asNumber(*v, "unk");
    if (const Json* v = field(json, "wpm")) s.wpm = asNumber(*v, "wpm");
    // Readers index the four bands, so any other length makes the record unreadable.
    const Json& bands = required(json, "bands");
    if (!bands.is_array() || bands.size() != s.bands.size()) bad("bands");
    for (size_t i = 0; i < s.bands.size(); ++i)
        s.bands[i] = asNumber(bands[i], "bands");
    s.tokens = asInt(required(json, "tokens"), "tokens");
    s.uniques = asInt(required(json, "uniques"), "uniques");
    s.avgLine = asNumber(required(json, "avgLine"), "avgLine");
    readCounts(required(json, "words"), "words", [&](QString word, int n) {
        s.words.append({std::move(word), n});
    });
    readCounts(required(json, "ranks"), "ranks", [&](const QString& word, int r) {
        *s.ranks.emplace(word, r).first = r; // a repeated key keeps its last value
    });
    s.source = jsonr::str(json, "source");
    return s;
}

Json Score::toJson() const
{
    // The objects of words are built as lists and filled in one pass: ordered_json looks a key
    // up by walking every key before it, which for 2,500 words is most of a run's time.
    Json w = Json::object();
    Json::object_t& wordObject = w.get_ref<Json::object_t&>();
    wordObject.reserve(size_t(words.size()));
    WordTable at; // a word's place in wordObject
    at.reserve(words.size());
    for (const auto& [word, n] : words) {
        const auto [place, added] = at.emplace(word, int(wordObject.size()));
        if (added)
            wordObject.Container::emplace_back(jsonr::sstr(word), n);
        else
            (wordObject.begin() + *place)->second = n; // a repeated word keeps its place
    }
    // In the order of words, which readers walk; ranks of other words (none when we wrote the
    // record ourselves) follow, sorted so the output is stable.
    Json r = Json::object();
    Json::object_t& rankObject = r.get_ref<Json::object_t&>();
    rankObject.reserve(size_t(ranks.size()));
    for (qsizetype i = 0; i < at.size(); ++i)
        if (const int* rank = ranks.find(at.keyAt(i)))
            rankObject.Container::emplace_back((wordObject.begin() + i)->first, *rank);
    if (qsizetype(rankObject.size()) < ranks.size()) {
        QStringList rest;
        for (qsizetype i = 0; i < ranks.size(); ++i)
            if (!at.contains(ranks.keyAt(i))) rest << ranks.keyAt(i).toString();
        rest.sort();
        for (const QString& word : rest)
            rankObject.Container::emplace_back(jsonr::sstr(word), ranks.value(word, 0));
    }
    Json j = Json::object();
    j["level"] = jsonr::sstr(level);
    j["r95"] = r95;
    j["r85"] = r85;
    j["unk"] = unk;
    j["wpm"] = wpm ? Json(*wpm) : Json();
    j["bands"] = Json(bands);
    j["tokens"] = tokens;
    j["uniques"] = uniques;
    j["avgLine"] = avgLine;
    j["words"] = std::move(w);
    j["ranks"] = std::move(r);
    j["source"] = jsonr::sstr(source);
    return j;
}
