// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes, as a subtitle file would reach the player: decoded, parsed, then searched and
// aligned. Beyond not crashing, the results must keep the promises callers rely on.
#include "check.h"
#include "services/subs.h"
#include "services/text_decode.h"

#include <cstdint>

namespace {

void exercise(const QString& text)
{
    const QList<Cue> cues = parseSubtitles(text);
    const bool json = text.trimmed().startsWith(u'{') || text.contains(QChar(0xFEFF));
    for (qsizetype i = 0; i < cues.size(); ++i) {
        check(!cues[i].text.isEmpty());
        if (!json && i > 0) check(cues[i - 1].start <= cues[i].start);
    }
    for (const Cue& c : cues) {
        const qsizetype at = cueIndexAt(cues, c.start);
        check(at >= -1 && at < cues.size());
        // Only a sorted list promises that a cue's own start finds a cue at or before it.
        const qsizetype before = cueIndexBefore(cues, c.start);
        check(before >= (json ? -1 : 0) && before < cues.size());
    }
    const auto offset = bestOffsetMs(cues, cues);
    check(!offset || (*offset % 200 == 0 && *offset >= -12000 && *offset <= 12000));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    exercise(decodeText(bytes));
    exercise(QString::fromLatin1(bytes));
    return 0;
}
