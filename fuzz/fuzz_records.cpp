// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a stored value: the document, and each entry of it when it is a list or an
// object (as the stored lists and maps hold their records), read as every kind of record. A
// record or a FormatError, never a crash or another exception; a record read, written and read
// again is written the same. The account's sync document carries the same progress and history
// records.
#include "check.h"
#include "services/meta.h"
#include "services/records.h"

#include <cstdint>

namespace {

template <typename Read> void stable(const Json& j, Read read)
{
    try {
        const Json written = read(j).toJson();
        check(read(written).toJson() == written);
    } catch (const FormatError&) {
        // The store keeps an unreadable value aside and drops the record.
    }
}

void readAs(const Json& j)
{
    stable(j, Profile::fromJson);
    stable(j, [](const Json& p) { return Progress::fromJson(p); });
    stable(j, SavedWord::fromJson);
    stable(j, WatchEntry::fromJson);
    stable(j, [](const Json& m) { return Meta::fromJson(m, QStringLiteral("series")); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Json value = jsonr::parse(QByteArrayView(data, qsizetype(size)));
    if (value.is_discarded()) return 0; // kept aside as unreadable
    readAs(value);
    if (value.is_array() || value.is_object())
        for (const Json& entry : value)
            readAs(entry);
    return 0;
}
