// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/subs.h"

#include "services/ecma_text.h"
#include "services/json_read.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The cue patterns were first written as regular expressions; the player and the scorer parse
// whole files on the UI thread, so each is matched here by hand, with exactly the semantics of
// the expression quoted above it (\s being ECMAScript's Unicode white space, \d ASCII digits).

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Times beyond these are refused rather than wrapped: 999 999 999 hours (the most that nine
// digits of hours can say) and 9e15 ms both still fit a microsecond count, and every sum in
// `bestOffsetMs` stays far from overflow.
constexpr qsizetype kMaxHourDigits = 9;
constexpr double kMaxJsonMs = 9e15;

using ecma::isSpace;

constexpr bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

QStringView trimmed(QStringView s)
{
    return ecma::trimmedView(s);
}

QStringView trimmedStart(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && isSpace(s[b].unicode()))
        ++b;
    return s.sliced(b);
}

// Blocks are short, so plain loops beat the general searches here.
qsizetype find(QStringView s, char16_t c, qsizetype from = 0)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (s[i] == c) return i;
    return -1;
}

qsizetype findArrow(QStringView s)
{
    for (qsizetype i = 0; i + 2 < s.size(); ++i)
        if (s[i] == u'-' && s[i + 1] == u'-' && s[i + 2] == u'>') return i;
    return -1;
}

qsizetype digitsEnd(QStringView s, qsizetype i)
{
    while (i < s.size() && isDigit(s[i].unicode()))
        ++i;
    return i;
}

qint64 number(QStringView digits)
{
    qint64 n = 0;
    for (QChar c : digits)
        n = n * 10 + (c.unicode() - u'0');
    return n;
}

// ":SS[,.]F{1,3}" at `colon`: the seconds and the fraction (padded right to ms).
std::optional<std::pair<qint64, qint64>> secondsAt(QStringView s, qsizetype colon)
{
    if (colon + 4 >= s.size() || s[colon] != u':') return std::nullopt;
    if (!isDigit(s[colon + 1].unicode()) || !isDigit(s[colon + 2].unicode())) return std::nullopt;
    if (s[colon + 3] != u',' && s[colon + 3] != u'.') return std::nullopt;
    const qsizetype f = colon + 4;
    const qsizetype fe = std::min(digitsEnd(s, f), f + 3);
    if (fe == f) return std::nullopt;
    qint64 ms = number(s.sliced(f, fe - f));
    for (qsizetype k = fe - f; k < 3; ++k)
        ms *= 10;
    return std::pair{number(s.sliced(colon + 1, 2)), ms};
}

// `_time`: (?:(\d+):)?(\d{1,2}):(\d{2})[,.](\d{1,3}), first match, in ms.
// Each alternative's continuation only depends on where a run of digits ends, so one look per
// run finds the leftmost match: with hours the whole run is the hours; without, its last one or
// two digits are the minutes.
std::optional<qint64> parseTime(QStringView piece)
{
    const QStringView s = trimmed(piece);
    qsizetype i = 0;
    while (i < s.size()) {
        if (!isDigit(s[i].unicode())) {
            ++i;
            continue;
        }
        const qsizetype a = i, e = digitsEnd(s, i);
        i = e;
        if (e >= s.size() || s[e] != u':') continue;
        qint64 hours = 0, minutes = 0;
        auto sec = std::optional<std::pair<qint64, qint64>>{};
        const qsizetype me = digitsEnd(s, e + 1);
        if (me - (e + 1) >= 1 && me - (e + 1) <= 2) sec = secondsAt(s, me);
        if (sec) {
            QStringView h = s.sliced(a, e - a);
            while (h.size() > 1 && h.front() == u'0')
                h = h.sliced(1);
            if (h.size() > kMaxHourDigits) return std::nullopt;
            hours = number(h);
            minutes = number(s.sliced(e + 1, me - (e + 1)));
        } else {
            sec = secondsAt(s, e);
            if (!sec) continue;
            const qsizetype m = std::max(a, e - 2);
            minutes = number(s.sliced(m, e - m));
        }
        return ((hours * 60 + minutes) * 60 + sec->first) * 1000 + sec->second;
    }
    return std::nullopt;
}

