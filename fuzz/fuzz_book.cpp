// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a downloaded book file: the first byte picks the name (EPUB or .txt), the rest is
// the file. Paragraphs or a BookFileFail, never a crash; small limits keep each run quick.
#include "services/ecma_text.h"
#include "services/epub.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const QString name = data[0] & 1 ? QStringLiteral("book.txt") : QStringLiteral("book.epub");
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        for (const QString& p : bookParagraphs(bytes, name, {qint64(4) << 20, qint64(16) << 20}))
            if (p.isEmpty() || p.contains(u'\n') || ecma::trimmedView(p).size() != p.size())
                std::abort();
    } catch (const BookFileFail&) {
        // Not a book, or one that unpacks to too much: one line for the reader.
    }
    return 0;
}
