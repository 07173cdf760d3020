// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/scoring.h"
#include "word_lists.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

using namespace std::chrono_literals;

namespace {

// "word:count:rank" for every counted word, sorted, so ties in order do not matter.
QString counted(const Score& s)
{
    QStringList out;
    // A word with no entry in ranks is printed with -1, so a gap between the two containers shows
    // up as a failed comparison.
    for (const auto& [word, n] : s.words)
        out << QStringLiteral("%1:%2:%3").arg(word).arg(n).arg(s.ranks.value(word, -1));
    out.sort();
    return out.join(u' ');
}

// A valid record that the JSON tests start from, changing it piece by piece. Its words are not in
// alphabetical order, and auch and bahn share the count 12, so a reader or writer that sorts them
// gives a different result.
Json scoreRecord()
{
    return Json::parse(R"({"level": "B1", "r95": 9000, "r85": 2500, "unk": 0.04, "wpm": 151.5,
        "bands": [0.7, 0.1, 0.1, 0.1], "tokens": 5000, "uniques": 900, "avgLine": 6.25,
        "words": {"zug": 40, "auch": 12, "bahn": 12}, "ranks": {"zug": 800, "auch": 30, "bahn": 700},
        "source": "other:fr"})");
}

// Words of a list, each with its rank.
using Placed = QList<std::pair<QString, int>>;

// Cue i starts at i times 4 s, so lengths under 4 s leave a pause between cues. For example, cue 3
// with a length of 2 s runs from 12 s to 14 s.
Cue cue(int i, std::chrono::microseconds length, const QString& text)
{
    const std::chrono::microseconds start = i * 4s;
    return {start, start + length, text};
}

} // namespace

// Qt Test runs the private slots one after the other. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row and reads its columns with QFETCH. The
// class has no data members, so each test builds its own frequency list and does not depend on the
// order.
class TestScoring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalizeWord_data();
    void normalizeWord();
    void normalizeWordIsFullLowerCasing();
    void tokenize_data();
    void tokenize();
    void levelIndex_data();
    void levelIndex();
    void levelForRank_data();
    void levelForRank();
    void cefrIndex_data();
    void cefrIndex();
    void counting_data();
    void counting();
    void percentilesInAnyOrder_data();
    void percentilesInAnyOrder();
    void handWorkedLevels_data();
    void handWorkedLevels();
    void songAndSoundLinesCountInAverage();
    void nothingCountedGivesQuestionMark();
    void rankFactorComesBeforeBounds();
    void speedNeedsHalfAMinute();
    void scoreCueListEndToEnd();
    void scoreCueListNeedsTenCuesAndScoring();
    void jsonRoundTrip();
    void jsonRanksFollowWords();
    void jsonDefaults();
    void jsonRejects_data();
    void jsonRejects();
    void estimated_data();
    void estimated();
};

void TestScoring::normalizeWord_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("normal");
    QTest::newRow("lower case") << "de"
                                << "Straße"
                                << "straße";
    QTest::newRow("curly apostrophe") << "fr"
                                      << "L’Homme"
                                      << "l'homme";
    // The dotted capital İ becomes two code points, i and the combining dot U+0307, so the result
    // is longer than the input. Turkish rules would give a plain i; the row expects the mapping
    // that ignores the language.
    QTest::newRow("full lower-casing") << "tr"
                                       << "İyi" << QString::fromUtf8("i\u0307yi");
    QTest::newRow("Arabic marks and tatweel") << "ar"
                                              << "كَـتَبَ"
                                              << "كتب";
    QTest::newRow("Urdu by its id") << "ur"
                                    << "کِتاب"
                                    << "کتاب";
    // The same vowel marks that the Arabic row loses are kept under German: the language decides,
    // not the script of the word.
    QTest::newRow("marks stay elsewhere") << "de"
                                          << "كَتَبَ"
                                          << "كَتَبَ";
}

void TestScoring::normalizeWord()
{
    QFETCH(QString, lang);
    QFETCH(QString, word);
    QFETCH(QString, normal);
    // The leading :: is needed. Inside the class the plain name finds the test slot, which takes
    // no arguments, and hides the function under test.
    QCOMPARE(::normalizeWord(word, langById(lang)), normal);
}

