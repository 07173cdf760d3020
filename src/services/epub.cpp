// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/epub.h"

#include "services/ecma_text.h"
#include "services/text_decode.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

// Books are outside input and are read on the event loop, so each whole-document step below is
// a single forward scan: the tag and script patterns, written as backtracking regular
// expressions, would rescan the rest of a document from every unclosed "<". Each scan keeps the
// semantics of the pattern quoted beside it, letter case ignored where the pattern ignores it.

namespace {

constexpr auto CI = Qt::CaseInsensitive;

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// Splits at every run of white space that holds two or more line breaks ("\n\s*\n"). Inside a
// paragraph, a run that holds a line break becomes one space ("\s*\n\s*"); with collapseAll
// every run does ("\s+"). Each paragraph is trimmed and empty ones are dropped.
QStringList splitParagraphs(QStringView s, bool collapseAll)
{
    QStringList out;
    QString current;
    auto flush = [&] {
        const QStringView t = ecma::trimmedView(current);
        if (!t.isEmpty()) out << t.toString();
        current.clear();
    };
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        if (!ecma::isSpace(s[i].unicode())) {
            while (j < n && !ecma::isSpace(s[j].unicode()))
                ++j;
            current.append(s.sliced(i, j - i));
        } else {
            int breaks = 0;
            for (; j < n && ecma::isSpace(s[j].unicode()); ++j)
                if (s[j] == u'\n') ++breaks;
            if (breaks >= 2)
                flush();
            else if (breaks == 1 || collapseAll)
                current.append(u' ');
            else
                current.append(s.sliced(i, j - i));
        }
        i = j;
    }
    flush();
    return out;
}

// <(script|style)[^>]*>.*?</\1> removed, letter case ignored, "." matching line breaks.
QString removeScripts(const QString& s)
{
    struct Name {
        QLatin1String open, close;
        bool live = true; // a later opening can still find its closing tag
        qsizetype next = -1;
    };
    std::array<Name, 2> names{Name{QLatin1String("<script"), QLatin1String("</script>")},
                              Name{QLatin1String("<style"), QLatin1String("</style>")}};
    QString out;
    qsizetype copied = 0, from = 0;
    for (;;) {
        Name* pick = nullptr;
        for (Name& name : names) {
            if (!name.live) continue;
            if (name.next < from) name.next = s.indexOf(name.open, from, CI);
            if (name.next < 0)
                name.live = false;
            else if (!pick || name.next < pick->next)
                pick = &name;
        }
        if (!pick) break;
        const qsizetype p = pick->next;
        const qsizetype gt = s.indexOf(u'>', p + pick->open.size());
        if (gt < 0) break; // no opening tag can end any more
        const qsizetype close = s.indexOf(pick->close, gt + 1, CI);
        if (close < 0) {
            // None closes after this one, so none closes after a later one either.
            pick->live = false;
            from = p + 1;
            continue;
        }
        out.append(QStringView(s).sliced(copied, p - copied));
        copied = from = close + pick->close.size();
    }
    out.append(QStringView(s).sliced(copied));
    return out;
}

// <[^>]+> removed.
QString removeTags(const QString& s)
{
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0, gt = -1;
    while (i < n) {
        const qsizetype lt = s.indexOf(u'<', i);
        if (lt < 0) break;
        if (gt <= lt) gt = s.indexOf(u'>', lt + 1);
        if (gt < 0) break;  // no tag can close any more
        if (gt == lt + 1) { // "<>" is no tag
            out.append(QStringView(s).sliced(i, gt - i));
            i = gt;
            continue;
        }
        out.append(QStringView(s).sliced(i, lt - i));
        i = gt + 1;
    }
    out.append(QStringView(s).sliced(i));
    return out;
}

