// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/subs.h"
#include "services/text_decode.h"
#include "support/test_home.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

// The cast cuts off any part below a millisecond, so 1999 µs gives 1.
qint64 ms(microseconds t)
{
    return std::chrono::duration_cast<milliseconds>(t).count();
}

// "start-end text" per cue, in ms, joined by " | ": one string to compare whole lists.
QString describe(const QList<Cue>& cues)
{
    // No cues give an empty string, which is what rows expecting nothing compare with.
    QStringList out;
    for (const Cue& c : cues)
        out << QStringLiteral("%1-%2 %3").arg(ms(c.start)).arg(ms(c.end)).arg(c.text);
    return out.join(QStringLiteral(" | "));
}

// The cue grammar as the plain regular expressions it was first written in; the hand-written
// parser must agree with it on any input. \s is ECMAScript's white space, \d ASCII.
const QString ws = QStringLiteral("[\\t\\n\\x{0b}\\f\\r \\x{a0}\\x{1680}\\x{2000}-\\x{200a}"
                                  "\\x{2028}\\x{2029}\\x{202f}\\x{205f}\\x{3000}\\x{feff}]");

// The order of the steps is part of the rule. Tags go before braces, so "{<i>}</i>z" first becomes
// "{}z" and then "z". White space is folded after both, because removing them can leave blanks
// side by side.
QString referenceClean(QString t)
{
    // At least one character is needed between the brackets, so "<>" stays. The match may run over
    // line ends. The patterns are static because the random test calls this thousands of times.
    static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
    // Unlike tags, an empty pair is removed too. A match runs from the first opening brace to the
    // next closing one, so "{a{b}c" leaves "c".
    static const QRegularExpression braces(QStringLiteral("\\{[^}]*\\}"));
    // Takes the white space on both sides of a line end with it, so even a tab or no-break space
    // there becomes one plain space.
    static const QRegularExpression lineBreak(ws + "*\n" + ws + '*');
    // Two or more are needed, so a single tab or no-break space inside a line is kept as it is.
    static const QRegularExpression run(ws + "{2,}");
    static const QRegularExpression ends('^' + ws + "+|" + ws + "+$");
    return t.remove(tags).remove(braces).replace(lineBreak, " ").replace(run, " ").remove(ends);
}