// <[^>]+> removed: a '<' up to the next '>', with at least one character between.
QString withoutTags(QStringView s)
{
    QString out;
    out.reserve(s.size());
    qsizetype copied = 0, i = 0;
    while (true) {
        const qsizetype lt = find(s, u'<', i);
        if (lt < 0) break;
        const qsizetype gt = find(s, u'>', lt + 1);
        if (gt < 0) break;
        i = lt + 1;
        if (gt == lt + 1) continue;
        out.append(s.sliced(copied, lt - copied));
        copied = i = gt + 1;
    }
    out.append(s.sliced(copied));
    return out;
}

// \{[^}]*\} removed: a '{' up to the next '}'.
QString withoutBraces(QStringView s)
{
    QString out;
    out.reserve(s.size());
    qsizetype copied = 0;
    while (true) {
        const qsizetype open = find(s, u'{', copied);
        if (open < 0) break;
        const qsizetype close = find(s, u'}', open + 1);
        if (close < 0) break;
        out.append(s.sliced(copied, open - copied));
        copied = close + 1;
    }
    out.append(s.sliced(copied));
    return out;
}

QString cleanView(QStringView text)
{
    bool tags = false, braces = false;
    for (const QChar c : text) {
        tags |= c == u'<';
        braces |= c == u'{';
    }
    QString tagless, braceless;
    if (tags) text = tagless = withoutTags(text);
    if (braces && find(text, u'{') >= 0) text = braceless = withoutBraces(text);

    // \s*\n\s* → " ", then \s{2,} → " ", then trim. Both patterns take whole runs of white
    // space, so a run becomes one space if it holds a line feed or is two long, and a lone
    // tab or no-break space stays as it is.
    const QStringView s = trimmed(text);
    QString out(s.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < s.size();) {
        const char16_t c = s[i].unicode();
        if (!isSpace(c)) {
            *o++ = c;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        bool lineFeed = c == u'\n';
        while (j < s.size() && isSpace(s[j].unicode()))
            lineFeed |= s[j++] == u'\n';
        *o++ = (j - i >= 2 || lineFeed) ? QChar(u' ') : QChar(c);
        i = j;
    }
    out.truncate(o - out.constData());
    return out;
}

// \r\n and then \r become \n; the first U+FEFF goes.
QString normalised(const QString& in)
{
    const qsizetype bom = in.indexOf(QChar(0xFEFF));
    if (bom < 0 && !in.contains(u'\r')) return in;
    QString out(in.size(), Qt::Uninitialized);
    QChar* o = out.data();
    const QChar* p = in.constData();
    for (qsizetype i = 0, n = in.size(); i < n; ++i) {
        if (i == bom) continue;
        if (p[i] == u'\r') {
            *o++ = u'\n';
            if (i + 1 < n && p[i + 1] == u'\n') ++i;
        } else {
            *o++ = p[i];
        }
    }
    out.truncate(o - out.constData());
    return out;
}

Cue makeCue(qint64 startMs, qint64 endMs, QString text)
{
    return Cue{milliseconds(startMs), milliseconds(endMs), std::move(text)};
}

// "A --> B[ settings]" with both times readable: the start and end in ms.
std::optional<std::pair<qint64, qint64>> timing(QStringView line)
{
    const qsizetype arrow = findArrow(line);
    if (arrow < 0) return std::nullopt;
    QStringView endPiece = line.sliced(arrow + 3);
    if (const qsizetype next = findArrow(endPiece); next >= 0) endPiece.truncate(next);
    const auto start = parseTime(line.first(arrow));
    if (!start) return std::nullopt;
    const auto end = parseTime(endPiece);
    if (!end) return std::nullopt;
    return std::pair{*start, *end};
}

bool isCueNumber(QStringView line)
{
    const QStringView s = trimmed(line);
    return !s.isEmpty() && digitsEnd(s, 0) == s.size();
}

qsizetype lineEndAt(QStringView s, qsizetype from)
{
    const qsizetype end = find(s, u'\n', from);
    return end < 0 ? s.size() : end;
}

// Each block between blank lines: the line of its first arrow, a timing line, and the lines of
// text after it. Some files leave out the blank line between cues, so a later line that is
// itself a timing line starts the next cue, with the cue number just before it if there is one.
void addBlock(QStringView block, QList<Cue>& cues)
{
    const qsizetype arrow = findArrow(block);
    if (arrow < 0) return;
    qsizetype lineStart = arrow;
    while (lineStart > 0 && block[lineStart - 1] != u'\n')
        --lineStart;
    qsizetype lineEnd = lineEndAt(block, arrow);
    // An arrow line whose times do not read gives no cue, but a timing line after it still does.
    auto times = timing(block.sliced(lineStart, lineEnd - lineStart));
    while (lineEnd < block.size()) {
        const qsizetype textStart = lineEnd + 1;
        qsizetype textEnd = block.size(), previous = -1;
        std::optional<std::pair<qint64, qint64>> next;
        for (qsizetype at = textStart; at < block.size(); previous = at, at = lineEnd + 1) {
            lineEnd = lineEndAt(block, at);
            next = timing(block.sliced(at, lineEnd - at));
            if (!next) continue;
            const bool numbered =
                previous >= 0 && isCueNumber(block.sliced(previous, at - previous));
            textEnd = numbered ? previous : at;
            break;
        }
        if (times) {
            QString text = cleanView(block.sliced(textStart, textEnd - textStart));
            if (!text.isEmpty()) cues.append(makeCue(times->first, times->second, std::move(text)));
        }
        if (!next) return;
        times = next;
    }
}

qsizetype words(const QString& text)
{
    return text.count(u' ') + 1;
}

// Word-level transcripts become lines: groups end after a sentence or past 11 words.
QList<Cue> mergeShort(QList<Cue> cues)
{
    if (cues.size() <= 2) return cues;
    qsizetype total = 0;
    for (const Cue& c : cues)
        total += words(c.text);
    if (double(total) / double(cues.size()) > 3.0) return cues;

    QList<Cue> out;
    Cue group;
    qsizetype groupWords = 0;
    const auto flush = [&] {
        if (groupWords == 0) return;
        out.append(std::move(group));
        group = Cue{};
        groupWords = 0;
    };
    for (Cue& c : cues) {
        if (groupWords == 0) {
            group.start = c.start;
            group.text = c.text;
        } else {
            group.text += QChar(u' ');
            group.text += c.text;
        }
        group.end = c.end;
        groupWords += words(c.text);
        const QChar last = c.text.back();
        if (groupWords > 11 || last == u'.' || last == u'!' || last == u'?') flush();
    }
    flush();
    return out;
}

struct BadTranscript {};

// A time in seconds as whole ms; none when missing or too large to place on a timeline.
std::optional<qint64> jsonTime(const Json& segment, const char* key)
{
    const auto it = segment.find(key);
    if (it == segment.end() || it->is_null()) return std::nullopt;
    if (!it->is_number()) throw BadTranscript{};
    const double ms = std::floor(it->get<double>() * 1000.0 + 0.5);
    if (!(std::fabs(ms) <= kMaxJsonMs)) return std::nullopt;
    return qint64(ms);
}

QString jsonBody(const Json& segment)
{
    const auto it = segment.find("body");
    if (it == segment.end() || it->is_null()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number_float())
        return QString::number(it->get<double>(), 'g', QLocale::FloatingPointShortest);
    return jsonr::toText(&*it).value_or(QString());
}

// {"segments": [{"startTime": s, "endTime": s, "body": text}, ...]}; unreadable as a whole
// gives no cues at all rather than a transcript with holes.
QList<Cue> parseJson(QStringView text)
{
    const Json doc = jsonr::parse(text.toUtf8());
    if (doc.is_discarded() || !doc.is_object()) return {};
    const auto segments = doc.find("segments");
    if (segments == doc.end() || segments->is_null()) return {};
    if (!segments->is_array()) return {};
    QList<Cue> cues;
    try {
        for (const Json& segment : *segments) {
            if (!segment.is_object()) return {};
            const auto start = jsonTime(segment, "startTime");
            const auto end = jsonTime(segment, "endTime");
            const QString body = trimmed(jsonBody(segment)).toString();
            if (!start || !end || body.isEmpty()) continue;
            cues.append(makeCue(*start, *end, body));
        }
    } catch (const BadTranscript&) {
        return {};
    } catch (const Json::exception&) {
        return {};
    }
    return mergeShort(std::move(cues));
}

qint64 wholeMs(microseconds t)
{
    return std::chrono::duration_cast<milliseconds>(t).count();
}

// Sorted whole-ms starts, optionally between two sentinels far beyond any time.
constexpr qint64 kFarBefore = std::numeric_limits<qint64>::min() / 4;
constexpr qint64 kFarAfter = std::numeric_limits<qint64>::max() / 4;

std::vector<qint64> sortedStartsMs(const QList<Cue>& cues, bool sentinels)
{
    std::vector<qint64> starts;
    starts.reserve(cues.size() + 2);
    if (sentinels) starts.push_back(kFarBefore);
    for (const Cue& c : cues)
        starts.push_back(wholeMs(c.start));
    std::sort(starts.begin() + (sentinels ? 1 : 0), starts.end());
    if (sentinels) starts.push_back(kFarAfter);
    return starts;
}

} // namespace