void TestScoring::normalizeWordIsFullLowerCasing()
{
    // Words that are already normal skip the conversion; that shortcut must agree with full
    // lower-casing for every character.
    const Lang& arabic = langById("ar");
    // The loop covers what fits in a single QChar. It ends before 0x10000, where characters need
    // two UTF-16 units, and skips the surrogates, which are halves of such pairs and no characters
    // of their own.
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c)) continue;
        const QString one{QChar(char16_t(c))};
        QString lower = one.toLower();
        // Straightening the curly apostrophe is the one change expected beyond lower-casing, so it
        // is applied to the reference value too.
        lower.replace(u'\u2019', u'\'');
        QCOMPARE(::normalizeWord(one, langById("de")), lower);
        // For Arabic, the marks U+064B to U+0652, U+0670 and the tatweel U+0640 must vanish
        // completely. This has to come after the German comparison, which expects the same
        // characters to stay; a neighbour such as U+0653 stays in both.
        if ((c >= 0x064B && c <= 0x0652) || c == 0x0670 || c == 0x0640) lower.clear();
        QCOMPARE(::normalizeWord(one, arabic), lower);
    }
}

void TestScoring::tokenize_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("seen");
    QTest::newRow("apostrophes join") << "l’homme et don't"
                                      << "l’homme|et|don't";
    // Digits are not part of words but end them: 42abc leaves abc, and x2y falls apart into x and
    // y.
    QTest::newRow("digits and hyphens split") << "well-known 42abc x2y"
                                              << "well|known|abc|x|y";
    QTest::newRow("Unicode spaces split")
        << QString::fromUtf8("a\u00A0b\u2028c\u3000d") << "a|b|c|d";
    QTest::newRow("several apostrophes") << "rock'n'roll"
                                         << "rock'n'roll";
    // An apostrophe belongs to a word when it has a letter on both sides. Here the quotes and the
    // trailing curly one have none on one side and are dropped.
    QTest::newRow("apostrophes at the ends") << "'quoted' word’"
                                             << "quoted|word";
    QTest::newRow("two apostrophes split") << "a''b"
                                           << "a|b";
    // The accents are separate code points after their letters. They must stay inside the word, or
    // e, U+0301, te would break in two.
    QTest::newRow("combining marks")
        << QString::fromUtf8("e\u0301te ma\u0303o") << QString::fromUtf8("e\u0301te|ma\u0303o");
    // U+1D49C takes two UTF-16 units. A tokenizer that looks at single units sees two surrogates
    // instead of a letter and loses the start of the word. The emoji in the next row is also a
    // pair, but no letter, so it splits.
    QTest::newRow("letters beyond the BMP")
        << QString::fromUtf8("\U0001D49Cbc d") << QString::fromUtf8("\U0001D49Cbc|d");
    QTest::newRow("emoji split") << QString::fromUtf8("a\U0001F600b") << "a|b";
    QTest::newRow("Arabic with marks") << "مَرحبا، بكم"
                                       << "مَرحبا|بكم";
    QTest::newRow("nothing") << "- 12, ... !"
                             << "";
}

void TestScoring::tokenize()
{
    QFETCH(QString, line);
    QFETCH(QString, seen);
    QStringList got;
    // The table compares the spelling as it stood in the line, so the curly apostrophe in l’homme
    // is still there. French is used for all rows, even the Arabic one.
    for (const Token& t : ::tokenize(line, langById("fr")))
        got << t.seen;
    QCOMPARE(got.join(u'|'), seen);
}

void TestScoring::levelIndex_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<double>("wpm"); // negative: none
    QTest::addColumn<int>("level");
    // Most rows come in pairs around a bound. The bound itself already belongs to the higher
    // level: 1199 gives 0 and 1200 gives 1.
    QTest::newRow("0") << 0 << -1.0 << 0;
    QTest::newRow("1199") << 1199 << -1.0 << 0;
    QTest::newRow("1200 is A2") << 1200 << -1.0 << 1;
    QTest::newRow("2299") << 2299 << -1.0 << 1;
    QTest::newRow("2300 is B1") << 2300 << -1.0 << 2;
    QTest::newRow("3499") << 3499 << -1.0 << 2;
    QTest::newRow("3500") << 3500 << -1.0 << 3;
    QTest::newRow("6000") << 6000 << -1.0 << 4;
    QTest::newRow("9999") << 9999 << -1.0 << 4;
    QTest::newRow("10000 is C2") << 10000 << -1.0 << 5;
    QTest::newRow("far past C2") << 200000 << -1.0 << 5;
    QTest::newRow("2000 without speed") << 2000 << -1.0 << 1;
    // The same rank as in the row above, which gives 1 without a speed; 155 words a minute are
    // enough to lift it over the next bound.
    QTest::newRow("2000 at 155 wpm") << 2000 << 155.0 << 2;
    // Rank 1000 alone is A1. Even 500 words a minute move it no further than A2, since the effect
    // of speed is capped.
    QTest::newRow("fast speech adds at most one") << 1000 << 500.0 << 1;
    // Rank 1300 alone is A2, just above the bound of 1200, so the deduction for slow speech takes
    // it back to A1.
    QTest::newRow("slow speech takes off three quarters") << 1300 << 50.0 << 0;
    QTest::newRow("never above C2") << 20000 << 500.0 << 5;
}