// Searches for a time anywhere in the piece, so words or cue settings around it don't matter.
// Gives milliseconds, or nothing if no time is found or the hours are too large.
std::optional<qint64> referenceTime(const QString& piece)
{
    // Minutes take one or two digits and seconds exactly two, and a fraction is required. Nothing
    // anchors the pattern, so where a long run of digits doesn't fit, the match can begin inside
    // it.
    static const QRegularExpression time(
        QStringLiteral("(?:([0-9]+):)?([0-9]{1,2}):([0-9]{2})[,.]([0-9]{1,3})"));
    const QRegularExpressionMatch m = time.match(piece.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    bool ok = true;
    // A run of digits too long for 64 bits clears ok, which refuses the time instead of using a
    // wrong number.
    const qint64 hours = m.hasCaptured(1) ? m.captured(1).toLongLong(&ok) : 0;
    // At this limit the time is about 3.6e18 microseconds, which still fits a signed 64-bit count
    // of about 9.2e18. Ten-digit hours could overflow it.
    if (!ok || hours > 999'999'999) return std::nullopt;
    // The digits are a decimal fraction, so zeros are added on the right: "5" becomes 500 and "05"
    // becomes 050, that is 50 ms.
    const qint64 fraction = m.captured(4).leftJustified(3, u'0').toLongLong();
    // "1:2:03.4" gives ((1 * 60 + 2) * 60 + 3) * 1000 + 400 = 3723400. Minutes and seconds above
    // 59 aren't refused, they simply add up.
    return ((hours * 60 + m.captured(2).toLongLong()) * 60 + m.captured(3).toLongLong()) * 1000 +
           fraction;
}

// The two times of a line with an arrow, when both read.
std::optional<std::pair<qint64, qint64>> referenceTiming(const QString& line)
{
    // Makes sure the split below has at least two pieces, so that the second can be read.
    if (!line.contains(QStringLiteral("-->"))) return std::nullopt;
    // With a second arrow in the line, the end time is looked for only between the two arrows, and
    // what follows is ignored.
    const QStringList pieces = line.split(QStringLiteral("-->"));
    const auto start = referenceTime(pieces[0]), end = referenceTime(pieces[1]);
    if (!start || !end) return std::nullopt;
    return std::pair{*start, *end};
}

// None for text that would be read as a JSON transcript.
std::optional<QList<Cue>> referenceParse(QString text)
{
    // Pairs are replaced before lone carriage returns. The other way round, CRLF would become two
    // line ends, and each line would seem to be followed by a blank one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Takes out the first mark wherever it stands, and just that one; later ones count as white
    // space through the class above.
    if (const qsizetype bom = text.indexOf(QChar(0xFEFF)); bom >= 0) text.remove(bom, 1);
    static const QRegularExpression lead('^' + ws + '*');
    // A brace as the first visible character means a transcript, which this reference doesn't
    // model. The caller skips such input.
    if (QString(text).remove(lead).startsWith(u'{')) return std::nullopt;
    // The class includes the line end itself, so several blank lines in a row make one separator.
    static const QRegularExpression blank('\n' + ws + "*\n");
    static const QRegularExpression number('^' + ws + "*[0-9]+" + ws + "*$");
    QList<Cue> cues;
    for (const QString& block : text.split(blank)) {
        const QStringList lines = block.split(u'\n');
        qsizetype at = 0;
        // Lines above the first arrow, such as a cue number or a name, are passed over. A block
        // without an arrow gives nothing, which also disposes of headers and notes.
        while (at < lines.size() && !lines[at].contains(QStringLiteral("-->")))
            ++at;
        if (at == lines.size()) continue;
        // Each later line with two readable times starts a cue, and takes a number above it.
        while (true) {
            // May be empty for the first arrow line, which was found by its arrow alone. Its text
            // is still skipped up to the next readable timing line.
            const auto times = referenceTiming(lines[at]);
            qsizetype next = at + 1;
            while (next < lines.size() && !referenceTiming(lines[next]))
                ++next;
            qsizetype textEnd = next;
            // A line holding just a number above the next timing line is that cue's number, not
            // text. The check against at keeps the current timing line from being looked at when
            // two stand directly below each other.
            if (next < lines.size() && next - 1 > at && number.match(lines[next - 1]).hasMatch())
                --textEnd;
            const QString t = referenceClean(lines.mid(at + 1, textEnd - at - 1).join(u'\n'));
            // Text that was nothing but tags is empty by now and gives no cue.
            if (times && !t.isEmpty())
                cues.append(Cue{milliseconds(times->first), milliseconds(times->second), t});
            if (next == lines.size()) break;
            at = next;
        }
    }
    // The sort has to be stable: cues with equal starts stay in the order of the file, and the
    // comparison with the parser depends on it.
    std::stable_sort(cues.begin(), cues.end(),
                     [](const Cue& a, const Cue& b) { return a.start < b.start; });
    return cues;
}

QString visible(const QString& s)
{
    QString out;
    for (QChar c : s)
        out += c.unicode() >= 0x20 && c.unicode() < 0x7f
                   ? QString(c)
                   : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    return out;
}

// A failing QVERIFY returns from this helper and not from the test that called it. A caller that
// must stop has to ask QTest::currentTestFailed().
void checkWellFormed(const QList<Cue>& cues)
{
    for (qsizetype i = 0; i < cues.size(); ++i) {
        QVERIFY(!cues[i].text.isEmpty());
        if (i > 0) QVERIFY(cues[i - 1].start <= cues[i].start);
    }
}

// Lays the segments end to end: with the default step the fifth runs from 2 to 2.5 s. The bodies
// are put in unescaped, so they must not contain quotes or backslashes.
QString segmentsJson(const QStringList& bodies, double step = 0.5)
{
    QStringList segs;
    for (qsizetype i = 0; i < bodies.size(); ++i)
        segs << QStringLiteral(R"({"startTime":%1,"endTime":%2,"body":"%3"})")
                    .arg(double(i) * step)
                    .arg(double(i) * step + step)
                    .arg(bodies[i]);
    return QStringLiteral(R"({"segments":[%1]})").arg(segs.join(u','));
}

// Reference lines at irregular gaps of 1.5 to 6 s, as real dialogue has.
QList<Cue> dialogue(int count, quint32 seed = 7)
{
    // A fixed seed gives the same lines on each run, so the accepted offsets can be written down
    // in advance.
    QRandomGenerator rng(seed);
    QList<Cue> cues;
    qint64 t = 5000;
    for (int i = 0; i < count; ++i) {
        // The gap is 1500 to 5999 ms and a line lasts 1200 ms, so lines never overlap. Were the
        // gaps regular, shifting by one gap would fit almost as well as the right offset.
        t += 1500 + rng.bounded(4500);
        cues.append(Cue{milliseconds(t), milliseconds(t + 1200), QStringLiteral("line")});
    }
    return cues;
}

// Works on its own copy, so the caller's list can still serve as the reference. Start and end move
// together and the durations stay.
QList<Cue> shifted(QList<Cue> cues, qint64 byMs)
{
    for (Cue& c : cues) {
        c.start += milliseconds(byMs);
        c.end += milliseconds(byMs);
    }
    return cues;
}

// Covers tags, text over two lines and a position override in braces. It uses plain line feeds,
// from which lineEndsAndByteOrderMark_data makes its variants.
const char* const kSrt = "1\n00:00:01,000 --> 00:00:02,500\n<i>Hello</i>\nthere\n\n"
                         "2\n00:00:03,000 --> 00:00:04,000\n{\\an8}Top line\n\n"
                         "3\n00:00:05,000 --> 00:00:06,000\nLast\n";
// What the text above must parse to. The two belong together and have to be changed together.
const char* const kSrtCues = "1000-2500 Hello there | 3000-4000 Top line | 5000-6000 Last";

} // namespace