QList<Cue> parseSubtitles(const QString& input)
{
    const QString text = normalised(input);
    const QStringView s(text);
    if (const QStringView head = trimmedStart(s); head.startsWith(u'{')) return parseJson(head);

    // Blocks end at \n\s*\n; the separator runs to the last line feed of its white space.
    QList<Cue> cues;
    qsizetype blockStart = 0;
    qsizetype i = find(s, u'\n');
    while (i >= 0) {
        qsizetype j = i + 1, lastLineFeed = -1;
        for (; j < s.size() && isSpace(s[j].unicode()); ++j)
            if (s[j] == u'\n') lastLineFeed = j;
        if (lastLineFeed >= 0) {
            addBlock(s.sliced(blockStart, i - blockStart), cues);
            blockStart = lastLineFeed + 1;
        }
        i = find(s, u'\n', j);
    }
    addBlock(s.sliced(blockStart), cues);

    const auto byStart = [](const Cue& a, const Cue& b) { return a.start < b.start; };
    if (!std::is_sorted(cues.cbegin(), cues.cend(), byStart))
        std::stable_sort(cues.begin(), cues.end(), byStart);
    return cues;
}

QString cleanCueText(const QString& text)
{
    return cleanView(text);
}

qsizetype cueIndexAt(const QList<Cue>& cues, microseconds position)
{
    qsizetype lo = 0, hi = cues.size() - 1;
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (position < cues[mid].start)
            hi = mid - 1;
        else if (position <= cues[mid].end)
            return mid;
        else
            lo = mid + 1;
    }
    return -1;
}

