// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a podcast feed: episodes or an XmlFail, never a crash; every episode has audio.
#include "services/podcasts.h"
#include "services/xml_fail.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        for (const PodEpisode& e : parseFeed(text)) {
            if (e.url.isEmpty()) std::abort();
            (void)e.timedTranscript();
        }
    } catch (const XmlFail&) {
        // Shown by the caller as one line.
    }
    (void)parseFeedDate(text);
    return 0;
}