void TestScoring::levelIndex()
{
    QFETCH(int, rank);
    QFETCH(double, wpm);
    QFETCH(int, level);
    // A double column cannot be empty, so the table writes a negative number for no speed and it
    // is turned into an empty optional here.
    QCOMPARE(::levelIndex(rank, wpm < 0 ? std::nullopt : std::optional(wpm)), level);
}

void TestScoring::levelForRank_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("level");
    // These bounds are inclusive at the top, unlike those of levelIndex: 700 is still A1 and 701
    // is A2. The scales differ as well, so the two functions cannot replace each other: rank 6000
    // is B2 here but index 4, C1, there.
    const QList<std::pair<int, const char*>> rows{
        {1, "A1"},    {700, "A1"},  {701, "A2"},   {1500, "A2"},  {1501, "B1"},
        {3000, "B1"}, {6000, "B2"}, {12000, "C1"}, {12001, "C2"}, {60000, "C2"}};
    for (const auto& [rank, level] : rows)
        QTest::addRow("%d", rank) << rank << QString(level);
}

void TestScoring::levelForRank()
{
    QFETCH(int, rank);
    QFETCH(QString, level);
    QCOMPARE(::levelForRank(rank), level);
}

void TestScoring::cefrIndex_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("index");
    QTest::newRow("A1") << "A1" << 0;
    QTest::newRow("B1") << "B1" << 2;
    QTest::newRow("C2") << "C2" << 5;
    // Text that is not one of the level names gives 0, the same as A1, so the index alone cannot
    // tell an unscored text from an easy one. The match is case-sensitive, as the next row shows.
    QTest::newRow("unscored") << "?" << 0;
    QTest::newRow("lower case is not a level") << "b1" << 0;
}

void TestScoring::cefrIndex()
{
    QFETCH(QString, level);
    QFETCH(int, index);
    QCOMPARE(::cefrIndex(level), index);
}

