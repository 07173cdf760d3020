// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a feed into episodes: no network here, so the fuzzer and the benchmark call it alone.
#include "services/ecma_text.h"
#include "services/podcasts.h"
#include "services/xml_records.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The child elements whose text an episode takes, each the first of its local name.
enum Field { Title, PubDate, Duration, EpisodeNo, FieldCount };
// The entries stand in the order of Field, because finish() indexes the collected texts by that
// enum. A new field goes into both at the same place.
constexpr std::array<QLatin1String, FieldCount> fieldNames{
    QLatin1String("title"), QLatin1String("pubDate"), QLatin1String("duration"),
    QLatin1String("episode")};

// A higher rank is preferred: 3 for a type naming srt or vtt, 2 for json and 1 for the rest, a
// missing type included. Even the lowest is above OpenItem's starting 0, so a transcript of
// another type is still taken when nothing better comes.
int transcriptRank(QStringView type)
{
    if (type.contains(u"srt") || type.contains(u"vtt")) return 3;
    if (type.contains(u"json")) return 2;
    return 1;
}

// What an item's children other than its fields give, until its end tag.
struct OpenItem {
    // Kept apart from `url` so that the first enclosure counts even when it carries no address; a
    // later one never replaces it.
    bool enclosureSeen = false;
    QString url;
    int transcriptRank = 0;
    std::optional<QString> transcriptUrl;
    std::optional<QString> transcriptType;
};

void readChild(OpenItem& it, const QXmlStreamReader& reader)
{
    if (reader.qualifiedName() == u"enclosure") {
        if (!it.enclosureSeen) {
            it.enclosureSeen = true;
            it.url = reader.attributes().value(QLatin1String("url")).toString();
        }
    } else if (reader.name() == u"transcript") {
        const QXmlStreamAttributes attrs = reader.attributes();
        // Without an address a transcript is passed over, whatever its type, so it cannot push out
        // a usable one.
        if (attrs.hasAttribute(QLatin1String("url"))) {
            const QString type = attrs.value(QLatin1String("type")).toString();
            const int rank = transcriptRank(type);
            // Strictly greater, so among equals the first in the document stays: json (2), vtt
            // (3), srt (3) ends with the vtt one.
            if (rank > it.transcriptRank) {
                it.transcriptRank = rank;
                it.transcriptUrl = attrs.value(QLatin1String("url")).toString();
                it.transcriptType = type;
            }
        }
    }
}

// 0 means no number, which number() fills in later. Missing text, "1.5" and a value too large for
// an int all give 0.
int wholeNumber(const std::optional<QString>& text)
{
    if (!text) return 0;
    bool ok = false;
    const int n = text->toInt(&ok, 10);
    return ok ? n : 0;
}

// Moves the texts out of `it` and `fields`, so both are spent afterwards. An item without an audio
// address gives none, which keeps PodEpisode::url non-empty.
std::optional<PodEpisode> finish(OpenItem& it, std::vector<std::optional<QString>>& fields)
{
    if (it.url.isEmpty()) return std::nullopt;
    for (auto& field : fields)
        if (field) field = ecma::trimmed(*field);
    PodEpisode e;
    e.url = std::move(it.url);
    e.transcriptUrl = std::move(it.transcriptUrl);
    e.transcriptType = std::move(it.transcriptType);
    // The fallback is for a missing title only; one that trims to nothing stays empty.
    e.title = fields[Title].value_or(QStringLiteral("Episode"));
    e.pubDate = std::move(fields[PubDate]);
    e.duration = std::move(fields[Duration]);
    e.number = wholeNumber(fields[EpisodeNo]);
    return e;
}

// The items in document order, each from its direct children: the enclosure by its full name,
// everything else by its local name, so prefixed iTunes and podcast-namespace elements count.
QList<PodEpisode> readItems(const QString& text)
{
    // `placed` gets a slot at each start tag and so keeps document order, while `open` is a stack
    // of the items not yet closed. With one item inside another, the inner ends first but still
    // fills slot 1, and the outer then fills slot 0.
    std::vector<std::optional<PodEpisode>> placed;
    std::vector<OpenItem> open;
    readXmlRecords(
        text,
        {.record = QLatin1String("item"),
         .fields = fieldNames,
         .fieldsByLocalName = true,
         .started =
             [&](qsizetype) {
                 open.emplace_back();
                 placed.emplace_back();
             },
         .child = [&](qsizetype, const QXmlStreamReader& child) { readChild(open.back(), child); },
         .ended =
             [&](qsizetype item, auto& fields) {
                 placed[size_t(item)] = finish(open.back(), fields);
                 open.pop_back();
             }});

    QList<PodEpisode> episodes;
    episodes.reserve(qsizetype(placed.size()));
    // Slots of items without audio are still empty and drop out here, before order() and number()
    // could count them.
    for (auto& s : placed)
        if (s) episodes.append(std::move(*s));
    return episodes;
}