// The character of a numeric reference, or none when the digits do not read in the base or
// name no character (beyond U+10FFFF, or a surrogate).
std::optional<char32_t> referenced(QStringView digits, int base)
{
    char32_t v = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int d = u >= '0' && u <= '9' ? u - '0' : u >= 'a' && u <= 'f' ? u - 'a' + 10 : u - 'A' + 10;
        if (d >= base) return std::nullopt;
        v = v * char32_t(base) + char32_t(d);
        if (v > 0x10FFFF) return std::nullopt;
    }
    if (v >= 0xD800 && v <= 0xDFFF) return std::nullopt;
    return v;
}

QString replaceReferences(const QString& s)
{
    static const QRegularExpression reference(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    QString out;
    qsizetype copied = 0;
    for (auto it = reference.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out.append(QStringView(s).sliced(copied, m.capturedStart() - copied));
        if (auto c = referenced(m.capturedView(2), m.capturedLength(1) ? 16 : 10))
            out.append(QString::fromUcs4(&*c, 1));
        copied = m.capturedEnd();
    }
    if (copied == 0) return s;
    out.append(QStringView(s).sliced(copied));
    return out;
}

// The first tag "<name" (letter case ignored) followed by a character that ends the word.
qsizetype findTag(const QString& s, QLatin1String name, qsizetype from)
{
    for (qsizetype p = s.indexOf(name, from, CI); p >= 0; p = s.indexOf(name, p + 1, CI)) {
        const qsizetype after = p + name.size();
        if (after >= s.size() || !isWordChar(s[after])) return p;
    }
    return -1;
}

// The members of an archive in memory, each unpacked at most up to the limits.
class Archive {
public:
    Archive(const QByteArray& bytes, const QString& fileName, ZipLimits limits)
        : _limits(limits)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source =
            zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
        if (source) {
            _zip.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
            if (!_zip) zip_source_free(source);
        }
        if (!_zip || bytes.isEmpty()) {
            QString reason = bytes.isEmpty() ? QStringLiteral("the file is empty")
                                             : QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            QString name = fileName;
            for (QChar& c : name)
                if (c.category() == QChar::Other_Control) c = u' ';
            throw BookFileFail(
                QStringLiteral("Not an EPUB or text file: %1 (%2)").arg(name, reason.toLower()));
        }
        zip_error_fini(&error);
        const zip_int64_t count = zip_get_num_entries(_zip.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* raw = zip_get_name(_zip.get(), zip_uint64_t(i), 0);
            if (!raw) continue;
            const QString name = QString::fromUtf8(raw);
            _names << name;
            // The first member of a name is the one to find, also among the same-cased.
            if (!_exact.contains(name)) _exact.insert(name, zip_uint64_t(i));
            const QString folded = name.toLower();
            if (!_folded.contains(folded)) _folded.insert(folded, zip_uint64_t(i));
        }
    }

    const QStringList& names() const { return _names; }

    // The member named `path` (else the first one named so ignoring letter case) as UTF-8
    // text, malformed bytes replaced; none when there is none or it cannot be unpacked.
    std::optional<QString> read(const QString& path)
    {
        const auto index = find(path);
        if (!index) return std::nullopt;
        const QByteArray bytes = unpack(*index, path);
        if (bytes.isNull()) return std::nullopt;
        return QString::fromUtf8(bytes);
    }

    // Fails at once when the members about to be read declare more than the whole book may
    // unpack to, before any of them (and the text they become) takes memory.
    void checkTotal(const QStringList& paths) const
    {
        qint64 total = _unpacked;
        for (const QString& path : paths) {
            const auto index = find(path);
            zip_stat_t st;
            zip_stat_init(&st);
            if (!index || zip_stat_index(_zip.get(), *index, 0, &st) != 0 ||
                !(st.valid & ZIP_STAT_SIZE))
                continue;
            total += qint64(std::min(st.size, zip_uint64_t(_limits.book) + 1));
            if (total > _limits.book) tooLarge(path, _limits.book, true);
        }
    }

private:
    std::optional<zip_uint64_t> find(const QString& path) const
    {
        if (const auto it = _exact.constFind(path); it != _exact.cend()) return *it;
        if (const auto f = _folded.constFind(path.toLower()); f != _folded.cend()) return *f;
        return std::nullopt;
    }

    struct ZipCloser {
        void operator()(zip_t* z) const { zip_discard(z); }
    };
    struct FileCloser {
        void operator()(zip_file_t* f) const { zip_fclose(f); }
    };

    [[noreturn]] void tooLarge(const QString& path, qint64 limit, bool whole) const
    {
        throw BookFileFail(
            whole ? QStringLiteral("The EPUB unpacks to more than %1 MiB").arg(limit >> 20)
                  : QStringLiteral("The EPUB member %1 unpacks to more than %2 MiB")
                        .arg(path)
                        .arg(limit >> 20));
    }

    // The unpacked bytes, counted as they come: a member's declared size may lie.
    QByteArray unpack(zip_uint64_t index, const QString& path)
    {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(_zip.get(), index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size > zip_uint64_t(_limits.member))
            tooLarge(path, _limits.member, false);
        const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(_zip.get(), index, 0));
        if (!file) return {}; // encrypted, or a method libzip cannot unpack
        QByteArray out;
        if (st.valid & ZIP_STAT_SIZE) out.reserve(qsizetype(st.size));
        char chunk[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
            if (n < 0) return {}; // damaged data
            if (n == 0) break;
            if (out.size() + n > _limits.member) tooLarge(path, _limits.member, false);
            _unpacked += n;
            if (_unpacked > _limits.book) tooLarge(path, _limits.book, true);
            out.append(chunk, qsizetype(n));
        }
        if (out.isNull()) out = QByteArray("", 0);
        return out;
    }

    std::unique_ptr<zip_t, ZipCloser> _zip;
    ZipLimits _limits;
    qint64 _unpacked = 0;
    QStringList _names;
    QHash<QString, zip_uint64_t> _exact;
    QHash<QString, zip_uint64_t> _folded;
};

