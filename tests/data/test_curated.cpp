// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/curated.h"
#include "data/languages.h"

#include <QSet>
#include <QTest>

// Checks which series and films curatedPicks() gives for a language code, and what familyPicks()
// gives. Some languages have their exact list pinned, while everyLanguage() walks allLangs() and
// checks the rules each list must keep. Exact lists are compared through describe() as one text.
// The metatype declared here lets a list of picks be a column of a test table.
Q_DECLARE_METATYPE(QList<Pick>)

namespace {

// Puts the series before the films, the order everyLanguage() demands: picks({"A"}, {"B"}) is
// described as "A/series, B/movie".
QList<Pick> picks(const QStringList& series, const QStringList& films)
{
    QList<Pick> list;
    for (const QString& t : series)
        list.append({t, QStringLiteral("series")});
    for (const QString& t : films)
        list.append({t, QStringLiteral("movie")});
    return list;
}

// One text covers title, type and order in a single comparison, and a failed QCOMPARE then shows
// titles.
QString describe(const QList<Pick>& list)
{
    QStringList out;
    for (const Pick& p : list)
        out << p.title + QLatin1Char('/') + p.type;
    return out.join(QStringLiteral(", "));
}

} // namespace

class TestCurated : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data();
    void rows();
    void everyLanguage_data();
    void everyLanguage();
    void unknownCodeHasNone_data();
    void unknownCodeHasNone();
    void family();
};

void TestCurated::rows_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<Pick>>("expected");
    QTest::newRow("lev") << "lev"
                         << picks({"AlRawabi School for Girls", "Jinn", "Al Hayba", "Dollar"},
                                  {"Capernaum", "The Insult", "Theeb"});
    QTest::newRow("tr no films") << "tr"
                                 << picks({"Love 101", "The Protector", "Ethos",
                                           "Midnight at the Pera Palace", "Resurrection: Ertugrul",
                                           "Magnificent Century"},
                                          {});
    QTest::newRow("hu no series") << "hu" << picks({}, {"On Body and Soul", "Son of Saul"});
    QTest::newRow("he") << "he" << picks({"Shtisel", "Fauda", "Tehran", "Hostages"}, {});
    QTest::newRow("fr accent") << "fr"
                               << picks({"Lupin", "Call My Agent!", "The Hookup Plan",
                                         "The Returned"},
                                        {"The Intouchables", "Amélie"});
    QTest::newRow("es apostrophe")
        << "es"
        << picks({"Elite", "Money Heist", "Cable Girls", "Narcos", "Club de Cuervos"},
                 {"The Platform", "Pan's Labyrinth"});
}

void TestCurated::rows()
{
    QFETCH(QString, code);
    QFETCH(QList<Pick>, expected);
    QCOMPARE(describe(curatedPicks(code)), describe(expected));
}

void TestCurated::everyLanguage_data()
{
    // The rows come from the language table itself, so a language added there without titles fails
    // here with no change to this test.
    QTest::addColumn<QString>("code");
    for (const Lang& l : allLangs())
        QTest::newRow(qPrintable(l.id)) << l.id;
}

// Every language has titles, series before films, no title twice.
void TestCurated::everyLanguage()
{
    QFETCH(QString, code);
    const QList<Pick>& list = curatedPicks(code);
    QVERIFY(!list.isEmpty());
    QSet<QString> seen;
    bool films = false;
    for (const Pick& p : list) {
        QVERIFY2(p.type == QLatin1String("series") || p.type == QLatin1String("movie"),
                 qPrintable(p.type));
        // Once a film is met, films stays true, so a later series fails the next check: series,
        // movie, series stops at the third pick.
        films = films || p.type == QLatin1String("movie");
        QVERIFY2(!films || p.type == QLatin1String("movie"), qPrintable(p.title));
        // Only the title is compared, so a series and a film of the same name count as a
        // duplicate.
        QVERIFY2(!seen.contains(p.title), qPrintable(p.title));
        seen.insert(p.title);
    }
}

void TestCurated::unknownCodeHasNone_data()
{
    QTest::addColumn<QString>("code");
    // For these codes langById() falls back to German; curatedPicks() must give an empty list
    // instead of the German titles. The lookup is case-sensitive, so "DE" finds nothing.
    QTest::newRow("english") << "en";
    QTest::newRow("empty") << "";
    QTest::newRow("upper case") << "DE";
}

void TestCurated::unknownCodeHasNone()
{
    QFETCH(QString, code);
    QVERIFY(curatedPicks(code).isEmpty());
}

void TestCurated::family()
{
    // Series and films are mixed here, so the series-first rule of the language lists does not
    // apply; the exact order is pinned instead.
    const QList<Pick> expected{
        {"Peppa Pig", "series"}, {"SpongeBob SquarePants", "series"},
        {"Bluey", "series"},     {"PAW Patrol", "series"},
        {"Pokémon", "series"},   {"Avatar: The Last Airbender", "series"},
        {"Frozen", "movie"},     {"Toy Story", "movie"},
        {"Shrek", "movie"},      {"The Simpsons", "series"},
        {"Friends", "series"},   {"Harry Potter and the Sorcerer's Stone", "movie"}};
    QCOMPARE(describe(familyPicks()), describe(expected));
}

QTEST_GUILESS_MAIN(TestCurated)
#include "test_curated.moc"
