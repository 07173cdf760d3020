// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/text_decode.h"

#include <QStringDecoder>

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

namespace {

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// The detector needs a few kilobytes of text to be sure and reads about 25 MB/s (far less on
// binary junk), so a large file is judged by its start.
constexpr qsizetype kSample = 256 * 1024;

QByteArray detectedCharset(const QByteArray& bytes)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
        uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), bytes.constData(),
                                          size_t(std::min(bytes.size(), kSample))) != 0)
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
        if (auto decoded = decodeWithIconv(bytes, charset)) return *decoded;
    }
    return text;
}