// The manifest: each <item\b[^>]*> with both \bid="..." and \bhref="...", id to the href with
// its percent-escapes undone; a later item of the same id wins.
QHash<QString, QString> manifest(const QString& opf)
{
    static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]+)\""));
    static const QRegularExpression href(QStringLiteral("\\bhref=\"([^\"]+)\""));
    static const QLatin1String item("<item");
    QHash<QString, QString> items;
    for (qsizetype p = findTag(opf, item, 0); p >= 0;) {
        const qsizetype gt = opf.indexOf(u'>', p + item.size());
        if (gt < 0) break;
        const QString tag = opf.sliced(p, gt + 1 - p);
        const auto i = id.match(tag);
        const auto h = href.match(tag);
        if (i.hasMatch() && h.hasMatch())
            items.insert(i.captured(1), QUrl::fromPercentEncoding(h.captured(1).toUtf8()));
        p = findTag(opf, item, gt + 1);
    }
    return items;
}

// The spine: the idref of each <itemref\b[^>]*idref="([^"]+)" in order (letter case ignored).
// The greedy [^>]* takes the last idref before the tag's end.
QStringList spine(const QString& opf)
{
    static const QRegularExpression idref(QStringLiteral("[^>]*idref=\"([^\"]+)\""),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QLatin1String itemref("<itemref");
    QStringList refs;
    for (qsizetype p = findTag(opf, itemref, 0); p >= 0;) {
        const qsizetype start = p + itemref.size();
        const auto m = idref.match(opf, start, QRegularExpression::NormalMatch,
                                   QRegularExpression::AnchorAtOffsetMatchOption);
        qsizetype next;
        if (m.hasMatch()) {
            refs << m.captured(1);
            next = m.capturedEnd();
        } else {
            // A later start inside this tag would look at a part of the same text: skip them.
            const qsizetype gt = opf.indexOf(u'>', start);
            if (gt < 0) break;
            next = gt + 1;
        }
        p = findTag(opf, itemref, next);
    }
    return refs;
}

QStringList readingList(Archive& zip)
{
    static const QRegularExpression fullPath(QStringLiteral("full-path=\"([^\"]+)\""));
    QStringList paths;
    if (const auto container = zip.read(QStringLiteral("META-INF/container.xml"))) {
        if (const auto m = fullPath.match(*container); m.hasMatch()) {
            const QString opfPath = m.captured(1);
            const QString base = opfPath.left(opfPath.lastIndexOf(u'/') + 1);
            if (const auto opf = zip.read(opfPath)) {
                const QHash<QString, QString> items = manifest(*opf);
                for (const QString& ref : spine(*opf))
                    if (const auto it = items.constFind(ref); it != items.cend())
                        paths << epub::_join(base, *it);
            }
        }
    }
    if (paths.isEmpty()) {
        static const QRegularExpression html(QStringLiteral("\\.x?html?\\z"),
                                             QRegularExpression::CaseInsensitiveOption);
        for (const QString& name : zip.names())
            if (html.match(name).hasMatch()) paths << name;
        std::sort(paths.begin(), paths.end());
    }
    return paths;
}

} // namespace