// The words column has the format of counted(), sorted by text. The rank is the word's position in
// the list column, starting at 1, and 60000 is what a counted word gets when the list does not
// lead to it.
void TestScoring::counting_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("tokens");

    // JOHN in capitals before a colon is removed as a label, while John is read as an ordinary
    // word at the start of a line. That leaves bonjour twice and john once, 3 tokens.
    QTest::newRow("upper-case speaker label goes")
        << "fr" << QStringList{"bonjour"} << QStringList{"JOHN: bonjour", "John: bonjour"}
        << "bonjour:2:1 john:1:60000" << 3;
    QTest::newRow("label after a sound description")
        << "fr" << QStringList{"bonjour"} << QStringList{"[rires] MARIE: bonjour"} << "bonjour:1:1"
        << 1;
    // Being listed does not save paris: its one appearance is capitalised inside a line. The next
    // row adds a lower-case paris elsewhere, and then both appearances count.
    QTest::newRow("capitalised inside lines, never lower: a name")
        << "fr" << QStringList{"je", "vois", "paris"} << QStringList{"je vois Paris"}
        << "je:1:1 vois:1:2" << 2;
    QTest::newRow("also seen in lower case: counted each time")
        << "fr" << QStringList{"je", "vois", "paris"} << QStringList{"je vois Paris", "paris"}
        << "je:1:1 paris:2:3 vois:1:2" << 4;
    QTest::newRow("German counts nouns")
        << "de" << QStringList{"ich", "sehe", "hund"} << QStringList{"ich sehe Hund"}
        << "hund:1:3 ich:1:1 sehe:1:2" << 3;
    QTest::newRow("same line outside German")
        << "fr" << QStringList{"ich", "sehe", "hund"} << QStringList{"ich sehe Hund"}
        << "ich:1:1 sehe:1:2" << 2;
    // For an unlisted word the lower-case sighting does not bring back the capitalised one: Bello
    // inside the line is skipped and bello alone counts, once.
    QTest::newRow("unlisted capital inside a line skipped")
        << "fr" << QStringList{"je", "vois"} << QStringList{"je vois Bello", "bello"}
        << "bello:1:60000 je:1:1 vois:1:2" << 3;
    QTest::newRow("German keeps unlisted capitals")
        << "de" << QStringList{"ich", "sehe"} << QStringList{"ich sehe Bello"}
        << "bello:1:60000 ich:1:1 sehe:1:2" << 3;
    // The filler puts marc at rank 1002, and a word that rare with a capital each time is taken
    // for a name. In the next row marc has rank 2 and the same lines keep it.
    QTest::newRow("often capitalised and rare: a name")
        << "fr" << (QStringList{"je"} + filler(1000) + QStringList{"marc"})
        << QStringList{"Marc je", "Marc je", "Marc je"} << "je:3:1" << 3;
    QTest::newRow("often capitalised but common: kept")
        << "fr" << QStringList{"je", "marc"} << QStringList{"Marc je", "Marc je", "Marc je"}
        << "je:3:1 marc:3:2" << 6;
    // The repeats of a rare word are capped in the token total but not in its own count: 50 times
    // je plus 2 for zorglub make 52, though words still says 50. The total is therefore not always
    // the sum of the counts.
    QTest::newRow("rare word repeated 50 times")
        << "fr" << QStringList{"je"} << QStringList(50, "je zorglub") << "je:50:1 zorglub:50:60000"
        << 52;
    QTest::newRow("repeated syllables and short rare words")
        << "fr" << QStringList{"je"} << QStringList{"je hahaha mmm oui"} << "je:1:1" << 1;
    // Each word would match the list with ii read as ll, such as caii for call. Four such words
    // are too few to treat the text as badly scanned, so they stay unlisted.
    QTest::newRow("four OCR repairs: none")
        << "fr" << QStringList{"hello", "call", "tell", "small", "still"}
        << QStringList{"heiio caii teii smaii"}
        << "caii:1:60000 heiio:1:60000 smaii:1:60000 teii:1:60000" << 4;
    // The fifth word, stiii for still, tips the balance and the repairs apply to the whole text.
    // The repaired heiio is then added to the real hello, which gives a count of 2.
    QTest::newRow("five OCR repairs: all")
        << "fr" << QStringList{"hello", "call", "tell", "small", "still"}
        << QStringList{"heiio caii teii smaii stiii", "hello"}
        << "call:1:2 hello:2:1 small:1:4 still:1:5 tell:1:3" << 6;
    QTest::newRow("Arabic: unlisted word twice is left out")
        << "ar" << QStringList{"من", "في"} << QStringList{"من زيد", "في زيد"} << "في:1:2 من:1:1"
        << 2;
    QTest::newRow("Arabic: tripled letters and short unlisted words")
        << "ar" << QStringList{"من"} << QStringList{"من ههههه قلم"} << "من:1:1" << 1;
    // The article at the front is taken off to find the listed stem at rank 2, but the word is
    // reported in its full form.
    QTest::newRow("Arabic: affixes reach the stem")
        << "ar" << QStringList{"من", "كتاب"} << QStringList{"من الكتاب"} << "الكتاب:1:2 من:1:1"
        << 2;
    // The compound splits into arbeit, a linking s and zeit. It takes the rank of its rarer part:
    // ranks 1 and 2 give 2.
    QTest::newRow("German compound through its parts")
        << "de" << QStringList{"arbeit", "zeit"} << QStringList{"arbeitszeit"} << "arbeitszeit:1:2"
        << 1;
    QTest::newRow("no compounds in French")
        << "fr" << QStringList{"arbeit", "zeit"} << QStringList{"arbeitszeit"}
        << "arbeitszeit:1:60000" << 1;
    // The list has c' at rank 3 and est at rank 4 but no c'est. The contraction counts as listed
    // through its pieces and takes the larger rank, 4.
    QTest::newRow("contraction: listed through its pieces inside a line")
        << "fr" << QStringList{"je", "dis", "c'", "est"} << QStringList{"je dis C'est", "c'est"}
        << "c'est:2:4 dis:1:2 je:1:1" << 4;
    QTest::newRow("contraction: often capitalised but common through its pieces")
        << "fr" << (QStringList{"je", "c'", "est"} + filler(1000))
        << QStringList{"C'est je", "C'est je", "C'est je"} << "c'est:3:3 je:3:1" << 6;
    // The inflected form is not in the list; its infinitive stands after 3100 filler words, so the
    // form gets rank 3101.
    QTest::newRow("stem of a rare inflection")
        << "fr" << (filler(3100) + QStringList{"chanter"}) << QStringList{"chanterons"}
        << "chanterons:1:3101" << 1;
}

void TestScoring::counting()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, list);
    QFETCH(QStringList, lines);
    QFETCH(QString, words);
    QFETCH(int, tokens);
    FreqList freq = listOf(list, lang);
    const Score s = scoreLines(lines, langById(lang), freq, "subtitles");
    QCOMPARE(counted(s), words);
    QCOMPARE(s.tokens, tokens);
    // uniques is the number of different words kept, so it has to agree with the word list even
    // where the token total is capped.
    QCOMPARE(s.uniques, int(s.words.size()));
}

void TestScoring::percentilesInAnyOrder_data()
{
    QTest::addColumn<int>("size");
    // The small sizes test the ends of the index calculation: for 1 and 2 ranks both percentiles
    // fall on the last element. Unlisted words first appear at size 19, as every tenth word is
    // one.
    for (const int size : {1, 2, 19, 20, 1000, 6864})
        QTest::addRow("%d ranks", size) << size;
}

