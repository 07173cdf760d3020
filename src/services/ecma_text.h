// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The white space of the content parsers' patterns and trimming: ECMAScript's \s and trim()
// (tab, LF, VT, FF, CR, the space separators with U+00A0, U+2028/U+2029 and U+FEFF). PCRE2's
// own \s is ASCII only, and QString::trimmed also takes U+0085, so both are spelt out here.

#include <QString>
#include <QStringView>

namespace ecma {

// A regular-expression class for \s, to splice into QRegularExpression patterns.
inline constexpr char16_t spaceClass[] =
    u"[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}"
    u"\\x{205F}\\x{3000}\\x{FEFF}]";

constexpr bool isSpace(char16_t c)
{
    if (c < 0x80) return c == u' ' || (c >= u'\t' && c <= u'\r');
    switch (c) {
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return c >= 0x2000 && c <= 0x200A;
    }
}

inline QStringView trimmedView(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isSpace(s[b].unicode()))
        ++b;
    while (e > b && isSpace(s[e - 1].unicode()))
        --e;
    return s.sliced(b, e - b);
}

inline QString trimmed(const QString& s)
{
    const QStringView v = trimmedView(s);
    return v.size() == s.size() ? s : v.toString();
}

// A pattern with every "\s" replaced by spaceClass (only outside brackets, where the patterns
// of this project use it).
inline QString withSpaces(QString pattern)
{
    return pattern.replace(QLatin1String("\\s"), QString::fromUtf16(spaceClass));
}

} // namespace ecma