// The tests come in two kinds: tables with fixed expectations, and a random comparison with the
// reference functions above. The tests share no fields, so they don't depend on each other's
// order.
class TestSubs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineEndsAndByteOrderMark_data();
    void lineEndsAndByteOrderMark();
    void webVtt();
    void timeStamps_data();
    void timeStamps();
    void cleanText_data();
    void cleanText();
    void blocks_data();
    void blocks();
    void agreesWithPatterns();
    void jsonTranscripts_data();
    void jsonTranscripts();
    void cueSearch_data();
    void cueSearch();
    void bestOffset_data();
    void bestOffset();
    void badInput_data();
    void badInput();
    void missingBlankLines();
    void realFiles();
};

void TestSubs::lineEndsAndByteOrderMark_data()
{
    QTest::addColumn<QString>("text");
    const QString lf = QString::fromUtf8(kSrt);
    QString crlf = lf;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QString cr = lf;
    cr.replace(u'\n', u'\r');
    QTest::newRow("LF") << lf;
    QTest::newRow("CRLF with BOM") << QChar(0xFEFF) + crlf;
    QTest::newRow("CR only") << cr;
    QTest::newRow("BOM, LF") << QChar(0xFEFF) + lf;
    // The blank line before the second cue becomes a CRLF followed by a lone CR. These must count
    // as two line ends, or the first two cues would run together.
    QTest::newRow("mixed") << QString(lf).replace(QStringLiteral("\n\n2"),
                                                  QStringLiteral("\r\n\r2"));
}

void TestSubs::lineEndsAndByteOrderMark()
{
    QFETCH(QString, text);
    QCOMPARE(describe(parseSubtitles(text)), QString::fromUtf8(kSrtCues));
}

void TestSubs::webVtt()
{
    // The header, note and style blocks have no arrow and must vanish. The cue name "intro", the
    // settings after the end time and the nested voice and class tags must not reach the text, and
    // the hours may be missing.
    const QString vtt = QStringLiteral(
        "WEBVTT - a title\nKind: captions\n\nNOTE made by hand\n\nSTYLE\n::cue { color: red }\n\n"
        "intro\n00:01.000 --> 00:02.500 align:start position:10%\n<v Bob>Hi <c.loud>you</c></v>\n\n"
        "00:00:03.000 --> 00:00:04.000 line:0\nSecond\n");
    QCOMPARE(describe(parseSubtitles(vtt)), QStringLiteral("1000-2500 Hi you | 3000-4000 Second"));
}

void TestSubs::timeStamps_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<qint64>("expected"); // ms; -1 when the block is skipped
    QTest::newRow("fraction 5 is 500 ms") << "00:01:02.5" << qint64(62500);
    QTest::newRow("fraction 25 is 250 ms") << "00:01:04,25" << qint64(64250);
    QTest::newRow("fraction 05 is 50 ms") << "00:00:01,05" << qint64(1050);
    QTest::newRow("no hours") << "01:02.500" << qint64(62500);
    QTest::newRow("no fraction") << "00:01:02" << qint64(-1);
    QTest::newRow("single-digit parts") << "1:2:03.4" << qint64(3723400);
    QTest::newRow("four fraction digits") << "00:00:01.1234" << qint64(1123);
    QTest::newRow("words around") << "at 00:00:01,5 or so" << qint64(1500);
    // "100" can't be minutes, and taken as hours it lacks the parts that should follow. The match
    // therefore begins one digit later, at "00:02.5".
    QTest::newRow("three-digit run backs off to minutes") << "100:02.5" << qint64(2500);
    // No start before the "45" fits, so the time read is 45:67.8. That is 45 * 60 + 67.8 = 2767.8
    // s.
    QTest::newRow("match inside a longer run") << "12:345:67.8" << qint64(2767800);
    QTest::newRow("out-of-range parts kept")
        << "99:99:99.999" << qint64(((99 * 60 + 99) * 60 + 99) * 1000 + 999);
    QTest::newRow("six-digit hours") << "123456:00:00,000" << qint64(123456) * 3'600'000;
    // The largest number of hours that is accepted, with the parts below it at their highest
    // regular values.
    QTest::newRow("nine-digit hours")
        << "999999999:59:59,999" << qint64(999'999'999) * 3'600'000 + 3'599'999;
    // The limit is on the value and not on the number of digits: fifteen digits that amount to 1
    // are fine.
    QTest::newRow("leading zeros") << "000000000000001:00:00.000" << qint64(3'600'000);
    // The whole time is refused. Falling back to the last nine digits or to a time without hours
    // would show the cue at a wrong moment.
    QTest::newRow("ten-digit hours refused") << "1234567890:00:00,000" << qint64(-1);
    QTest::newRow("forty-digit hours refused") << QString(40, u'9') + ":00:00,000" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    // A Unicode-aware digit test would accept these, so the parser has to check for ASCII digits.
    QTest::newRow("Arabic-Indic digits are not digits")
        << QStringLiteral("٠٠:٠١:٠٢.٥") << qint64(-1);
}