namespace epub {

const QList<std::pair<QString, QString>>& _entities()
{
    static const QList<std::pair<QString, QString>> table{
        {"&nbsp;", " "},       {"&amp;", "&"},         {"&quot;", "\""}, {"&apos;", "'"},
        {"&lt;", "<"},         {"&gt;", ">"},          {"&#160;", " "},  {"&mdash;", "\u2014"},
        {"&ndash;", "\u2013"}, {"&hellip;", "\u2026"},
    };
    return table;
}

QStringList _htmlParagraphs(QString html)
{
    // Everything up to the end of the first <body[^>]*>.
    if (const qsizetype body = html.indexOf(QLatin1String("<body"), 0, CI); body >= 0) {
        if (const qsizetype gt = html.indexOf(u'>', body + 5); gt >= 0) html.remove(0, gt + 1);
    }
    html = removeScripts(html);
    static const QRegularExpression blocks(
        ecma::withSpaces(QStringLiteral("</(p|div|h[1-6]|li|blockquote|tr)>|<br\\s*/?>")),
        QRegularExpression::CaseInsensitiveOption);
    html.replace(blocks, QStringLiteral("\n\n"));
    html = removeTags(html);
    for (const auto& [entity, text] : _entities())
        html.replace(entity, text);
    html = replaceReferences(html);
    return splitParagraphs(html, true);
}

QString _join(const QString& base, const QString& href)
{
    QStringList kept;
    for (const QString& part : QString(base + href).split(u'/')) {
        if (part.isEmpty() || part == u".") continue;
        if (part == u"..") {
            if (!kept.isEmpty()) kept.removeLast();
            continue;
        }
        kept << part;
    }
    return kept.join(u'/');
}

} // namespace epub

QStringList textParagraphs(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return splitParagraphs(text, false);
}

bool isTextBook(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".txt"), CI);
}

QStringList bookParagraphs(const QByteArray& bytes, const QString& fileName, ZipLimits limits)
{
    if (isTextBook(fileName)) {
        if (bytes.size() > maxTextBookBytes)
            throw BookFileFail(
                QStringLiteral("The text book is larger than %1 MiB").arg(maxTextBookBytes >> 20));
        return textParagraphs(decodeText(bytes));
    }
    Archive zip(bytes, fileName, limits);
    const QStringList chapters = readingList(zip);
    zip.checkTotal(chapters);
    QStringList paragraphs;
    for (const QString& path : chapters)
        if (const auto text = zip.read(path)) paragraphs << epub::_htmlParagraphs(*text);
    return paragraphs;
}