void TestScoring::percentilesInAnyOrder()
{
    // A known list of ranks, each word counted with its own rank: listed words of four letters
    // or fewer, common enough to be counted however often they come, and one word in ten
    // unlisted (counted once each, so the cap on rare words never applies).
    QFETCH(int, size);
    const QStringList listed = filler(3000);
    FreqList freq = listOf(listed, "fr");
    const QStringList unlisted = filler(size);
    QStringList words;
    std::vector<int> ranks;
    for (int i = 0; i < size; ++i) {
        const bool rare = i % 10 == 9;
        // 7919 and 3000 have no common factor, so the ranks jump about and pass through the whole
        // list before one could repeat: i = 0, 1, 2 give 1, 1920, 839.
        const int rank = rare ? notFoundRank : 1 + int((qint64(i) * 7919) % 3000);
        // The prefix keeps the unlisted words apart from the filler words in the list, and the
        // index i makes each of them different. Ranks start at 1, hence rank - 1 for the listed
        // ones.
        words << (rare ? QStringLiteral("xx") + unlisted[i] : listed[rank - 1]);
        ranks.push_back(rank);
    }
    std::vector<int> sorted = ranks;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // The reference value comes from a full sort: the element at floor(0.85 n), held to the last
    // index. For n = 20 that is index 17, and index 19 for r95.
    const int r85 = sorted[std::min(n - 1, size_t(std::floor(0.85 * double(n))))];
    const int r95 = sorted[std::min(n - 1, size_t(std::floor(0.95 * double(n))))];

    // A fixed seed for each size gives the same shuffles on a repeated run, so a failure can be
    // reproduced.
    std::mt19937 shuffle(size);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        QStringList lines;
        // Lines hold eight words and the last one the remainder: 19 words make lines of 8, 8 and
        // 3.
        for (size_t i = 0; i < n; i += 8) {
            QStringList line;
            for (size_t k = i; k < std::min(n, i + 8); ++k)
                line << words[order[k]];
            lines << line.join(u' ');
        }
        const Score s = scoreLines(lines, langById("fr"), freq, "subtitles");
        // Checked first, because the percentiles are comparable only if no word was skipped or
        // capped on the way.
        QCOMPARE(s.tokens, size);
        QCOMPARE(s.r85, r85);
        QCOMPARE(s.r95, r95);
    }
}

void TestScoring::handWorkedLevels_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<Placed>("list");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("tokens");
    QTest::addColumn<int>("r85");
    QTest::addColumn<int>("r95");
    QTest::addColumn<QString>("level");

    // Ranks counted: c'est 2 (x3), un 5, chat 6, j'ai 4 (x2), vu 10, l'homme 1500 (l' 7, homme
    // 1500), la 11, maison 2500, qu'il 9 (qu' 8, il 9), est 2, beau 12 (x2), une 13, voiture
    // 4000, aujourd'hui 14 (listed whole). Sorted, 18 of them: r85 is the 16th (index 15) and
    // r95 the 18th: 1500 and 4000. 1500 / 1.08 rounds to 1389: A2.
    QTest::newRow("French") << "fr"
                            << Placed{{"c'", 1},        {"est", 2},          {"j'", 3},
                                      {"ai", 4},        {"un", 5},           {"chat", 6},
                                      {"l'", 7},        {"qu'", 8},          {"il", 9},
                                      {"vu", 10},       {"la", 11},          {"beau", 12},
                                      {"une", 13},      {"aujourd'hui", 14}, {"homme", 1500},
                                      {"maison", 2500}, {"voiture", 4000}}
                            << QStringList{"C'est un chat.",    "J'ai vu l’homme.",
                                           "C'est la maison.",  "Qu'il est beau !",
                                           "J'ai une voiture.", "Aujourd’hui, c'est beau."}
                            << 18 << 1500 << 4000 << "A2";
    // Ranks counted: i 1 (x2), don't 5 (x2; don 5, 't 4), know 7 (x2), it's 3 (x2; it 3, 's 2),
    // right 9 (x2), you're 8 (you 6, 're 8), i'm 14 (i 1, 'm 14), here 800, we'll 650 (we 10,
    // 'll 650), see 700, you 6, can't 13 (can 13, 't 4), go 16 (x2), a 17, trap 900. Sorted, 21
    // of them: r85 is index 17 (650), r95 index 19 (800). 650 / 0.51 rounds to 1275: A2.
    QTest::newRow("English") << "en"
                             << Placed{{"i", 1},      {"'s", 2},    {"it", 3},    {"'t", 4},
                                       {"don", 5},    {"you", 6},   {"know", 7},  {"'re", 8},
                                       {"right", 9},  {"we", 10},   {"can", 13},  {"'m", 14},
                                       {"go", 16},    {"a", 17},    {"'ll", 650}, {"see", 700},
                                       {"here", 800}, {"trap", 900}}
                             << QStringList{"I don't know.",       "It's right.", "You're right.",
                                            "I'm here.",           "We'll see.",  "You can't go.",
                                            "I know it's a trap.", "Don't go!"}
                             << 21 << 650 << 800 << "A2";
}