// Oldest first: document order only when the first item is dated strictly before the last.
void order(QList<PodEpisode>& episodes)
{
    if (!episodes.isEmpty()) {
        const auto first = parseFeedDate(episodes.first().pubDate);
        const auto last = parseFeedDate(episodes.last().pubDate);
        // An unreadable date at either end, or two equal ones, leads to the reversal. The episodes
        // between the two ends are not compared.
        if (first && last && *first < *last) return;
    }
    std::reverse(episodes.begin(), episodes.end());
}

// Counts in list order, so order() has to run first. The feed's own number wins, then one from the
// title, then the position. "Trailer", "Hello", "#7: Rome", "Bye" become 0, 1, 7, 3.
void number(QList<PodEpisode>& episodes)
{
    // The number must open the title, after an optional prefix, and be followed directly by a
    // separator: "Ep. 12: Rome" gives 12, while "12 Angry Men" gives nothing.
    static const QRegularExpression pattern(ecma::withSpaces(QStringLiteral(
        "^\\s*(?:#|Ep(?:isode|isodio|isode)?\\.?\\s*|Folge\\s*|Aflevering\\s*|Bölüm\\s*)?"
        "([0-9]{1,4})\\b[:.)\\-–—]")));
    int counter = 0;
    for (PodEpisode& e : episodes) {
        const auto match = pattern.match(e.title);
        const bool trailer = e.title.toLower().contains(QLatin1String("trailer"));
        // Advanced before the check for an existing number, so numbered episodes take up a
        // position too.
        if (!trailer) ++counter;
        if (e.number != 0) continue;
        if (match.hasMatch())
            e.number = match.capturedView(1).toInt();
        else
            e.number = trailer ? 0 : counter;
    }
}

// Adds the time to midnight as a duration, so hours past the day's end roll over: 24:30 becomes
// 00:30 of the next day. parseIso() checks its ranges beforehand.
QDateTime utc(QDate date, int hours, int minutes, int seconds = 0, int ms = 0)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC)
        .addMSecs(((qint64(hours) * 60 + minutes) * 60 + seconds) * 1000 + ms);
}

std::optional<QDateTime> parseIso(const QString& text)
{
    static const QRegularExpression iso(
        QStringLiteral("^([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
                       "(?:[ T]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
                       "( ?[zZ]| ?([-+])([0-9]{2})(?::?([0-9]{2}))?)?)?$"));
    const auto m = iso.match(text);
    if (!m.hasMatch()) return std::nullopt;
    // A group that took no part in the match reads as 0, so a date alone means midnight.
    auto num = [&](int i) { return m.capturedView(i).toInt(); };
    const QDate date(num(1), num(2), num(3));
    const int h = num(4), mi = num(5), s = num(6);
    // A fraction counts to the millisecond.
    const int ms = m.captured(7).left(3).leftJustified(3, u'0').toInt();
    if (!date.isValid() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    QDateTime t = utc(date, h, mi, s, ms);
    // Without an offset the time is taken as UTC.
    if (m.hasCaptured(9)) {
        // Local time ahead of UTC is moved back: 10:30+02:00 has an offset of 7200 seconds and
        // becomes 08:30. A "Z" leaves group 9 unset and needs no shift.
        const int offset = (num(10) * 60 + num(11)) * 60;
        t = t.addSecs(m.capturedView(9) == u"-" ? offset : -offset);
    }
    return t;
}

} // namespace

bool PodEpisode::timedTranscript() const
{
    if (!transcriptUrl) return false;
    const QString type = transcriptType.value_or(QString()).toLower();
    if (type.contains(QLatin1String("srt")) || type.contains(QLatin1String("vtt")) ||
        type.contains(QLatin1String("json")))
        return true;
    // The address's ending is consulted only when the type has not settled it.
    const QString url = transcriptUrl->toLower();
    return url.endsWith(QLatin1String(".srt")) || url.endsWith(QLatin1String(".vtt")) ||
           url.endsWith(QLatin1String(".json"));
}

QList<PodEpisode> parseFeed(const QString& text)
{
    QList<PodEpisode> episodes = readItems(text);
    order(episodes);
    number(episodes);
    return episodes;
}

std::optional<QDateTime> parseFeedDate(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    // Not anchored, so a weekday in front is skipped. Full month names match as well, with only
    // their first three letters captured.
    static const QRegularExpression rfc(ecma::withSpaces(QStringLiteral(
        "([0-9]{1,2})\\s+([A-Za-z]{3})[a-z]*\\s+([0-9]{4})(?:\\s+([0-9]{1,2}):([0-9]{2}))?")));
    const auto m = rfc.match(*text);
    if (!m.hasMatch()) return parseIso(*text);
    static const QStringList months{"jan", "feb", "mar", "apr", "may", "jun",
                                    "jul", "aug", "sep", "oct", "nov", "dec"};
    const qsizetype month = months.indexOf(m.captured(2).toLower());
    // Text of this shape with an unknown month, such as "1 Foo 2024", ends here and is not tried
    // as ISO.
    if (month < 0) return std::nullopt;
    // Day and time carry over as a calendar would: 31 Apr is 1 May.
    const QDate first(m.capturedView(3).toInt(), int(month) + 1, 1);
    return utc(first.addDays(m.capturedView(1).toInt() - 1), m.capturedView(4).toInt(),
               m.capturedView(5).toInt());
}
