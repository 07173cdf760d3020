// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/freq_index.h"
#include "services/freq_load.h"
#include "services/net.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/wait.h"
#include "word_lists.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Joins the ranks in the order asked, such as "der=1 und=60000". An absent word shows
// notFoundRank, so a single string comparison checks both hits and misses.
QString ranksText(FreqList& list, const QStringList& words)
{
    QStringList parts;
    for (const QString& w : words)
        parts << QStringLiteral("%1=%2").arg(w).arg(list.ranks.value(w, notFoundRank));
    return parts.join(u' ');
}

// Every entry in order, then the words in their prefix-search order: two lists that read alike
// answer every question alike.
QString describe(FreqList& list)
{
    // The entries are read by position, so a word that moved, vanished or changed rank alters the
    // result.
    QStringList parts;
    for (qsizetype i = 0; i < list.ranks.size(); ++i)
        parts << QStringLiteral("%1=%2").arg(list.ranks.keyAt(i)).arg(list.ranks.valueAt(i));
    // The bar parts the entries from the prefix-search order, so that neither half can make up for
    // a difference in the other.
    parts << QStringLiteral("|");
    // byText() yields entry positions, not words, and each is turned back into its word with
    // keyAt(). A list with the right ranks but a wrong search order therefore still reads
    // differently.
    for (const quint32 e : list.byText())
        parts << list.ranks.keyAt(e).toString();
    return parts.join(u' ');
}

// Parses straight from the text and touches no file or index, which makes the result the reference
// that indexed lists are compared with.
QString describe(const QString& text, const QString& langId)
{
    FreqList list = FreqList::parse(text, langById(langId));
    return describe(list);
}

// A list file last changed at `changed`: an index is kept only of a text that has settled.
void writeList(const QString& path, const QString& text, const QDateTime& changed)
{
    // The steps run left to right and stop at the first failure. The flush has to come before
    // setFileTime, because buffered bytes written later would move the modification time to the
    // present. A failure ends the whole run, since a helper cannot fail only the test that called
    // it.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.flush() ||
        !f.setFileTime(changed, QFileDevice::FileModificationTime))
        qFatal("cannot write %s", qPrintable(path));
}

// A list file last changed `age` seconds ago.
void writeList(const QString& path, const QString& text, int age = 60)
{
    // A negative age dates the file in the future: -60 gives a time one minute ahead.
    writeList(path, text, QDateTime::currentDateTime().addSecs(-age));
}

// Decodes the whole file as UTF-8, the encoding that writeList uses.
QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(f.readAll());
}

// The index files of lists named on the command line, which take their names from the path.
QStringList fileIndexes(const TestHome& home)
{
    // The names come back sorted, so two listings of the same folder can be compared directly. An
    // index kept for a support list, such as freq_pl.idx, does not match the pattern and is left
    // out.
    return home.dir().entryList({"freq_file_*.idx"}, QDir::Files, QDir::Name);
}

// The list that the index at `index` gives for the text at `text` as it stands, or "none".
QString fromIndex(const QString& index, const QString& text, const QString& langId)
{
    // The source is worked out from the text file as it is now, so an index made before the text
    // changed can be refused. "none" stands both for a text without a source and for an index that
    // open() turns down. The text is not parsed as a fallback here, which is what lets a test tell
    // a good index from a good recovery.
    const auto source = freq_index::sourceOf(text, langById(langId));
    std::optional<FreqList> list = source ? freq_index::open(index, *source) : std::nullopt;
    return list ? describe(*list) : QStringLiteral("none");
}

} // namespace

// Lets a whole server response travel as a column of test data. The macro has to stand outside the
// unnamed namespace and before the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(FakeServer::Response)

class TestFreq : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot before all the others and then runs the tests in the order declared.
    // A slot whose name ends in _data fills the rows for the test it is named after, and that test
    // runs once for each row.
    void initTestCase();
    void parse_data();
    void parse();
    void stemRank_data();
    void stemRank();
    void stemRankLooksAtMost300Neighbours();
    void compoundRank_data();
    void compoundRank();
    void arNorm();
    void arabicRank_data();
    void arabicRank();
    void ocrFix_data();
    void ocrFix();
    void rankOf();
    void contractions_data();
    void contractions();
    void ocrFixFindsContractions();
    void freqUrl_data();
    void freqUrl();
    void concurrentCallersShareOneDownload();
    void localCopyIsUsed();
    void failedLoadIsSharedThenRetried();
    void brokenDownloadLeavesNoCopy();
    void oversizedListFailsWithoutCopy_data();
    void oversizedListFailsWithoutCopy();
    void unwritableCopyStillGivesList();
    void hindiComesFrom2016Lists();
    void urduFailsWithoutRequest();
    void indexReadsAsTheText_data();
    void indexReadsAsTheText();
    void staleOrDamagedIndexIsNotRead_data();
    void staleOrDamagedIndexIsNotRead();
    void eachNormalisationHasItsIndex();
    void youngListIsNotIndexed();
    void supportListKeepsItsIndex();
    void unwritableIndexStillGivesList();
    void realLists();