void TestScoring::handWorkedLevels()
{
    QFETCH(QString, lang);
    QFETCH(Placed, list);
    QFETCH(QStringList, lines);
    QFETCH(int, tokens);
    QFETCH(int, r85);
    QFETCH(int, r95);
    QFETCH(QString, level);
    // Each word at its rank, made-up words in between.
    QStringList words = filler(list.last().second);
    // The last entry of the table sets the length of the list, so entries must be in rising order
    // of rank; a larger rank earlier on would index past the end. In the French row voiture at
    // 4000 makes 4000 words and goes to index 3999.
    for (const auto& [word, rank] : list)
        words[rank - 1] = word;
    FreqList freq = listOf(words, lang);
    const Lang& row = lang == u"en" ? englishLang() : langById(lang);
    const Score s = scoreLines(lines, row, freq, "subtitles");
    QCOMPARE(s.tokens, tokens);
    QCOMPARE(s.r85, r85);
    QCOMPARE(s.r95, r95);
    QCOMPARE(s.level, level);
    // Contractions that are listed only through their pieces, such as don't through don and 't,
    // must not count as unknown.
    QCOMPARE(s.unk, 0.0);
}

void TestScoring::songAndSoundLinesCountInAverage()
{
    FreqList freq = listOf({"der", "hund"});
    const Score s = scoreLines({"♪ der hund ♪", "[der hund bellt]", "(lacht) {\\an8}", "der hund"},
                               langById("de"), freq, "subtitles");
    QCOMPARE(counted(s), QStringLiteral("der:1:1 hund:1:2"));
    // Two words over four lines. The song, the sound descriptions and the tag give no words but
    // stay in the divisor.
    QCOMPARE(s.avgLine, 0.5);
}

void TestScoring::nothingCountedGivesQuestionMark()
{
    FreqList freq = listOf({"der"});
    // No lines at all and lines with nothing to count must end the same way: an untouched Score
    // with its source set. The 3.0 minutes passed in must not produce a speed either.
    for (const QStringList& lines : {QStringList{}, QStringList{"♪ der ♪", "[Musik]"}}) {
        Score expected;
        expected.source = QStringLiteral("book text");
        QCOMPARE(scoreLines(lines, langById("de"), freq, "book text", 3.0), expected);
    }
}

void TestScoring::rankFactorComesBeforeBounds()
{
    const QStringList list = filler(999) + QStringList{"woord"};
    const QStringList lines(10, "woord");
    FreqList de = listOf(list, "de");
    FreqList nl = listOf(list, "nl");
    const Score german = scoreLines(lines, langById("de"), de, "subtitles");
    const Score dutch = scoreLines(lines, langById("nl"), nl, "subtitles");
    // r85 keeps the raw rank from the list in both languages. The factor of the language goes into
    // the level alone, which is why equal ranks end in different levels below.
    QCOMPARE(german.r85, 1000);
    QCOMPARE(dutch.r85, 1000);
    QCOMPARE(german.level, QStringLiteral("A1"));
    QCOMPARE(dutch.level, QStringLiteral("A2")); // 1000 / 0.58 rounds to 1724
}

void TestScoring::speedNeedsHalfAMinute()
{
    FreqList freq = listOf({"je", "vois"});
    // The sound description is cut out of the middle of the second line, which leaves two and
    // three words.
    const QStringList lines{"je vois", "je [rires] vois je"};
    // Exactly half a minute is still too short, and the speed stays empty instead of being a guess
    // from few words.
    QVERIFY(!scoreLines(lines, langById("fr"), freq, "x", 0.5).wpm);
    // Five words in a minute, French speed factor 1.08.
    QCOMPARE(*scoreLines(lines, langById("fr"), freq, "x", 1.0).wpm, 5 / 1.08);
}