void TestSubs::timeStamps()
{
    QFETCH(QString, piece);
    QFETCH(qint64, expected);
    // The piece under test is the start time. The end is fixed at 9 s, with a stray word behind
    // it, and may well lie before the start, which doesn't drop the cue.
    const QList<Cue> cues = parseSubtitles("1\n" + piece + " --> 00:00:09,000 x\ntext\n");
    if (expected < 0) {
        QVERIFY(cues.isEmpty());
    } else {
        QCOMPARE(cues.size(), 1);
        QCOMPARE(ms(cues[0].start), expected);
        QCOMPARE(ms(cues[0].end), qint64(9000));
    }
}

void TestSubs::cleanText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two lines") << "<i>Hello</i>\n<b>there</b>"
                               << "Hello there";
    QTest::newRow("position override") << "{\\an8}Top"
                                       << "Top";
    QTest::newRow("empty element") << "<i></i>"
                                   << "";
    // A single no-break space is kept, as French typography puts one before an exclamation mark.
    QTest::newRow("lone NBSP stays")
        << QStringLiteral("oui\u00a0!") << QStringLiteral("oui\u00a0!");
    QTest::newRow("lone tab stays") << "a\tb"
                                    << "a\tb";
    QTest::newRow("NBSP runs collapse") << QStringLiteral("a\u00a0 b") << "a b";
    // The line separator, the no-break space and the ideographic space all count as white space
    // here, both at the ends and around the line end.
    QTest::newRow("line separator and NBSP trimmed")
        << QStringLiteral("\u2028 x \u00a0\n y\u3000") << "x y";
    // U+0085 is missing from the white space class, although some Unicode functions count it as a
    // space, so it must stay.
    QTest::newRow("NEL is not white space")
        << QStringLiteral("\u0085x") << QStringLiteral("\u0085x");
    QTest::newRow("empty angle pair stays") << "<>x"
                                            << "<>x";
    QTest::newRow("unclosed tag stays") << "a <b"
                                        << "a <b";
    // Whatever stands between the brackets counts as a tag, even a comparison. That leaves two
    // spaces in a row, which fold into one.
    QTest::newRow("tag spans comparison") << "5 < 6 and 7 > 2"
                                          << "5 2";
    QTest::newRow("nested open brace") << "{a{b}c"
                                       << "c";
    QTest::newRow("empty braces") << "x{}y"
                                  << "xy";
    QTest::newRow("brace left by tags") << "{<i>}</i>z"
                                        << "z";
}

void TestSubs::cleanText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The fixed expectation guards against the parser and the reference being wrong in the same
    // way; the next line then holds the two together.
    QCOMPARE(cleanCueText(text), expected);
    QCOMPARE(cleanCueText(text), referenceClean(text));
}

