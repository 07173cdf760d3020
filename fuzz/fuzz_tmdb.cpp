// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a TMDB answer, read as a discover page and as a season: titles and episodes or a
// FormatError, never a crash or another exception.
#include "check.h"
#include "services/tmdb.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Json answer = jsonr::parse(QByteArrayView(data, qsizetype(size)));
    if (answer.is_discarded()) return 0; // refused by the fetch as "not JSON"
    try {
        for (const auto& [tmdbId, meta] : _readPage(answer, QStringLiteral("series"))) {
            check(meta.type == QLatin1String("series"));
            (void)tmdbId;
        }
    } catch (const FormatError&) {
    }
    try {
        (void)_readSeason(answer);
    } catch (const FormatError&) {
    }
    return 0;
}