void TestScoring::scoreCueListEndToEnd()
{
    // ich 1, bin 2, hier 3, hund 1504, katze 3505.
    const QStringList list = QStringList{"ich", "bin", "hier"} + filler(1500) +
                             QStringList{"hund"} + filler(2000) + QStringList{"katze"};
    FreqList freq = listOf(list);
    QList<Cue> cues;
    // Twelve cues of 3000.9 ms: 36 s once each is cut to whole milliseconds.
    const std::chrono::microseconds length{3000900};
    for (int i = 0; i < 4; ++i)
        cues << cue(int(cues.size()), length, "ich bin hier");
    for (int i = 0; i < 5; ++i)
        cues << cue(int(cues.size()), length, "Hund");
    for (int i = 0; i < 2; ++i)
        cues << cue(int(cues.size()), length, "katze");
    // This cue adds no words but counts as a line and adds its 3 s, so the average divides by 12
    // and the speed uses 36 s, 0.6 minutes.
    cues << cue(int(cues.size()), length, "[Musik]");

    const auto score = scoreCueList(cues, langById("de"), freq, "subtitles");
    QVERIFY(score);
    // R sorted: 12 ranks of 1-3, five of 1504, two of 3505; n = 19.
    QCOMPARE(score->tokens, 19);
    QCOMPARE(score->r85, 1504); // R[floor(16.15)]
    QCOMPARE(score->r95, 3505); // R[floor(18.05)]
    QCOMPARE(score->uniques, 5);
    QCOMPARE(score->unk, 0.0);
    // The shares are of the 19 counted words, not of the 5 different ones. QCOMPARE tolerates tiny
    // differences between single doubles, but arrays are compared exactly.
    QCOMPARE(score->bands, (std::array<double, 4>{12 / 19.0, 5 / 19.0, 2 / 19.0, 0.0}));
    QCOMPARE(score->avgLine, 19 / 12.0);
    // 19 words in 0.6 minutes is slow: position 1.35 (A2) less three quarters gives A1.
    QCOMPARE(*score->wpm, 19 / 0.6);
    QCOMPARE(score->level, QStringLiteral("A1"));
    // Words come with the most frequent first: hund with 5 stands before ich, bin and hier with 4
    // each.
    QCOMPARE(score->words.first(), (std::pair<QString, int>("hund", 5)));
    QCOMPARE(score->ranks.value(u"katze", 0), 3505);
    QCOMPARE(score->source, QStringLiteral("subtitles"));
}

void TestScoring::scoreCueListNeedsTenCuesAndScoring()
{
    FreqList freq = listOf({"ich"});
    QList<Cue> cues;
    // Nine cues are one too few; adding the tenth below is the one change that makes a score
    // possible.
    for (int i = 0; i < 9; ++i)
        cues << cue(i, 2s, "ich");
    QVERIFY(!scoreCueList(cues, langById("de"), freq, "subtitles"));
    cues << cue(9, 2s, "ich");
    QVERIFY(scoreCueList(cues, langById("de"), freq, "subtitles"));
    // The same ten cues were just scored as German, so the empty result comes from the language.
    QVERIFY(!scoreCueList(cues, langById("ja"), freq, "subtitles"));
    QVERIFY(!scoreCueList(cues, langById("zh"), freq, "subtitles"));
}

void TestScoring::jsonRoundTrip()
{
    const Score s = Score::fromJson(scoreRecord());
    QCOMPARE(s.level, QStringLiteral("B1"));
    QCOMPARE(s.wpm, std::optional(151.5));
    QCOMPARE(s.words.size(), 3);
    QCOMPARE(s.words[2], (std::pair<QString, int>("bahn", 12)));
    const Json out = s.toJson();
    QStringList keys;
    for (const auto& [key, value] : out.items())
        keys << QString::fromStdString(key);
    // The order of the keys is part of what is checked, not just their presence; an object that
    // sorts its keys would start with avgLine.
    QCOMPARE(keys, QStringList({"level", "r95", "r85", "unk", "wpm", "bands", "tokens", "uniques",
                                "avgLine", "words", "ranks", "source"}));
    QCOMPARE(QString::fromStdString(out["words"].dump()),
             QStringLiteral(R"({"zug":40,"auch":12,"bahn":12})"));
    // This goes through text and back, so numbers such as 0.04 and 151.5 must survive printing and
    // parsing.
    QCOMPARE(Score::fromJson(Json::parse(out.dump())), s);

    Score none;
    // An absent speed is written as null, not left out, and reading it back must give an empty
    // optional again.
    QVERIFY(none.toJson()["wpm"].is_null());
    QCOMPARE(Score::fromJson(none.toJson()), none);
}

void TestScoring::jsonRanksFollowWords()
{
    // A repeated word keeps its first place and its last count; ranks follow the words, then
    // the ranks of other words in code-unit order.
    Score s;
    s.words = {{"b", 1}, {"a", 2}, {"b", 3}, {"c", 4}};
    // Y sorts before z because capitals have lower code units. c is among the words but has no
    // rank here, so it must not appear in the ranks written.
    s.ranks = {{"z", 9}, {"a", 5}, {"Y", 1}, {"b", 4}};
    const Json out = s.toJson();
    QCOMPARE(QString::fromStdString(out["words"].dump()), QStringLiteral(R"({"b":3,"a":2,"c":4})"));
    QCOMPARE(QString::fromStdString(out["ranks"].dump()),
             QStringLiteral(R"({"b":4,"a":5,"Y":1,"z":9})"));
}