private:
    // One server lasts for the whole run, so routes and request counts carry over from test to
    // test. Tests therefore use a language that no earlier test has loaded with success, or
    // compare a count with the one taken beforehand.
    FakeServer server;
};

void TestFreq::initTestCase()
{
    // Both base addresses point at the local server before any test asks for a list, so downloads
    // and the addresses from freqUrl stay on this machine.
    qputenv("MIRSA_FREQ_BASE", server.url("/2018").toUtf8());
    qputenv("MIRSA_FREQ2016_BASE", server.url("/2016").toUtf8());
}

// A rank is the count of usable lines so far, not the frequency number written in the line. The
// rows separate lines that use up a rank from lines that do not.
void TestFreq::parse_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("probe");
    QTest::addColumn<QString>("ranks");
    QTest::addColumn<int>("size");
    const QStringList derDie{"der", "die", "und"};
    QTest::newRow("first lines") << "de"
                                 << "der 100\ndie 90\n"
                                 << derDie << "der=1 die=2 und=60000" << 2;
    // "das" has no space and " und 5" has no word before its space. Neither is counted, so "die"
    // on the fourth line gets rank 2.
    QTest::newRow("no space or leading space uses no rank")
        << "de"
        << "der 100\ndas\n und 5\ndie 90" << derDie << "der=1 die=2 und=60000" << 2;
    // "der" folds to the same word as "Der", which keeps rank 1. The repeat still takes rank 2, so
    // "die" gets 3 although only two words are held.
    QTest::newRow("case repeat uses up a rank")
        << "de"
        << "Der 100\nder 90\ndie 80" << derDie << "der=1 die=3 und=60000" << 2;
    QTest::newRow("only the part before the first space") << "de"
                                                          << "der 100 x\r\ndie 90\r\n"
                                                          << derDie << "der=1 die=2 und=60000" << 2;
    // The curly and the straight apostrophe give the same word, so the second line is a repeat: it
    // uses rank 2 and "je" gets 3.
    QTest::newRow("curly apostrophe")
        << "fr"
        << "l’homme 10\nl'homme 9\nje 8" << QStringList{"l'homme", "je"} << "l'homme=1 je=3" << 2;
    // With the vowel marks and the tatweel removed, the first two lines are one word. The first
    // keeps rank 1 and the third line gets rank 3.
    QTest::newRow("Arabic marks and tatweel go")
        << "ar"
        << "كَتَبَ 10\nكـتب 9\nمن 8" << QStringList{"كتب", "من"} << "كتب=1 من=3" << 2;
    // For a language in another script the marks are kept, so the bare word is not found although
    // the list has one entry.
    QTest::newRow("marks stay outside Arabic script")
        << "de"
        << "كَتَبَ 10" << QStringList{"كتب"} << "كتب=60000" << 1;
    QTest::newRow("empty file") << "de"
                                << "" << derDie << "der=60000 die=60000 und=60000" << 0;
}

void TestFreq::parse()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QFETCH(QStringList, probe);
    QFETCH(QString, ranks);
    QFETCH(int, size);
    FreqList list = FreqList::parse(text, langById(lang));
    QCOMPARE(ranksText(list, probe), ranks);
    // The size shows what the probes cannot: an extra entry made from a line that should have been
    // skipped or merged.
    QCOMPARE(list.ranks.size(), size);
}

// Expected ranks follow from position: a word placed after the 3100 filler words has rank 3101 or
// more. That keeps it clearly apart from the words at the front, with ranks 1 and 2.
void TestFreq::stemRank_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("expected");
    const QStringList pad = filler(3100);
    QTest::newRow("five letters unchanged")
        << (QStringList{"haus"} + pad) << "hausx" << 60000 << 60000;
    // The given rank of 3000 is returned as it is, although "arbeit" at rank 1 begins the word.
    QTest::newRow("common word unchanged")
        << (QStringList{"arbeit"} + pad) << "arbeitete" << 3000 << 3000;
    // "abcdefghij": prefixes of 9, 8, 7 letters; the 8-letter one already helps.
    QTest::newRow("stops at the first better length")
        << (QStringList{"abcdefg"} + pad + QStringList{"abcdefghzz"}) << "abcdefghij" << 60000
        << 3102;
    // "abcdef" has rank 1 but only six letters, so it cannot begin with any of the prefixes of
    // seven to nine letters that are tried.
    QTest::newRow("seven letters is the shortest prefix of ten")
        << (QStringList{"abcdef"} + pad) << "abcdefghij" << 60000 << 60000;
    // Both words begin with "spieler", the first seven letters of the word asked for. They have
    // ranks 3101 and 3102, and the lower one is returned.
    QTest::newRow("best of the matches at one length")
        << (pad + QStringList{"spielerin", "spieler"}) << "spielerei" << 60000 << 3101;
    // The prefix of eight letters finds "abcdefgh" at rank 3101, which is worse than the given
    // 3050, so the given rank stands.
    QTest::newRow("never worse than given")
        << (pad + QStringList{"abcdefgh"}) << "abcdefghij" << 3050 << 3050;
}