void TestSubs::blocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tags-only block skipped")
        << "1\n00:00:01,000 --> 00:00:02,000\n<i></i>\n\n2\n00:00:03,000 --> 00:00:04,000\nB"
        << "3000-4000 B";
    // A line is blank if it holds nothing but white space of the class above, so these two cues
    // are still separate blocks.
    QTest::newRow("blank line of spaces and NBSP")
        << QStringLiteral("00:01.000 --> 00:02.000\nA\n \u00a0\t\n00:03.000 --> 00:04.000\nB")
        << "1000-2000 A | 3000-4000 B";
    QTest::newRow("line separator on the blank line")
        << QStringLiteral("00:01.000 --> 00:02.000\nA\n\u2028\n00:03.000 --> 00:04.000\nB")
        << "1000-2000 A | 3000-4000 B";
    QTest::newRow("no blank line: a timing line starts the next cue")
        << "00:01.000 --> 00:02.000\nA\n00:03.000 --> 00:04.000\nB"
        << "1000-2000 A | 3000-4000 B";
    // The "2" has text below it and stays. The 3, with blanks around it, stands directly above a
    // timing line and goes with the next cue.
    QTest::newRow("no blank line: the cue number goes with the next cue")
        << "1\n00:01.000 --> 00:02.000\nA\n2\nstill A\n 3 \n00:03.000 --> 00:04.000\nB"
        << "1000-2000 A 2 still A | 3000-4000 B";
    // The 7 might be the whole text of the first cue, but above a timing line it counts as a
    // number. That leaves the first cue without text, so it is dropped.
    QTest::newRow("no blank line: a cue of a number only") << "00:01.000 --> 00:02.000\n"
                                                              "7\n00:03.000 --> 00:04.000\nB"
                                                           << "3000-4000 B";
    // An arrow isn't enough to start a new cue within a block: both sides must read as times, and
    // "1 --> 2" has none.
    QTest::newRow("no blank line: arrows in the text stay text")
        << "00:01.000 --> 00:02.000\nA --> B\n1 --> 2\n00:03.000 --> 00:04.000\nC"
        << "1000-2000 A --> B 1 --> 2 | 3000-4000 C";
    // A timing line that can't be read loses its own text but must not take the next cue down with
    // it.
    QTest::newRow("no blank line: after an unreadable arrow line")
        << "00:01.000 --> soon\nA\n00:03.000 --> 00:04.000\nB"
        << "3000-4000 B";
    QTest::newRow("text before timing line ignored") << "id 7\nnote\n00:01.000 --> 00:02.000\nA"
                                                     << "1000-2000 A";
    // The blank line ends the block, so the A belongs to a block without a timing line and isn't
    // shown.
    QTest::newRow("timing line without text") << "00:01.000 --> 00:02.000\n\nA"
                                              << "";
    QTest::newRow("stray number block") << "12\n\n00:01.000 --> 00:02.000\nA"
                                        << "1000-2000 A";
    QTest::newRow("second arrow ends the end time") << "00:01.000 --> 00:02.000 --> 00:03.000\nA"
                                                    << "1000-2000 A";
    QTest::newRow("bad end time") << "00:01.000 --> soon\nA"
                                  << "";
    // Sorted by start alone: C comes before D because it stands first in the file, although D ends
    // earlier.
    QTest::newRow("out of order, overlapping, equal starts in file order")
        << "00:05.000 --> 00:06.000\nC\n\n00:01.000 --> 00:09.000\nA\n\n"
           "00:05.000 --> 00:05.500\nD\n\n00:02.000 --> 00:03.000\nB"
        << "1000-9000 A | 2000-3000 B | 5000-6000 C | 5000-5500 D";
    QTest::newRow("end before start kept as given") << "00:05.000 --> 00:01.000\nA"
                                                    << "5000-1000 A";
}

void TestSubs::blocks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(describe(parseSubtitles(text)), expected);
}

void TestSubs::agreesWithPatterns()
{
    // The line end is listed three times to make it more likely to be drawn, so that more texts
    // break into several lines and blocks. Pieces such as "-", ">" and "1" can join by chance into
    // arrows and times.
    static const QStringList tokens = {"\n",
                                       "\n",
                                       "\n",
                                       "\r\n",
                                       "\r",
                                       " ",
                                       "\t",
                                       QStringLiteral("\u00a0"),
                                       QStringLiteral("\u2028"),
                                       QStringLiteral("\ufeff"),
                                       QStringLiteral("\u0085"),
                                       "-->",
                                       " --> ",
                                       "-",
                                       ">",
                                       "<",
                                       "<i>",
                                       "</i>",
                                       "{",
                                       "}",
                                       "{\\an8}",
                                       "1",
                                       "12",
                                       "123",
                                       "0",
                                       ":",
                                       ",",
                                       ".",
                                       "00:00:01,000",
                                       "01:02.5",
                                       "1:2:03.4",
                                       "99",
                                       "Word",
                                       "x",
                                       "é",
                                       "WEBVTT"};
    // The fixed seed makes a failure repeatable.
    QRandomGenerator rng(2024);
    int compared = 0;
    for (int round = 0; round < 4000; ++round) {
        QString text;
        // One to 40 pieces, so an empty text isn't tried here.
        const int n = 1 + int(rng.bounded(40));
        for (int i = 0; i < n; ++i)
            text += tokens[rng.bounded(int(tokens.size()))];
        const auto expected = referenceParse(text);
        // Text that begins like a transcript has no reference result.
        if (!expected) continue;
        ++compared;
        const QString got = describe(parseSubtitles(text));
        if (got != describe(*expected))
            QFAIL(qPrintable(QStringLiteral("input \"%1\": got \"%2\", patterns give \"%3\"")
                                 .arg(visible(text), visible(got), visible(describe(*expected)))));
        // The raw text goes through the cleaning too, line ends and all, because parsing alone
        // would show it only the lines of a cue.
        if (cleanCueText(text) != referenceClean(text))
            QFAIL(qPrintable(QStringLiteral("cleanCueText differs for \"%1\"").arg(visible(text))));
    }
    // Guards the test itself: if the reference gave up on too many inputs, it would pass without
    // having compared much.
    QVERIFY(compared > 3000);
}