void TestScoring::jsonDefaults()
{
    Json j = scoreRecord();
    // These four keys may be absent from a record; jsonRejects_data has a row for each of the
    // others.
    for (const char* key : {"r85", "unk", "wpm", "source"})
        j.erase(key);
    j["avgLine"] = 6; // integers stand for numbers
    j["bands"] = {1, 0, 0, 0};
    const Score s = Score::fromJson(j);
    QCOMPARE(s.r85, 0);
    QCOMPARE(s.unk, 0.0);
    QVERIFY(!s.wpm);
    QCOMPARE(s.source, QString());
    QCOMPARE(s.avgLine, 6.0);
    QCOMPARE(s.bands[0], 1.0);
    // An explicit null means the same as an absent key.
    j["wpm"] = nullptr;
    QVERIFY(!Score::fromJson(j).wpm);
}

void TestScoring::jsonRejects_data()
{
    QTest::addColumn<QString>("key");   // empty: replace the whole record
    QTest::addColumn<QString>("value"); // JSON text; empty: remove the key
    for (const char* key :
         {"level", "r95", "bands", "tokens", "uniques", "avgLine", "words", "ranks"})
        QTest::addRow("without %s", key) << key << "";
    // Whole-number fields go by the JSON type, not the value: 9000.0 is refused although it is
    // whole. The reverse is allowed, as jsonDefaults reads 6 as a double.
    QTest::newRow("float r95") << "r95"
                               << "9000.0";
    QTest::newRow("fractional r85") << "r85"
                                    << "2500.5";
    QTest::newRow("tokens as text") << "tokens"
                                    << "\"5000\"";
    // Ten thousand million does not fit a 32-bit int, whose maximum is 2147483647, so it must be
    // refused and not cut down.
    QTest::newRow("count out of range") << "uniques"
                                        << "10000000000";
    QTest::newRow("float word count") << "words"
                                      << R"({"zug": 40.0})";
    QTest::newRow("float rank") << "ranks"
                                << R"({"zug": 1.5})";
    QTest::newRow("three bands") << "bands"
                                 << "[0.5, 0.25, 0.25]";
    QTest::newRow("band as text") << "bands"
                                  << R"([0.5, 0.25, 0.25, "0"])";
    QTest::newRow("level as number") << "level"
                                     << "2";
    QTest::newRow("wpm as text") << "wpm"
                                 << "\"fast\"";
    // Keys that may be absent are still checked when they are there, as the rows for r85 and wpm
    // also show.
    QTest::newRow("source as number") << "source"
                                      << "1";
    QTest::newRow("words as list") << "words"
                                   << "[\"zug\"]";
    QTest::newRow("not an object") << ""
                                   << "[1, 2]";
}

void TestScoring::jsonRejects()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    Json j = scoreRecord();
    // The empty key is tested first, as it stands for the whole record; the rows that remove or
    // replace a single key follow.
    if (key.isEmpty())
        j = Json::parse(value.toStdString());
    else if (value.isEmpty())
        j.erase(key.toStdString());
    else
        j[key.toStdString()] = Json::parse(value.toStdString());
    // The exception has to be a FormatError. One of another type, such as an error from the JSON
    // library itself, fails the row.
    QVERIFY_THROWS_EXCEPTION(FormatError, Score::fromJson(j));
}

void TestScoring::estimated_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("estimated");
    QTest::addColumn<QString>("from");
    // A name comes back even when the score is not estimated, so estimated() has to be asked
    // before the name is shown as an origin.
    QTest::newRow("own subtitles") << "subtitles" << false << "English";
    QTest::newRow("book") << "book text" << false << "English";
    QTest::newRow("english") << "english" << true << "English";
    // An empty id falls back to English, whereas the unknown id xx in the last row gives German.
    QTest::newRow("other, empty id") << "other:" << true << "English";
    QTest::newRow("other en") << "other:en" << true << "English";
    // The plain name Arabic is expected for this id, while ar gives the longer Arabic (MSA).
    QTest::newRow("other lev") << "other:lev" << true << "Arabic";
    QTest::newRow("other ar") << "other:ar" << true << "Arabic (MSA)";
    QTest::newRow("other fr") << "other:fr" << true << "French";
    QTest::newRow("other unknown id") << "other:xx" << true << "German";
}

void TestScoring::estimated()
{
    QFETCH(QString, source);
    QFETCH(bool, estimated);
    QFETCH(QString, from);
    Score s;
    s.source = source;
    QCOMPARE(s.estimated(), estimated);
    QCOMPARE(s.estimatedFrom(), from);
}

// Creates a main() with a QCoreApplication, so the tests run without a display. The moc file is
// included after it because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestScoring)
#include "test_scoring.moc"
