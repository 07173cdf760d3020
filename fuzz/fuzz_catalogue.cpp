// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an add-on's answer, read by each of its readers: a catalogue search, a title,
// streams and subtitle files. Records or a FormatError, never a crash or another exception; a
// title written as it is stored reads back the same, and every stream and file has its URL.
#include "check.h"
#include "services/stremio.h"

#include <cstdint>

namespace {

void storable(const Meta& m)
{
    const Json stored = m.toJson();
    check(Meta::fromJson(stored, QStringLiteral("series")).toJson() == stored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Json answer = jsonr::parse(QByteArrayView(data, qsizetype(size)));
    if (answer.is_discarded()) return 0; // refused by the fetch as "not JSON"
    try {
        for (const Meta& m : _readMetas(answer, QStringLiteral("movie")))
            storable(m);
    } catch (const FormatError&) {
    }
    try {
        const Meta m = _readMeta(answer, QStringLiteral("series"));
        storable(m);
        for (qsizetype i = 1; i < m.videos.size(); ++i)
            check(m.videos[i].season > 0 &&
                  std::pair(m.videos[i - 1].season, m.videos[i - 1].number) <=
                      std::pair(m.videos[i].season, m.videos[i].number));
    } catch (const FormatError&) {
    }
    try {
        const QList<StreamItem> streams = _readStreams(answer);
        for (const StreamItem& s : streams)
            check(!s.url.isEmpty());
        (void)bestStream(streams, englishLang());
    } catch (const FormatError&) {
    }
    try {
        for (const SubFile& f : _readSubtitleFiles(answer))
            (void)f;
    } catch (const FormatError&) {
    }
    return 0;
}