void TestSubs::jsonTranscripts_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");

    QStringList oneWord;
    for (int i = 1; i <= 40; ++i)
        oneWord << (i % 5 == 0 ? QStringLiteral("w%1.").arg(i) : QStringLiteral("w%1").arg(i));
    // Each fifth word ends with a full stop, so 40 words make 8 cues. The first covers five
    // segments of half a second, from 0 to 2500 ms.
    QTest::newRow("one-word segments, sentence every 5 words")
        << segmentsJson(oneWord) << 8 << "0-2500 w1 w2 w3 w4 w5.";
    QStringList sixWords(10, QStringLiteral("one two three four five six"));
    // Segments that already hold this many words aren't joined, so ten stay ten.
    QTest::newRow("six-word segments unchanged")
        << segmentsJson(sixWords) << 10 << "0-500 one two three four five six";
    QStringList twoWords(30, QStringLiteral("no stop"));
    // No sentence ends here, so the word count closes a group: five segments have 10 words and the
    // sixth makes 12. Thirty segments give 5 cues of 3 s.
    QTest::newRow("groups end past 11 words")
        << segmentsJson(twoWords) << 5 << "0-3000 no stop no stop no stop no stop no stop no stop";
    QTest::newRow("two short segments unchanged") << segmentsJson({"a", "b"}) << 2 << "0-500 a";
    // One start time of the wrong type discards the whole transcript, including the good segment
    // before it.
    QTest::newRow("startTime as text gives nothing")
        << R"({"segments":[{"startTime":0,"endTime":1,"body":"a b c d"},{"startTime":"1","endTime":2,"body":"x"}]})"
        << 0 << "";
    QTest::newRow("segment that is not an object gives nothing")
        << R"({"segments":[{"startTime":0,"endTime":1,"body":"a b c d"}, 5]})" << 0 << "";
    QTest::newRow("segments not a list") << R"({"segments":{"a":1}})" << 0 << "";
    QTest::newRow("no segments") << R"({"title":"x"})" << 0 << "";
    QTest::newRow("not JSON") << R"({"segments":[)" << 0 << "";
    QTest::newRow("trailing garbage") << R"({"segments":[]} x)" << 0 << "";
    // White space before the brace, a no-break space among it, still leads to a transcript. 9.0006
    // s is 9000.6 ms and rounds to 9001. The huge time must not overflow.
    QTest::newRow("missing time, empty body skipped, order kept, rounding")
        << QStringLiteral(" \u00a0\n{\"segments\":["
                          R"({"startTime":9.0006,"endTime":9.5,"body":"  later one two  "},)"
                          R"({"endTime":1,"body":"no start here"},)"
                          R"({"startTime":1,"endTime":2,"body":"   "},)"
                          R"({"startTime":1,"endTime":2,"body":12.5},)"
                          R"({"startTime":1e300,"endTime":2,"body":"far off"}]})")
        << 2 << "9001-9500 later one two";
}

void TestSubs::jsonTranscripts()
{
    QFETCH(QString, json);
    QFETCH(int, count);
    QFETCH(QString, first);
    const QList<Cue> cues = parseSubtitles(json);
    QCOMPARE(cues.size(), count);
    // Looks at the first cue only when there is one to look at.
    if (count > 0) QCOMPARE(describe({cues[0]}), first);
}

void TestSubs::cueSearch_data()
{
    QTest::addColumn<qint64>("position"); // ms
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("before");
    QTest::newRow("before the first") << qint64(999) << -1 << -1;
    QTest::newRow("at a start") << qint64(1000) << 0 << 0;
    // The end belongs to the cue, so 2000 still finds it and 2001 no longer does.
    QTest::newRow("exactly at an end") << qint64(2000) << 0 << 0;
    QTest::newRow("1 ms into a gap") << qint64(2001) << -1 << 0;
    // B runs from 3000 to 4000 and C from 3200 to 3800. The cue at this moment is the earlier one,
    // B, while the last to have started is C.
    QTest::newRow("overlap of two") << qint64(3500) << 1 << 2;
    QTest::newRow("inside the last") << qint64(7000) << 3 << 3;
    // No cue covers this moment, but the last one remains the most recent to have started.
    QTest::newRow("after the last") << qint64(99000) << -1 << 3;
}

