// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/meta.h"

#include <algorithm>
#include <cmath>

using namespace jsonr;

namespace {

// Reads catalogue records leniently into Episode and Meta, and writes a Meta back as JSON for
// storage. Texts go through toText, so a numeric id or year becomes text, and where two key names
// are in use the first one that is present and not null wins. A record that is not an object
// throws FormatError from field().
const Json* first(const Json& o, const char* a, const char* b = nullptr)
{
    if (const Json* v = field(o, a)) return v;
    return b ? field(o, b) : nullptr;
}

// Anything but a finite number gives 0, and 3.9 gives 3. The clamp comes before the cast because
// converting a double outside the range of int is undefined.
int truncated(const Json* v)
{
    if (!v || !v->is_number()) return 0;
    const double d = v->get<double>();
    return std::isfinite(d) ? int(std::clamp(std::trunc(d), -1e9, 1e9)) : 0;
}

} // namespace

Episode Episode::fromJson(const Json& j)
{
    Episode e;
    e.id = toText(field(j, "id")).value_or(QString());
    e.season = truncated(field(j, "season"));
    e.number = truncated(first(j, "episode", "number"));
    e.name = toText(first(j, "name", "title")).value_or(QString());
    e.thumbnail = toText(field(j, "thumbnail"));
    e.overview = toText(first(j, "overview", "description"));
    return e;
}

Meta Meta::fromJson(const Json& j, const QString& fallbackType)
{
    Meta m;
    m.id = toText(first(j, "id", "imdb_id")).value_or(QString());
    m.type = toText(field(j, "type")).value_or(fallbackType);
    m.name = toText(field(j, "name")).value_or(QString());
    m.poster = toText(field(j, "poster"));
    m.background = toText(field(j, "background"));
    m.description = toText(field(j, "description"));
    m.releaseInfo = toText(first(j, "releaseInfo", "year"));
    if (const Json* g = first(j, "genres", "genre"); g && g->is_array())
        for (const Json& e : *g)
            m.genres << toText(&e).value_or(QString());
    if (const Json* v = field(j, "videos"); v && v->is_array()) {
        for (const Json& e : *v) {
            if (!e.is_object()) continue;
            Episode ep = Episode::fromJson(e);
            // Season 0 is dropped, and so is an episode whose season is missing or not a number,
            // since truncated() gives 0 for it.
            if (ep.season > 0) m.videos.append(std::move(ep));
        }
        // Episodes with equal season and number keep the order of the catalogue.
        std::stable_sort(m.videos.begin(), m.videos.end(), [](const Episode& a, const Episode& b) {
            return std::pair(a.season, a.number) < std::pair(b.season, b.number);
        });
    }
    return m;
}

Json Meta::toJson() const
{
    // Absent texts are written as null, which fromJson reads back as absent.
    return {{"id", sstr(id)},
            {"type", sstr(type)},
            {"name", sstr(name)},
            {"poster", nullable(poster)},
            {"description", nullable(description)},
            {"releaseInfo", nullable(releaseInfo)},
            {"genres", strList(genres)}};
}
