// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/word_table.h"

#include <QSet>
#include <QTest>

namespace {

// Checks a table that maps words to ints and keeps them in the order they were added, along with a
// fixed form that shares one table among its copies. Most tests fill a table with the numbered
// words made here, "w0", "w1" and so on, so the expected value and position follow from the index.
// Lookups for absent words sit close to real ones, to catch partial matches.
QStringList words(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("w%1").arg(i);
    return out;
}

} // namespace

class TestWordTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void growingKeepsEveryWord();
    void findAllMatchesFind();
    void firstValueStays();
    void pieceOfOwnKey();
    void equalityIgnoresOrder();
    void fixedTableAnswersAlike();
    void seedChangesTheHash();
};

// Adds enough words to make the table grow many times, then checks that each is still found and
// still at its position.
void TestWordTable::growingKeepsEveryWord()
{
    WordTable t;
    const QStringList all = words(5000);
    for (int i = 0; i < all.size(); ++i)
        QVERIFY(t.insert(all[i], i));
    QCOMPARE(t.size(), 5000);
    for (int i = 0; i < all.size(); ++i) {
        QCOMPARE(t.value(all[i], -1), i);
        QCOMPARE(t.keyAt(i), all[i]); // in the order they were added
    }
    // One past the last word, then no text, then a prefix shared by all the keys.
    QVERIFY(!t.contains(u"w5000"));
    QVERIFY(!t.contains(u""));
    QVERIFY(!t.contains(u"w"));
}

void TestWordTable::findAllMatchesFind()
{
    WordTable t;
    // Views own no text, so the string lists they point into must outlive every use of them.
    std::vector<QStringView> views;
    const QStringList all = words(300);
    for (const QString& w : all)
        views.push_back(w);
    // Values count up from 1, so "w299" at index 299 gets 300, which the last check reads at
    // found[2].
    t.insertAll(views, 1);
    const QStringList asked = QStringList{"w0", "x", "w299", "", "w10", "w300"} + words(100);
    std::vector<QStringView> askedViews;
    for (const QString& w : asked)
        askedViews.push_back(w);
    const std::vector<const int*> found = t.findAll(askedViews);
    QCOMPARE(found.size(), askedViews.size());
    for (size_t i = 0; i < found.size(); ++i)
        QCOMPARE(found[i], t.find(askedViews[i]));
    QCOMPARE(*found[2], 300);
}

// insert() leaves a known word alone and returns false. insertMin() replaces a value only with a
// smaller one, so 5 is ignored and 0 is taken, and it adds words that are new.
void TestWordTable::firstValueStays()
{
    WordTable t;
    QVERIFY(t.insert(u"der", 1));
    QVERIFY(!t.insert(u"der", 2));
    QCOMPARE(t.value(u"der", 0), 1);
    t.insertMin(u"der", 5);
    QCOMPARE(t.value(u"der", 0), 1);
    t.insertMin(u"der", 0);
    t.insertMin(u"die", 7);
    QCOMPARE(t.value(u"der", -1), 0);
    QCOMPARE(t.value(u"die", -1), 7);
}

void TestWordTable::pieceOfOwnKey()
{
    // A view into the table's own text, added while the text grows.
    WordTable t;
    t.insert(u"arbeitszeit", 1);
    // The pieces have lengths 1 to 10, and repeats add nothing, so the 11-letter word and ten
    // pieces make 11 entries. "arbeits" has 7 letters and comes first at i = 6, with value 8.
    for (int i = 0; i < 100; ++i)
        t.insert(t.keyAt(0).first(1 + i % 10), i + 2);
    QCOMPARE(t.size(), 11);
    QCOMPARE(t.value(u"arbeits", 0), 8);
    QCOMPARE(t.keyAt(10), QStringLiteral("arbeitszei"));
}

// Besides order, the cases vary one value, drop a word and add a word.
void TestWordTable::equalityIgnoresOrder()
{
    const WordTable a{{"und", 3}, {"zug", 800}};
    QCOMPARE(a, (WordTable{{"zug", 800}, {"und", 3}}));
    QVERIFY(a != (WordTable{{"und", 3}, {"zug", 801}}));
    QVERIFY(a != (WordTable{{"und", 3}}));
    QVERIFY(a != (WordTable{{"und", 3}, {"zug", 800}, {"ab", 1}}));
    QCOMPARE(WordTable(), WordTable{});
}

void TestWordTable::fixedTableAnswersAlike()
{
    WordTable t;
    const QStringList all = words(1000);
    for (int i = 0; i < all.size(); ++i)
        t.insert(all[i], i * 2);
    // Kept for comparison, because t is moved from on the next line.
    const WordTable copy = t;
    const FixedWordTable fixed(std::move(t));
    const FixedWordTable shared = fixed; // shares the table
    QCOMPARE(shared.size(), copy.size());
    for (qsizetype i = 0; i < copy.size(); ++i) {
        QCOMPARE(shared.keyAt(i), copy.keyAt(i));
        QCOMPARE(shared.valueAt(i), copy.valueAt(i));
        QCOMPARE(shared.value(copy.keyAt(i), -1), copy.valueAt(i));
    }
    QVERIFY(!shared.contains(u"w1000"));
    // A default-constructed fixed table must answer lookups as an empty one.
    QVERIFY(!FixedWordTable().contains(u"w1"));
    QCOMPARE(FixedWordTable().value(u"w1", 9), 9);
}

void TestWordTable::seedChangesTheHash()
{
    // Words of a subtitle file must not be able to collide on purpose: the seed changes where
    // every word is filed.
    int same = 0;
    for (const QString& w : words(1000))
        same += WordTable::hash(w, 1) == WordTable::hash(w, 2);
    QCOMPARE(same, 0);
    // Words of one length that differ anywhere differ in hash.
    QSet<size_t> hashes;
    for (const QString& w : words(1000))
        hashes.insert(WordTable::hash(w, 1));
    // The set drops duplicates, so 1000 entries mean that no two words shared a hash.
    QCOMPARE(hashes.size(), 1000);
}

QTEST_GUILESS_MAIN(TestWordTable)
#include "test_word_table.moc"