void TestSubs::cueSearch()
{
    QFETCH(qint64, position);
    QFETCH(int, at);
    QFETCH(int, before);
    const QList<Cue> cues =
        parseSubtitles(QStringLiteral("00:01.000 --> 00:02.000\nA\n\n00:03.000 --> 00:04.000\nB\n\n"
                                      "00:03.200 --> 00:03.800\nC\n\n00:06.000 --> 00:08.000\nD"));
    const microseconds p = milliseconds(position);
    QCOMPARE(cueIndexAt(cues, p), qsizetype(at));
    QCOMPARE(cueIndexBefore(cues, p), qsizetype(before));
    // An empty list must give -1 at any position, without an access to a first or last cue.
    QCOMPARE(cueIndexAt({}, p), qsizetype(-1));
    QCOMPARE(cueIndexBefore({}, p), qsizetype(-1));
}

void TestSubs::bestOffset_data()
{
    QTest::addColumn<QList<Cue>>("reference");
    QTest::addColumn<QList<Cue>>("other");
    QTest::addColumn<QList<int>>("accepted"); // empty: none

    const QList<Cue> target = dialogue(60);
    // The offset is what has to be added to the other list, so lines that come 2 s late need
    // -2000.
    QTest::newRow("2 s late") << target << shifted(target, 2000) << QList<int>{-2000};
    // The accepted values here are multiples of 200 ms. 3100 lies halfway between two of them, so
    // either neighbour will do.
    QTest::newRow("3.1 s late") << target << shifted(target, 3100) << QList<int>{-3000, -3200};
    QTest::newRow("1.5 s early") << target << shifted(target, -1500) << QList<int>{1400, 1600};
    // Half of the reference lines have no partner, and the shift is large; the remaining 30 must
    // still be enough to find it.
    QTest::newRow("11.9 s late, half the lines")
        << target << shifted(target.mid(0, 30), 11900) << QList<int>{-12000, -11800};
    // The shift is the same clear 2 s as in the first row, so it is the small number of lines that
    // rules out an answer.
    QTest::newRow("14 cues") << target.mid(0, 14) << shifted(target.mid(0, 14), 2000)
                             << QList<int>{};
    // A list that already fits gives no offset at all, rather than an offset of 0.
    QTest::newRow("already aligned") << target << target << QList<int>{};
    // The reference ends before 370 s, as 60 gaps are under 6 s apiece, and the shifted list
    // starts after 1000 s.
    QTest::newRow("no line near any") << target << shifted(target, 1'000'000) << QList<int>{};
}

void TestSubs::bestOffset()
{
    QFETCH(QList<Cue>, reference);
    QFETCH(QList<Cue>, other);
    QFETCH(QList<int>, accepted);
    const std::optional<int> offset = bestOffsetMs(reference, other);
    if (accepted.isEmpty()) {
        QVERIFY2(!offset, qPrintable(QString::number(offset.value_or(0))));
    } else {
        // Must pass before the value is read on the next line.
        QVERIFY(offset);
        QVERIFY2(accepted.contains(*offset), qPrintable(QString::number(*offset)));
    }
}