void TestFreq::stemRank()
{
    QFETCH(QStringList, words);
    QFETCH(QString, word);
    QFETCH(int, rank);
    QFETCH(int, expected);
    FreqList list = listOf(words);
    QCOMPARE(list.stemRank(word, rank), expected);
}

void TestFreq::stemRankLooksAtMost300Neighbours()
{
    // The common "wandelt" sorts after the rare words that share its prefix.
    auto withNeighbours = [](int n) {
        // "wandelt" gets rank 1 and the filler takes 2 to 3101, so the first of the added
        // neighbours has rank 3102.
        QStringList words = QStringList{"wandelt"} + filler(3100);
        const QStringList tails = filler(n);
        for (const QString& t : tails)
            words << QStringLiteral("wandel") + t;
        return listOf(words);
    };
    // With 299 neighbours before it, "wandelt" is the 300th word looked at and its rank 1 is
    // found. One neighbour more pushes it to place 301, and the best rank left is that of the
    // first neighbour, 3102.
    QCOMPARE(withNeighbours(299).stemRank(u"wandelbar", 60000), 1);
    QCOMPARE(withNeighbours(300).stemRank(u"wandelbar", 60000), 3102);
}

// A compound is as hard as its harder part, so the expected value is the larger of the two ranks.
// 60000 means that no split was accepted.
void TestFreq::compoundRank_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("expected");
    const QStringList pad = filler(3000);
    // "arbeit" has rank 1 and "zeit" rank 2. With the linking "s" dropped both parts are found,
    // and the larger rank, 2, is the answer.
    QTest::newRow("linking s") << (QStringList{"arbeit", "zeit"} + pad) << "arbeitszeit" << 2;
    // "frauen" is not listed, but without its "-en" it is "frau" at rank 3001. "arzt" at 3002 is
    // harder and decides the result.
    QTest::newRow("head without -en")
        << (pad + QStringList{"frau", "arzt"}) << "frauenarzt" << 3002;
    QTest::newRow("head without -e") << (QStringList{"hund", "hütte"} + pad) << "hundehütte" << 2;
    // "zeit" comes after 20001 other words and has rank 20002. Both parts are listed, but a tail
    // this rare is not taken as proof of a compound.
    QTest::newRow("rare tail does not help")
        << (QStringList{"arbeit"} + filler(20000) + QStringList{"zeit"}) << "arbeitszeit" << 60000;
    // "schlüsseln" is not listed. Its stem leads to "schlüssel" at rank 2, so a tail need not be
    // in the list in the very form it has in the word.
    QTest::newRow("tail through its stem")
        << (QStringList{"haus", "schlüssel"} + pad) << "hausschlüsseln" << 2;
    QTest::newRow("head without -n") << (QStringList{"sonne", "blume"} + pad) << "sonnenblume" << 2;
    // Dropping "-en" from "aben" leaves "ab", which is listed but has only two letters, so the
    // split is refused.
    QTest::newRow("two-letter head ignored")
        << (QStringList{"ab", "zeit"} + pad) << "abenzeit" << 60000;
    // Both parts are listed, but the word has only seven letters and is not split at all.
    QTest::newRow("shorter than 8") << (QStringList{"abc", "zeit"} + pad) << "abczeit" << 60000;
}

void TestFreq::compoundRank()
{
    QFETCH(QStringList, words);
    QFETCH(QString, word);
    QFETCH(int, expected);
    FreqList list = listOf(words);
    QCOMPARE(list.compoundRank(word, 60000), expected);
    // Asked again, from the remembered split: never worse than the rank it is given.
    QCOMPARE(list.compoundRank(word, 3), std::min(3, expected));
    // The lower limit of the call before must not stay in the remembered split. For "frauenarzt"
    // the three calls give 3002, then 3, then 3002 again.
    QCOMPARE(list.compoundRank(word, 60000), expected);
}

void TestFreq::arNorm()
{
    // The four forms of alef become the plain one, alef maksura becomes yeh, teh marbuta becomes
    // heh, and a hamza on waw or yeh leaves the bare letter.
    QCOMPARE(FreqList::arNorm(u"أإآٱ ى ة ؤ ئ"), QStringLiteral("اااا ي ه و ي"));
}

