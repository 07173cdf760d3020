// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a stored score record: read, and when readable, written and read back unchanged.
#include "services/scoring.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Json json = jsonr::parse(QByteArrayView(data, qsizetype(size)));
    if (json.is_discarded()) return 0;
    try {
        const Score score = Score::fromJson(json);
        if (!(Score::fromJson(score.toJson()) == score)) std::abort();
        (void)score.estimatedFrom();
    } catch (const FormatError&) {
        // Unreadable records are dropped by the callers.
    }
    return 0;
}