void TestSubs::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QRandomGenerator rng(5);
    // Left unfilled because the next line overwrites it completely. It is filled four bytes at a
    // time, which the size divides into evenly.
    QByteArray garbage(10 * 1024 * 1024, Qt::Uninitialized);
    rng.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
    QTest::newRow("0 bytes") << QByteArray();
    QTest::newRow("10 MB of random bytes") << garbage;
    // Cuts two pieces from the noise and puts a readable timing line between them, so random bytes
    // become the text of a cue.
    QTest::newRow("binary with timing lines")
        << garbage.left(4096) + "\n\n00:01.000 --> 00:02.000\n" + garbage.mid(4096, 4096);
    // The bytes e9 and bf are é and ¿ in Latin-1 but don't form valid UTF-8 here.
    QTest::newRow("Latin-1 text") << QByteArray(
        "1\n00:00:01,000 --> 00:00:02,000\nJos\xe9 \xbfqu\xe9?\n");
    // Gives a long chain of "11:1" groups, where a time seems to begin again and again and doesn't
    // complete. A search that starts afresh at each digit has to stay fast.
    QTest::newRow("1 MB of digits and colons with an arrow")
        << QByteArray(1 << 20, '1').replace("1111", "11:1") + " --> " + QByteArray(1 << 20, '2') +
               "\ntext";
    // No bracket is ever closed. Looking for the closing one from each of the million openings to
    // the end of the text would take about 5e11 steps.
    QTest::newRow("1 MB of '<'") << "00:01.000 --> 00:02.000\n" + QByteArray(1 << 20, '<');
    QTest::newRow("1 MB of '{' after a cue")
        << "00:01.000 --> 00:02.000\nx" + QByteArray(1 << 20, '{');
    QTest::newRow("1 MB of line ends") << QByteArray(1 << 20, '\n') + "00:01.000 --> 00:02.000\nx";
    QTest::newRow("1 MB of arrows") << QByteArray("-->").repeated(350000);
    QTest::newRow("JSON nested 100000 deep")
        << R"({"segments":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    QTest::newRow("JSON string of 1 MB") << R"({"segments":[{"startTime":1,"endTime":2,"body":")" +
                                                QByteArray(1 << 20, 'a') + "\"}]}";
    // The length is given because a plain C string would end at the first NUL. The five bytes are
    // NUL, x, NUL, line end, NUL.
    QTest::newRow("NUL bytes") << QByteArray("00:01.000 --> 00:02.000\n") +
                                      QByteArray("\0x\0\n\0", 5);
}

void TestSubs::badInput()
{
    QFETCH(QByteArray, bytes);
    // Latin-1 turns each byte into a character without fail, so the parser also meets the raw
    // bytes when decodeText would have changed them.
    for (const QString& text : {decodeText(bytes), QString::fromLatin1(bytes)}) {
        const QList<Cue> cues = parseSubtitles(text);
        // Transcripts are left out because their cues keep the order of the segments, while this
        // check wants rising start times. The loop below still checks that their texts aren't
        // empty.
        if (!text.trimmed().startsWith(u'{')) checkWellFormed(cues);
        // The helper's failure ended just the helper, so the test has to stop here by itself.
        if (QTest::currentTestFailed()) return;
        for (const Cue& c : cues)
            QVERIFY(!c.text.isEmpty());
    }
}

// Other projects' subtitle files, when the machine has them: real encodings, real sizes.
// A file whose blocks run into each other, with both kinds of line ends: every timing line is
// a cue, and no timing text or cue number reaches the lines shown.
void TestSubs::missingBlankLines()
{
    // The accents and opening question marks in the expected text also check that the file was
    // decoded properly.
    const QList<Cue> cues = parseSubtitles(decodeText(fixture("subs/es_missing_blank_lines.srt")));
    QCOMPARE(describe(cues), QStringLiteral("320100-323200 La cúpula está en silencio. | "
                                            "323900-326000 No queda nadie. | "
                                            "326380-329460 Desconectada. | "
                                            "330000-331500 ¿Me oyes? | "
                                            "332000-334000 Sí, te oigo."));
}

void TestSubs::realFiles()
{
    const QByteArray root = qgetenv("MIRSA_DATA_DIR");
    const QDir dir(QString::fromLocal8Bit(root) + QStringLiteral("/fixtures/subs"));
    // Without a root the path would begin at /fixtures, so the empty value is tested as well. The
    // test is skipped and not failed, since the files are optional.
    if (root.isEmpty() || !dir.exists())
        QSKIP("MIRSA_DATA_DIR/fixtures/subs not found; set MIRSA_DATA_DIR to run on real files");

    // A sample of real dialogue in each long file, and how many of its timing lines must give cues.
    const QHash<QString, QString> sample = {
        {"en_wonderwoman_bom.srt", "the"},
        {"en_manofsteel.vtt", "the"},
        {"es_netflix_chicas_del_cable.vtt", QStringLiteral("ñ")},
        {"fr_film_cp1252_crlf.srt", QStringLiteral("é")},
        {"es_film_latin1.srt", QStringLiteral("¿")},
        {"sh_film_cp1250.srt", QStringLiteral("š")},
    };
    int files = 0;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = decodeText(f.readAll());
        const QList<Cue> cues = parseSubtitles(text);
        ++files;
        checkWellFormed(cues);
        // Files not in the table are still decoded, parsed and checked for order, but nothing is
        // known about what they contain.
        if (!sample.contains(info.fileName())) continue;

        const qsizetype timingLines = text.count(QStringLiteral("-->"));
        QString all;
        for (const Cue& c : cues)
            all += c.text + u'\n';
        const QByteArray name = info.fileName().toUtf8();
        // Multiplying avoids the rounding of an integer division: 400 cues pass for 421 arrows
        // (40000 against 39995) but not for 422.
        QVERIFY2(cues.size() >= 400 && cues.size() * 100 >= timingLines * 95, name.constData());
        // A replacement character means bytes were read in an encoding they don't fit.
        QVERIFY2(!all.contains(QChar::ReplacementCharacter), name.constData());
        // A wrong single-byte code page gives wrong letters without any replacement character, so
        // a letter or word typical of the language has to turn up.
        QVERIFY2(all.contains(sample[info.fileName()], Qt::CaseInsensitive), name.constData());
    }
    // Fails if the folder is there but holds fewer files than the table names, so a nearly empty
    // folder can't pass unnoticed.
    QVERIFY(files >= sample.size());
}

// Parsing needs no window, so the main made here starts a core application without a GUI.
QTEST_GUILESS_MAIN(TestSubs)
#include "test_subs.moc"
