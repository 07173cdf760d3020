// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an answer of the podcast directory, read as a chart and as a search. Neither
// reader ever fails: any exception is a finding, and every show found has its feed.
#include "check.h"
#include "services/podcasts.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Json reply = jsonr::parse(QByteArrayView(data, qsizetype(size)));
    if (reply.is_discarded()) return 0; // refused by the fetch as "not JSON"
    for (const QString& id : _chartIds(reply))
        (void)id;
    for (const Podcast& p : _readSearch(reply))
        check(!p.feedUrl.isEmpty());
    return 0;
}
