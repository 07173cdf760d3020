// SPDX-License-Identifier: GPL-3.0-or-later
// Podcast feeds and book chapters of the sizes that long-running shows and whole-book files
// reach: a generated RSS feed of 1 000 to 100 000 items (the largest some 50 MB) read into
// episodes, and one XHTML document of a few megabytes cut into paragraphs.
#include "services/epub.h"
#include "services/podcasts.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

// A feed shaped like a real one: newest first, iTunes and podcast-namespace children, show notes.
QString feed(int items)
{
    // CDATA lets the notes carry HTML tags without escaping them for the XML around them.
    const QString notes = QStringLiteral(
        "<![CDATA[<p>In dieser Folge sprechen wir langsam und deutlich über das Leben in der "
        "Stadt, über Arbeit, Freunde und die kleinen Dinge des Alltags. Mit Transkript und "
        "Vokabelliste auf unserer Seite.</p>]]>");
    QString s;
    // Reserves about 560 characters an item, so 1 000 items get room for 561 000 and the string
    // seldom has to grow while it is built.
    s.reserve(qsizetype(items) * 560 + 1000);
    s += QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" "
        "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" "
        "xmlns:podcast=\"https://podcastindex.org/namespace/1.0\"><channel><title>Show</title>\n");
    const QDateTime start(QDate(2000, 1, 1), QTime(8, 30), Qt::UTC);
    // Counts down so that the newest item comes first: item i is dated i hours after the start, so
    // item 24 falls on 2 January 2000 at 08:30 and item 1 on 1 January at 09:30.
    for (int i = items; i >= 1; --i) {
        s += QStringLiteral(
                 "<item><title>Folge %1: Das Thema der Woche</title>"
                 "<pubDate>%2</pubDate><guid isPermaLink=\"false\">ep-%1</guid>"
                 "<description>%3</description>"
                 "<enclosure url=\"https://cdn.example.org/audio/episode-%1.mp3\" "
                 "length=\"31457280\" type=\"audio/mpeg\"/>"
                 "<itunes:duration>00:42:10</itunes:duration>"
                 "<podcast:transcript url=\"https://example.org/t/%1.vtt\" type=\"text/vtt\"/>"
                 "</item>\n")
                 .arg(i)
                 .arg(start.addSecs(qint64(i) * 3600).toString(Qt::RFC2822Date), notes);
    }
    s += QStringLiteral("</channel></rss>\n");
    return s;
}

// Builds the feed before the timed loop, so only parseFeed is measured.
void parseLargeFeed(benchmark::State& state)
{
    const QString text = feed(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseFeed(text));
    // Size as UTF-8, the form a feed is served in, not the UTF-16 that QString holds in memory;
    // converted after the loop, so it costs no measured time.
    state.counters["MB"] = double(text.toUtf8().size()) / 1e6;
    // The count is for one iteration; the flag multiplies it by the iterations and divides by the
    // time, so 10 passes over 1 000 items in 0.2 s give 50 000 items/s.
    state.counters["items/s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void htmlChapter(benchmark::State& state)
{
    QString html = QStringLiteral("<html><head><title>Buch</title><style>p{}</style></head><body>");
    // Mixes named, decimal and hexadecimal character references with an inline tag and a line
    // break, so each repeat exercises entity decoding as well as tag handling.
    const QString paragraph = QStringLiteral("<p class=\"text\">Es war einmal ein K&ouml;nig, der "
                                             "hatte <i>drei</i> T&ouml;chter&nbsp;&mdash; "
                                             "die j&uuml;ngste war so sch&#246;n, dass die Sonne "
                                             "sich wunderte.<br/>Und &#x201E;so&#x201C; "
                                             "weiter &amp; so fort&hellip;</p>\n");
    // Whole paragraphs are added until the target is reached, so the text ends slightly above it
    // rather than cut inside a tag.
    while (html.size() < state.range(0))
        html += paragraph;
    html += QStringLiteral("</body></html>");
    for (auto _ : state)
        benchmark::DoNotOptimize(epub::_htmlParagraphs(html));
    state.counters["MB"] = double(html.toUtf8().size()) / 1e6;
}

} // namespace

BENCHMARK(parseLargeFeed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// The sizes are in characters, 1 048 576 and four times that; the text is all ASCII, so the MB
// counter shows about 1.05 and 4.19.
BENCHMARK(htmlChapter)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
