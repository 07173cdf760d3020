// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/text_decode.h"

#include <QMutex>
#include <QStringDecoder>

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace {

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// The detector reads about 10 MB/s of accented text (ASCII costs it far less), and the level of a
// file is a few milliseconds, so it is shown only where the evidence is: the lines that hold
// bytes above 0x7F, up to a bound at which some 380 files in 40 code pages decoded exactly as
// when the detector read the whole file.
constexpr qsizetype kSample = 4 * 1024;

const char* nextNonAscii(const char* p, const char* end)
{
    for (quint64 word; end - p >= 8; p += 8) {
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (p < end && uchar(*p) < 0x80)
        ++p;
    return p;
}

QByteArray detectorSample(QByteArrayView bytes)
{
    QByteArray sample;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    for (const char* p = begin; sample.size() < kSample;) {
        const char* const hit = nextNonAscii(p, end);
        if (hit == end) break;
        const char* start = hit;
        while (start > p && start[-1] != '\n')
            --start;
        const char* const newline = static_cast<const char*>(std::memchr(hit, '\n', end - hit));
        const char* const lineEnd = newline ? newline + 1 : end;
        sample.append(start, std::min<qsizetype>(lineEnd - start, kSample - sample.size()));
        p = lineEnd;
    }
    return sample;
}

QByteArray detectedCharset(QByteArrayView bytes)
{
    const QByteArray sample = detectorSample(bytes);
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
        uchardet_new(), uchardet_delete);
    if (!detector ||
        uchardet_handle_data(detector.get(), sample.constData(), size_t(sample.size())) != 0)
        return {};
    uchardet_data_end(detector.get());
    QByteArray name = QByteArray(uchardet_get_charset(detector.get())).toUpper();
    // Text detected as Latin-1 (or ASCII, with bytes above 0x7F) is nearly always Windows-1252
    // (curly quotes, "œ", "€" in 0x80-0x9F, where Latin-1 has only control codes); same for
    // Turkish.
    if (name == "ISO-8859-1" || name == "US-ASCII" || name == "ASCII") return "WINDOWS-1252";
    if (name == "ISO-8859-9") return "WINDOWS-1254";
    return name;
}

// iconv rather than QStringDecoder: without ICU, Qt knows no single-byte code pages.
std::optional<QString> decodeWithIconv(const QByteArray& bytes, const QByteArray& charset)
{
    const iconv_t cd = iconv_open("UTF-8", charset.constData());
    if (cd == iconv_t(-1)) return std::nullopt;

    QByteArray out;
    out.reserve(bytes.size() * 2 + 16);
    char buffer[16384];
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        const int error = r == size_t(-1) ? errno : 0;
        out.append(buffer, o - buffer);
        if (error == 0 || error == E2BIG) continue;
        out.append("\xEF\xBF\xBD"); // EILSEQ, or EINVAL for a sequence cut off at the end
        if (error != EILSEQ) break;
        ++in;
        --inLeft;
    }
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &o, &oLeft); // the shift back of stateful encodings
    out.append(buffer, o - buffer);
    iconv_close(cd);
    return QString::fromUtf8(out);
}

// A code page of one byte a letter as a table: each byte's letter, U+FFFD where the code page has
// none (as decodeWithIconv gives). None for a code page of several bytes a letter, or one whose
// converter holds letters back to combine them with the next; those go through iconv.
using ByteTable = std::array<char16_t, 256>;

std::optional<ByteTable> byteTableOf(const QByteArray& charset)
{
    const iconv_t cd = iconv_open("UTF-16LE", charset.constData());
    if (cd == iconv_t(-1)) return std::nullopt;
    ByteTable table{};
    bool oneByte = true;
    for (int b = 0; b < 256 && oneByte; ++b) {
        char byte = char(b);
        uchar unit[4] = {};
        char* in = &byte;
        char* out = reinterpret_cast<char*>(unit);
        size_t inLeft = 1, outLeft = sizeof unit;
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // no state left by the byte before
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1)) {
            oneByte = outLeft == sizeof unit - 2; // one UTF-16 unit, given at once
            table[b] = char16_t(unit[0] | unit[1] << 8);
        } else {
            oneByte = errno == EILSEQ; // a byte without a letter, not the start of a sequence
            table[b] = u'\uFFFD';
        }
    }
    iconv_close(cd);
    return oneByte ? std::optional(table) : std::nullopt;
}

// Each code page's table is made once a process.
const ByteTable* byteTable(const QByteArray& charset)
{
    static QMutex lock;
    static std::map<QByteArray, std::optional<ByteTable>> tables;
    const QMutexLocker locker(&lock);
    auto it = tables.find(charset);
    if (it == tables.end()) it = tables.emplace(charset, byteTableOf(charset)).first;
    return it->second ? &*it->second : nullptr;
}

QString decodeWithTable(QByteArrayView bytes, const ByteTable& table)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar(table[uchar(c)]);
    return text;
}

} // namespace

QString decodeText(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) return decodeWith(QStringConverter::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE")) return decodeWith(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF")) return decodeWith(QStringConverter::Utf16BE, view.sliced(2));

    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;

    const QByteArray charset = detectedCharset(bytes);
    if (!charset.isEmpty() && !charset.startsWith("UTF-8")) {
        if (const ByteTable* table = byteTable(charset)) return decodeWithTable(view, *table);
        if (auto decoded = decodeWithIconv(bytes, charset)) return *decoded;
    }
    return text;
}
