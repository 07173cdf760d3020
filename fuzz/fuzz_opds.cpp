// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a reply of the book search: books or an XmlFail, never a crash; every book has
// its number, digits only.
#include "check.h"
#include "services/books.h"
#include "services/xml_fail.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As the text fetch decodes: UTF-8, bad bytes replaced.
    const QString xml = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        for (const Book& b : parseOpds(xml)) {
            check(!b.id.isEmpty());
            for (const QChar c : b.id)
                check(c >= u'0' && c <= u'9');
        }
    } catch (const XmlFail&) {
        // Shown by the caller as one line.
    }
    return 0;
}