void TestFreq::arabicRank_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("expected");
    // The article is taken from the front and the pronoun from the end, which leaves the listed
    // word at rank 2.
    QTest::newRow("article and pronoun suffix") << QStringList{"من", "كتاب"} << "الكتابهم" << 2;
    // Removing the conjunction alone gives the first word, and removing the article as well gives
    // the second. Both are listed, and the lower rank, 1, wins.
    QTest::newRow("conjunction and article") << QStringList{"الكتاب", "كتاب"} << "والكتاب" << 1;
    QTest::newRow("normal forms match") << QStringList{"من", "أنا"} << "انا" << 2;
    // Taking off the conjunction and the suffix would leave the listed letter. A stem this short
    // is refused, as it would match far too many words.
    QTest::newRow("one-letter stem never used") << QStringList{"ب"} << "وبه" << 60000;
    // Without the suffix the word ends in an open teh, while the list has it with teh marbuta. The
    // ending has to be changed back before the lookup can succeed.
    QTest::newRow("feminine teh before a suffix") << QStringList{"من", "مدرسة"} << "مدرستها" << 2;
    QTest::newRow("future particle before present tense")
        << QStringList{"من", "يكتب"} << "سيكتب" << 2;
    // The word is listed without its first letter, but what follows does not begin like a
    // present-tense verb, so that letter is not taken as the future particle.
    QTest::newRow("future particle needs present tense")
        << QStringList{"من", "كتب"} << "سكتب" << 60000;
    QTest::newRow("nothing") << QStringList{"من"} << "قلم" << 60000;
}

void TestFreq::arabicRank()
{
    QFETCH(QStringList, words);
    QFETCH(QString, word);
    QFETCH(int, expected);
    FreqList list = listOf(words, "ar");
    QCOMPARE(list.arabicRank(word), expected);
    QCOMPARE(list.arabicRank(word), expected); // from the cache
}

void TestFreq::ocrFix_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected"); // empty: none
    QTest::newRow("two i read for l") << QStringList{"hello"} << "heiio"
                                      << "hello";
    // All three candidates are listed, with ranks 1, 2 and 3 in the order given, so "ill" is
    // chosen.
    QTest::newRow("lowest rank wins") << QStringList{"ill", "lil", "lli"} << "iii"
                                      << "ill";
    QTest::newRow("unlisted") << QStringList{"hello"} << "heiip"
                              << "";
    QTest::newRow("no i") << QStringList{"hello"} << "hello"
                          << "";
    // Each "i" may stay or become "l", so the number of candidates doubles with every one: five
    // give 32. Five is the most that is tried, and the next row has six and gets no answer.
    QTest::newRow("five i") << QStringList{"lllll"} << "iiiii"
                            << "lllll";
    QTest::newRow("six i give none") << QStringList{"llllll"} << "iiiiii"
                                     << "";
}

void TestFreq::ocrFix()
{
    QFETCH(QStringList, words);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    const FreqList list = listOf(words);
    // A missing answer becomes an empty string, which matches the rows that expect none.
    QCOMPARE(list.ocrFix(word).value_or(QString()), expected);
}

void TestFreq::rankOf()
{
    FreqList de = listOf({"der", "kitab"});
    QCOMPARE(de.rankOf(u"kitab", langById("de")), 2);
    QCOMPARE(de.rankOf(u"dem", langById("de")), 60000);
    FreqList ar = listOf({"من", "كتاب"}, "ar");
    // Levantine takes the Arabic rules too, so the article is removed and the listed word found at
    // rank 2.
    QCOMPARE(ar.rankOf(u"الكتاب", langById("lev")), 2);
    QCOMPARE(ar.rankOf(u"الكتاب", langById("de")), 60000); // Arabic rules follow the language
}

// The ranks come from the order of the list in contractions(): c' 1, est 2, l' 3, homme 4, don 5,
// 't 6, aujourd'hui 7, t 8, don' 9. A word in pieces has the rank of its hardest piece.
void TestFreq::contractions_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("rank");
    QTest::newRow("elision, apostrophe with the piece before") << "fr"
                                                               << "c'est" << 2;
    QTest::newRow("the harder piece") << "fr"
                                      << "l'homme" << 4;
    // "don" with "'t" gives the larger of 5 and 6, which is 6. "don'" with "t" gives the larger of
    // 9 and 8, which is 9. The easier split wins.
    QTest::newRow("the easier of the two splits") << "en"
                                                  << "don't" << 6;
    QTest::newRow("listed whole keeps its rank") << "fr"
                                                 << "aujourd'hui" << 7;
    QTest::newRow("a piece missing") << "fr"
                                     << "qu'est" << 60000;
    // The pieces c', l' and est have ranks 1, 3 and 2, so the result is 3.
    QTest::newRow("three pieces") << "fr"
                                  << "c'l'est" << 3;
    // "c'" has its apostrophe at the end and "'t" at the start. All the pieces are listed, but one
    // split has to use the same form throughout.
    QTest::newRow("mixed forms do not count") << "en"
                                              << "c'est't" << 60000;
    QTest::newRow("no apostrophe") << "fr"
                                   << "cest" << 60000;
    QTest::newRow("empty piece") << "fr"
                                 << "'est" << 60000;
    // The Arabic rules do not replace the split at the apostrophe: "l'" at 3 and "est" at 2 still
    // give 3.
    QTest::newRow("Arabic rules come after the pieces") << "ar"
                                                        << "l'est" << 3;
}

void TestFreq::contractions()
{
    QFETCH(QString, lang);
    QFETCH(QString, word);
    QFETCH(int, rank);
    FreqList list =
        listOf({"c'", "est", "l'", "homme", "don", "'t", "aujourd'hui", "t", "don'"}, lang);
    QCOMPARE(list.rankOf(word, langById(lang)), rank);
}