qsizetype cueIndexBefore(const QList<Cue>& cues, microseconds position)
{
    qsizetype lo = 0, hi = cues.size() - 1;
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (position < cues[mid].start)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return lo - 1;
}

std::optional<int> bestOffsetMs(const QList<Cue>& reference, const QList<Cue>& other)
{
    if (reference.size() < 15 || other.size() < 15) return std::nullopt;
    const std::vector<qint64> ref = sortedStartsMs(reference, true);
    // The score does not depend on the order of `other`, and sorted times let one walk replace
    // a binary search per line.
    const std::vector<qint64> times = sortedStartsMs(other, false);

    struct Score {
        qsizetype matched = 0;
        qint64 distance = 0; // summed over the matched lines, to break ties
        bool operator>(const Score& o) const
        {
            return matched != o.matched ? matched > o.matched : distance < o.distance;
        }
    };
    // A line matches when it starts within 600 ms of the reference start at or after it, or
    // of the one just before that. Past the last start the sentinel stands in for "the last
    // one", which changes nothing: the last start is the nearer of those two anyway.
    const auto score = [&](qint64 shift) {
        Score r;
        size_t k = 1;
        for (const qint64 start : times) {
            const qint64 t = shift + start;
            while (ref[k] < t)
                ++k;
            const qint64 d = std::min(ref[k] - t, t - ref[k - 1]);
            const bool near = d <= 600;
            r.matched += near;
            r.distance += near ? d : 0;
        }
        return r;
    };

    // The 600 ms window lets a run of neighbouring shifts match the same lines; the summed
    // distance picks the middle of that run, where the lines really meet.
    const Score base = score(0);
    Score best = base;
    int bestShift = 0;
    for (int shift = -12000; shift <= 12000; shift += 200) {
        const Score s = score(shift);
        if (s > best) {
            best = s;
            bestShift = shift;
        }
    }
    if (bestShift == 0) return std::nullopt;
    if (best.matched >= 10 && 4 * best.matched >= 5 * base.matched) return bestShift;
    return std::nullopt;
}
