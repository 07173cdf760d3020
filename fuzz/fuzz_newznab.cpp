// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an indexer's search reply: hits or an XmlFail, never a crash; every hit has a
// title and a link that carries the indexer's key.
#include "check.h"
#include "services/newznab.h"
#include "services/xml_fail.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString xml = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const Indexer indexer{QStringLiteral("Index"), QStringLiteral("https://index.example"),
                          QStringLiteral("k3y")};
    try {
        for (const NzbResult& hit : _readResults(xml, indexer)) {
            check(!hit.title.isEmpty() && hit.link.contains(indexer.key));
            check(hit.indexer == indexer.name);
            (void)hit.format();
        }
    } catch (const XmlFail&) {
        // The indexer contributes nothing this time.
    }
    return 0;
}