void TestFreq::ocrFixFindsContractions()
{
    // "I'll" read as "i'ii": the list holds "i" and "'ll", not the word.
    const FreqList list = listOf({"i", "'ll", "you"}, "fr");
    // Three letters can change, which gives eight candidates. "i'll" counts as known because both
    // its pieces are listed, so the repair does not need the whole word in the list.
    QCOMPARE(list.ocrFix(u"i'ii").value_or(QString()), QStringLiteral("i'll"));
}

void TestFreq::freqUrl_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("path"); // empty: none
    QTest::newRow("German") << "de"
                            << "/2018/de/de_50k.txt";
    QTest::newRow("Portuguese list code") << "pt"
                                          << "/2018/pt_br/pt_br_50k.txt";
    QTest::newRow("Levantine uses Arabic") << "lev"
                                           << "/2018/ar/ar_50k.txt";
    QTest::newRow("Hindi only in 2016") << "hi"
                                        << "/2016/hi/hi_50k.txt";
    QTest::newRow("Urdu has none") << "ur"
                                   << "";
}

void TestFreq::freqUrl()
{
    QFETCH(QString, lang);
    QFETCH(QString, path);
    const auto url = ::freqUrl(langById(lang));
    // A language without a list must give no address at all, not an empty one.
    QCOMPARE(url.has_value(), !path.isEmpty());
    if (url) QCOMPARE(*url, server.url(path));
}

void TestFreq::concurrentCallersShareOneDownload()
{
    TestHome home;
    const QString text = listText({"de", "het", "een"});
    FakeServer::Response slow = FakeServer::text(text.toUtf8());
    // The delay keeps the first request unanswered while the second call is made, so the two loads
    // really overlap.
    slow.delayMs = 200;
    server.route("/2018/nl/nl_50k.txt", slow);
    auto first = loadFreq(langById("nl"));
    auto second = loadFreq(langById("nl"));
    const auto a = wait(std::move(first));
    const auto b = wait(std::move(second));
    // Comparing the pointers shows that both callers hold the same list, not two equal ones.
    QCOMPARE(a.get(), b.get());
    QCOMPARE(a->ranks.value(u"het", 0), 2);
    QCOMPARE(server.count("/2018/nl/nl_50k.txt"), 1);
    // Kept on disk unchanged, with nothing half-written beside it.
    QCOMPARE(home.dir().entryList(QDir::Files), QStringList{"freq_nl.txt"});
    QFile copy(home.path("freq_nl.txt"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(copy.readAll()), text);
    // Later callers get the finished list at once.
    QCOMPARE(wait(loadFreq(langById("nl"))).get(), a.get());
    QCOMPARE(server.count("/2018/nl/nl_50k.txt"), 1);
}

void TestFreq::localCopyIsUsed()
{
    TestHome home;
    QFile copy(home.path("freq_sv.txt"));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write("och 10\natt 9\n");
    copy.close();
    const auto list = wait(loadFreq(langById("sv")));
    QCOMPARE(list->ranks.value(u"att", 0), 2);
    // The request count proves that the list came from the file in the support folder.
    QCOMPARE(server.count("/2018/sv/sv_50k.txt"), 0);
}

void TestFreq::failedLoadIsSharedThenRetried()
{
    TestHome home;
    FakeServer::Response down = FakeServer::text("busy", 503);
    down.delayMs = 200;
    server.route("/2018/da/da_50k.txt", down);
    auto first = loadFreq(langById("da"));
    auto second = loadFreq(langById("da"));
    // Both tasks have to end in the same failure. QFAIL is reached only if wait() returns without
    // throwing.
    for (auto* task : {&first, &second}) {
        try {
            wait(std::move(*task));
            QFAIL("expected HttpFail");
        } catch (const HttpFail& f) {
            QCOMPARE(f.status, 503);
        }
    }
    // A count of one shows that the second caller shared the first request and that the failure
    // was not retried unasked.
    QCOMPARE(server.count("/2018/da/da_50k.txt"), 1);
    QVERIFY(!QFile::exists(home.path("freq_da.txt")));

    server.route("/2018/da/da_50k.txt", FakeServer::text("og 10\njeg 9\n"));
    const auto list = wait(loadFreq(langById("da")));
    QCOMPARE(list->ranks.value(u"jeg", 0), 2);
    // The count goes on when a route is replaced, so two means one failed request and one good
    // one. A failure must not be remembered, or this load would throw again.
    QCOMPARE(server.count("/2018/da/da_50k.txt"), 2);
}

void TestFreq::brokenDownloadLeavesNoCopy()
{
    TestHome home;
    FakeServer::Response cut = FakeServer::text(listText(filler(2000)).toUtf8());
    cut.fault = FakeServer::Fault::Truncate;
    server.route("/2018/fi/fi_50k.txt", cut);
    QVERIFY_THROWS_EXCEPTION(ConnectionFail, wait(loadFreq(langById("fi"))));
    // The folder must be empty. A partial copy would be taken for the full list by later loads, as
    // a local copy is used without asking the server.
    QVERIFY(home.dir().entryList(QDir::Files).isEmpty());
}

void TestFreq::oversizedListFailsWithoutCopy_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<FakeServer::Response>("response");
    QTest::newRow("endless") << "pl" << FakeServer::endless();
    // 16 << 20 is 16777216 bytes, exactly 16 MiB, so this answer passes the limit by a single
    // byte.
    QTest::newRow("a byte over 16 MiB") << "cs" << FakeServer::oversized((16 << 20) + 1);
}

