// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/books.h"

#include "services/ecma_text.h"
#include "services/endpoints.h"
#include "services/epub.h"
#include "services/net.h"
#include "services/xml_records.h"

#include <QRegularExpression>
#include <QUrl>

#include <array>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The argument must begin with a slash, as it is joined to the base unchanged.
QString gutenberg(const QString& pathAndQuery)
{
    return endpoints::base(endpoints::Endpoint::Gutenberg) + pathAndQuery;
}

// The values index both fieldNames and the fields given to finish(), so a new field needs the same
// place in both lists, before FieldCount.
enum Field { Id, Title, Content, FieldCount };
constexpr std::array<QLatin1String, FieldCount> fieldNames{
    QLatin1String("id"), QLatin1String("title"), QLatin1String("content")};

// The title without a trailing "\s*\([A-Za-z ]+\)$", a note such as a language in brackets.
// Read backwards from the end: a pattern unanchored at its start would retry from every space.
QString withoutNote(QString title)
{
    if (!title.endsWith(u')')) return title;
    // Starts just before the closing bracket. In "Emma (English)" i runs from 12 back to the
    // opening bracket at 5, then over the space to 4, and the title is cut to "Emma".
    qsizetype i = title.size() - 2;
    auto inNote = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == ' ';
    };
    while (i >= 0 && inNote(title[i]))
        --i;
    // No opening bracket, a character outside letters and spaces as in "(1851)", or an empty "()"
    // leaves the title whole.
    if (i < 0 || title[i] != u'(' || i == title.size() - 2) return title;
    // Stops at 0, so a title that is nothing but a note becomes empty.
    while (i > 0 && ecma::isSpace(title[i - 1].unicode()))
        --i;
    title.truncate(i);
    return title;
}

std::optional<Book> finish(const std::vector<std::optional<QString>>& fields)
{
    static const QRegularExpression bookPath(QStringLiteral("/ebooks/([0-9]+)"));
    const auto id = bookPath.match(fields[Id].value_or(QString()));
    // An entry whose id has no /ebooks/ number is not a book; parseOpds() leaves it out. A missing
    // title or content only gives an empty text.
    if (!id.hasMatch()) return std::nullopt;
    Book b;
    b.id = id.captured(1);
    b.title = withoutNote(ecma::trimmed(fields[Title].value_or(QString())));
    b.content = ecma::trimmed(fields[Content].value_or(QString()));
    return b;
}

} // namespace

QString bookSearchQuery(const QString& langCode, const QString& query)
{
    // The outer trim removes the space left by an empty query: "en" with nothing gives "l.en".
    const QString q =
        ecma::trimmed(QStringLiteral("l.") + langCode + QLatin1Char(' ') + ecma::trimmed(query));
    // Encoded as a query component, with spaces as "+".
    return QString::fromLatin1(QUrl::toPercentEncoding(q, " "))
        .replace(QLatin1Char(' '), QLatin1Char('+'));
}

// Entries and their id, title and content children by full name.
QList<Book> parseOpds(const QString& xml)
{
    // Each entry gets its slot when it starts and is filled by number when it ends, so the books
    // keep the order in which their entries open. An entry that finish() rejects leaves its slot
    // empty.
    std::vector<std::optional<Book>> placed;
    readXmlRecords(xml, {.record = QLatin1String("entry"),
                         .fields = fieldNames,
                         .started = [&](qsizetype) { placed.emplace_back(); },
                         .ended = [&](qsizetype entry,
                                      auto& fields) { placed[size_t(entry)] = finish(fields); }});
    QList<Book> books;
    for (auto& s : placed)
        if (s) books.append(std::move(*s));
    return books;
}

// Keeps what lies between the START and END marker lines and splits it into trimmed paragraphs. A
// text without markers is used whole.
QStringList gutenbergParagraphs(QString text)
{
    static const QRegularExpression start(QStringLiteral("\\*\\*\\* ?START OF[^\\n]*\\n"));
    static const QRegularExpression end(QStringLiteral("\\*\\*\\* ?END OF"));
    // Done first so that the patterns and the splitting meet only one kind of line break for CRLF
    // files.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Removes everything up to and including the marker's line, and before the search for the end,
    // so an END marker in the header cannot cut the book short.
    if (const auto m = start.match(text); m.hasMatch()) text.remove(0, m.capturedEnd());
    if (const auto m = end.match(text); m.hasMatch()) text.truncate(m.capturedStart());
    QStringList paragraphs;
    for (QString p : textParagraphs(text)) {
        // Gutenberg's plain texts mark italics with underscores, so "_very_" becomes "very". The
        // empty check follows because a paragraph of underscores alone has nothing left.
        p = ecma::trimmed(p.remove(QLatin1Char('_')));
        if (!p.isEmpty()) paragraphs << p;
    }
    return paragraphs;
}

QCoro::Task<QList<Book>> listBooks(QString langCode, QString query)
{
    // The query is already encoded when it is put in; a single arg() call does not look for place
    // markers in the text it inserts.
    const QString xml = co_await net::getText(
        gutenberg(QStringLiteral("/ebooks/search.opds/?query=%1&sort_order=downloads")
                      .arg(bookSearchQuery(langCode, query))),
        net::cap::api, {}, 40s, 43200s);
    co_return parseOpds(xml);
}

QCoro::Task<QStringList> fetchBookText(QString id)
{
    // Takes the id of a Book from listBooks(); encoding leaves such digits unchanged and keeps
    // other text within its path segment.
    const QString text =
        co_await net::getText(gutenberg(QStringLiteral("/ebooks/%1.txt.utf-8")
                                            .arg(QString::fromLatin1(QUrl::toPercentEncoding(id)))),
                              net::cap::textBook, {}, 60s, 2592000s);
    co_return gutenbergParagraphs(text);
}
