// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as one XHTML chapter: paragraphs that are non-empty, trimmed and free of line breaks.
#include "services/ecma_text.h"
#include "services/epub.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& p : epub::_htmlParagraphs(html)) {
        if (p.isEmpty() || p.contains(u'\n') || ecma::trimmedView(p).size() != p.size())
            std::abort();
        if (p.contains(QLatin1String("  "))) std::abort();
    }
    return 0;
}