void TestFreq::oversizedListFailsWithoutCopy()
{
    QFETCH(QString, lang);
    QFETCH(FakeServer::Response, response);
    TestHome home;
    server.route(QStringLiteral("/2018/%1/%1_50k.txt").arg(lang), response);
    QCOMPARE(failureText(loadFreq(langById(lang))),
             QStringLiteral("The answer is too large (over 16 MiB)"));
    QVERIFY(home.dir().entryList(QDir::Files).isEmpty());
}

void TestFreq::unwritableCopyStillGivesList()
{
    TestHome home;
    QFile blocker(home.path("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // "file" is an ordinary file, so no folder can be created below it, whatever rights the user
    // has.
    qputenv("MIRSA_HOME", home.path("file/home").toUtf8()); // a directory that cannot be made
    // The warning has to be announced before the load. Qt Test also fails the test if the message
    // never comes, so the warning itself is checked too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not keep the word list"));
    server.route("/2018/ro/ro_50k.txt", FakeServer::text("si 10\nnu 9\n"));
    const auto list = wait(loadFreq(langById("ro")));
    QCOMPARE(list->ranks.value(u"nu", 0), 2);
}

void TestFreq::hindiComesFrom2016Lists()
{
    TestHome home;
    server.route("/2016/hi/hi_50k.txt", FakeServer::text("है 10\nमें 9\n"));
    const auto list = wait(loadFreq(langById("hi")));
    QCOMPARE(list->ranks.value(u"में", 0), 2);
    QCOMPARE(server.count("/2016/hi/hi_50k.txt"), 1);
    QVERIFY(QFile::exists(home.path("freq_hi.txt")));
}

void TestFreq::urduFailsWithoutRequest()
{
    TestHome home;
    const auto before = server.requests.size();
    try {
        wait(loadFreq(langById("ur")));
        QFAIL("expected NoListFail");
    } catch (const NoListFail& f) {
        QCOMPARE(f.text(), QStringLiteral("No word-frequency list for Urdu"));
    }
    // The whole number of requests is compared, not that of one path, so a request to any address
    // would be noticed.
    QCOMPARE(server.requests.size(), before);
}

void TestFreq::indexReadsAsTheText_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    // The repeat uses rank 2 and "die" gets 3. The empty line and the line with a leading space
    // use none, so the filler starts at 4.
    QTest::newRow("case repeats and filler")
        << "de"
        << "Der 100\nder 90\ndie 80\n\n x 3\n" + listText(filler(3000));
    QTest::newRow("apostrophes") << "fr"
                                 << "l’homme 10\nl'homme 9\nc' 8\nest 7\naujourd'hui 6\n";
    QTest::newRow("Arabic marks") << "ar"
                                  << "كَتَبَ 10\nكـتب 9\nمن 8\nالكتاب 7\n";
}

void TestFreq::indexReadsAsTheText()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);
    TestHome home;
    writeList(home.path("list.txt"), text);
    const QString want = describe(text, lang);
    // The first load finds no index, reads the text and leaves an index behind.
    QCOMPARE(describe(*loadFreqFile(home.path("list.txt"), langById(lang))), want);
    const QStringList indexes = fileIndexes(home);
    QCOMPARE(indexes.size(), 1);
    // The index is opened on its own here, because loadFreqFile would hide a bad one by reading
    // the text again.
    QCOMPARE(fromIndex(home.path(indexes[0]), home.path("list.txt"), lang), want);
    // The next run reads the index, and leaves it as it is: an index found wanting is
    // written again, and would then be new.
    QFile index(home.path(indexes[0]));
    QVERIFY(index.open(QIODevice::ReadWrite));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    // Setting the time an hour back makes a rewrite visible: a new index would carry the present
    // time.
    QVERIFY(index.setFileTime(old, QFileDevice::FileModificationTime));
    index.close();
    QCOMPARE(describe(*loadFreqFile(home.path("list.txt"), langById(lang))), want);
    QCOMPARE(fileIndexes(home), indexes);
    QCOMPARE(QFileInfo(index).lastModified(), old);
}

void TestFreq::staleOrDamagedIndexIsNotRead_data()
{
    QTest::addColumn<QString>("damage");
    for (const char* d : {"one byte short", "only its header", "one byte changed", "all zeros",
                          "another list's index", "list changed after indexing, same size",
                          "list grown after indexing"})
        QTest::newRow(d) << d;
}

