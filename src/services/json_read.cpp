// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/json_read.h"

namespace jsonr {

Json parse(QByteArrayView text)
{
    struct TooDeep {};
    const auto bounded = [](int depth, Json::parse_event_t event, Json&) {
        // `depth` counts the arrays and objects around the one starting.
        if (depth >= maxDepth && (event == Json::parse_event_t::object_start ||
                                  event == Json::parse_event_t::array_start))
            throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), bounded, false);
    } catch (const TooDeep&) {
        return Json(Json::value_t::discarded);
    }
}

} // namespace jsonr