void TestFreq::staleOrDamagedIndexIsNotRead()
{
    QFETCH(QString, damage);
    TestHome home;
    const QString a = home.path("a.txt");
    writeList(a, listText(QStringList{"ein", "zwei", "drei"} + filler(500)));
    // Loaded only for the index it leaves, which is then damaged.
    loadFreqFile(a, langById("de"));
    const QString index = home.path(fileIndexes(home).value(0));
    QFile file(index);
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (damage == "one byte short") {
        QVERIFY(file.resize(file.size() - 1));
    } else if (damage == "only its header") {
        QVERIFY(file.resize(64));
    } else if (damage == "one byte changed") {
        const qint64 at = file.size() / 2;
        file.seek(at);
        const char c = file.read(1)[0];
        // Reading moved the position on by one byte, so it is set back to overwrite that same
        // byte. Flipping one bit always gives a different value, and the file size does not show
        // the damage.
        file.seek(at);
        file.write(QByteArray(1, char(c ^ 0x10)));
    } else if (damage == "all zeros") {
        file.write(QByteArray(file.size(), '\0'));
    } else if (damage == "another list's index") {
        // Of the same size and time: only the path tells them apart.
        writeList(home.path("b.txt"), listText(QStringList{"drei", "zwei", "ein"} + filler(500)),
                  QFileInfo(a).lastModified());
        loadFreqFile(home.path("b.txt"), langById("de"));
        // Both indexes are now in the folder. With the first name removed, the one left belongs to
        // b.txt, and its bytes replace the contents of the first.
        QStringList others = fileIndexes(home);
        others.removeOne(QFileInfo(index).fileName());
        QCOMPARE(others.size(), 1);
        QFile other(home.path(others[0]));
        QVERIFY(other.open(QIODevice::ReadOnly));
        file.resize(0);
        file.write(other.readAll());
    } else if (damage == "list changed after indexing, same size") {
        // The list is now dated 30 seconds ago instead of 60, so its time no longer fits the
        // index, while it is still old enough to be indexed again.
        writeList(a, listText(QStringList{"drei", "zwei", "ein"} + filler(500)), 30);
    } else if (damage == "list grown after indexing") {
        writeList(a, listText(QStringList{"ein", "zwei", "drei"} + filler(501)), 30);
    }
    // Closing writes out what is still buffered. Until then the checks below, which open the index
    // by its path, could see the old bytes.
    file.close();
    // Checked before the next load, which puts a good index in the place of the damaged one.
    QCOMPARE(fromIndex(index, a, "de"), QStringLiteral("none"));
    const QString want = describe(readAll(a), "de");
    QCOMPARE(describe(*loadFreqFile(a, langById("de"))), want);
    QCOMPARE(fromIndex(index, a, "de"), want); // made again from the text
}

void TestFreq::eachNormalisationHasItsIndex()
{
    // The same file named for Arabic and for another language holds different words.
    TestHome home;
    const QString text = "كَتَبَ 10\nكـتب 9\nمن 8\n";
    writeList(home.path("list.txt"), text);
    loadFreqFile(home.path("list.txt"), langById("de"));
    // The index made for German must be refused for Arabic, although path, size and time of the
    // text are the same.
    QCOMPARE(fromIndex(home.path(fileIndexes(home).value(0)), home.path("list.txt"), "ar"),
             QStringLiteral("none"));
    // Going back and forth shows that neither index is read for the other language. Arabic merges
    // the first two lines into one word, while German keeps the marks.
    for (const char* lang : {"de", "ar", "de", "ar"})
        QCOMPARE(describe(*loadFreqFile(home.path("list.txt"), langById(lang))),
                 describe(text, lang));
    // Four loads leave two indexes, one for each of the two normalisations.
    QCOMPARE(fileIndexes(home).size(), 2);
}

void TestFreq::youngListIsNotIndexed()
{
    TestHome home;
    // Dated a minute ahead: not settled, as a list written just now is not for two seconds,
    // and no slow machine outruns the date.
    const QString text = listText({"ja", "nej", "och"});
    writeList(home.path("list.txt"), text, -60);
    QCOMPARE(describe(*loadFreqFile(home.path("list.txt"), langById("sv"))), describe(text, "sv"));
    QCOMPARE(fileIndexes(home), QStringList());
    // Three seconds old is past the two seconds a list needs to settle, so the same text is
    // indexed now.
    writeList(home.path("list.txt"), text, 3);
    loadFreqFile(home.path("list.txt"), langById("sv"));
    QCOMPARE(fileIndexes(home).size(), 1);
}

void TestFreq::supportListKeepsItsIndex()
{
    TestHome home;
    const QString text = listText(QStringList{"nie", "tak"} + filler(100));
    writeList(home.path("freq_pl.txt"), text);
    // The count is taken before the load, so that only requests made by this test can change it.
    const int asked = server.count("/2018/pl/pl_50k.txt"); // earlier tests ask for it too
    QCOMPARE(describe(*wait(loadFreq(langById("pl")))), describe(text, "pl"));
    // The index of a support list is named after the language and stands beside its text.
    QCOMPARE(fromIndex(home.path("freq_pl.idx"), home.path("freq_pl.txt"), "pl"),
             describe(text, "pl"));
    QCOMPARE(server.count("/2018/pl/pl_50k.txt"), asked);
}

void TestFreq::unwritableIndexStillGivesList()
{
    // A support folder that takes no new files: the index cannot be written (a folder in its
    // place holds for any user, the permissions for all but root), and the text is read.
    const QString text = listText(QStringList{"a", "ne"} + filler(100));
    {
        // The inner block ends the first home before the second one is made.
        TestHome home;
        writeList(home.path("freq_cs.txt"), text);
        QVERIFY(home.dir().mkdir("freq_cs.idx"));
        const auto permissions = QFile::permissions(home.dir().path());
        QVERIFY(QFile::setPermissions(home.dir().path(), QFile::ReadOwner | QFile::ExeOwner));
        const auto list = wait(loadFreq(langById("cs")));
        // The permissions are put back before the comparisons. A failed QCOMPARE leaves the
        // function at once, and the folder would then stay closed to the clean-up.
        QVERIFY(QFile::setPermissions(home.dir().path(), permissions));
        QCOMPARE(describe(*list), describe(text, "cs"));
        // Only the two names made above may be there, so a half-written index left behind would
        // fail the test.
        QCOMPARE(home.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"freq_cs.idx", "freq_cs.txt"}));
    }
    // A list named on the command line while the support folder cannot even be made.
    TestHome home;
    writeList(home.path("list.txt"), text);
    writeList(home.path("file"), "");
    qputenv("MIRSA_HOME", home.path("file/home").toUtf8());
    QCOMPARE(describe(*loadFreqFile(home.path("list.txt"), langById("cs"))), describe(text, "cs"));
    QCOMPARE(home.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"file", "list.txt"}));
}

void TestFreq::realLists()
{
    const QString dir = qEnvironmentVariable("MIRSA_DATA_DIR") + "/data/freq/";
    // The real lists are optional test data. Without them the test is reported as skipped, not
    // failed.
    if (qEnvironmentVariableIsEmpty("MIRSA_DATA_DIR") || !QFile::exists(dir + "de_50k.txt"))
        QSKIP("set MIRSA_DATA_DIR to the folder holding data/freq/<code>_50k.txt to run");
    auto read = [&](const QString& code, const QString& langId) {
        QFile f(dir + code + "_50k.txt");
        if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(f.fileName()));
        return FreqList::parse(QString::fromUtf8(f.readAll()), langById(langId));
    };
    FreqList de = read("de", "de");
    QVERIFY(de.ranks.size() > 49000);
    QCOMPARE(de.ranks.value(u"ich", 0), 1);
    // A listed compound is found to be as easy as its harder part.
    const int party = de.ranks.value(u"geburtstagsfeier", 0);
    const int parts = std::max(de.ranks.value(u"geburtstag", 0), de.ranks.value(u"feier", 0));
    // The compound has to be rarer than both its parts, or the next check could not show an
    // improvement. It also fails if the compound is not listed, as its rank would then read as 0.
    QVERIFY(party > parts);
    QCOMPARE(de.compoundRank(u"geburtstagsfeier", party), parts);
    // Without the last letter the word is listed itself, so the result can be no worse than its
    // rank. An easier word with the same beginning may make it lower.
    QVERIFY(de.stemRank(u"arbeitszeitenx", 60000) <= de.ranks.value(u"arbeitszeiten", 0));

    // Indexed, the real list reads as its text.
    TestHome home;
    // The copy is dated a minute back, so it counts as settled and gets an index at once.
    writeList(home.path("de.txt"), readAll(dir + "de_50k.txt"));
    loadFreqFile(home.path("de.txt"), langById("de"));
    QCOMPARE(fromIndex(home.path(fileIndexes(home).value(0)), home.path("de.txt"), "de"),
             describe(de));

    FreqList fr = read("fr", "fr");
    // Makes sure that the next line compares a real rank. The word has to keep it although it
    // could be split at the apostrophe.
    QVERIFY(fr.ranks.contains(u"aujourd'hui"));
    QCOMPARE(fr.rankOf(u"aujourd'hui", langById("fr")), fr.ranks.value(u"aujourd'hui", 0));

    FreqList ar = read("ar", "ar");
    const int article = ar.ranks.value(u"الكتاب", 0);
    QVERIFY(article > 0);
    // Both the form with the article and the bare word can be reached from this one, so the easier
    // of the two is expected.
    QCOMPARE(ar.arabicRank(u"والكتاب"), std::min(article, ar.ranks.value(u"كتاب", 60000)));
    // Only an upper bound is checked: the bare word is reached by removing the preposition and the
    // pronoun, but another listed form may be easier still.
    QVERIFY(ar.arabicRank(u"بكتابهم") <= ar.ranks.value(u"كتاب", 60000));
}

QTEST_GUILESS_MAIN(TestFreq)
#include "test_freq.moc"
