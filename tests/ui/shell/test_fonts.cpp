// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Checks that the bundled fonts load, resolve to the right faces, and give way to the system's
// general font when a file is missing or unreadable as a font. Qt Test runs initTestCase first,
// and the family and weight tests rely on the fonts it loads into the process-wide font database.
// Each _data slot fills the rows for the test of the same name, which runs once per row.
class TestFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void familiesAreTheBundledOnes();
    void weightsResolve_data();
    void weightsResolve();
    void badFileFallsBackToSystemSans_data();
    void badFileFallsBackToSystemSans();
};

void TestFonts::initTestCase()
{
    // Every bundled file loads: any warning here fails the run.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    loadFonts();
}

// The families come from the bundled files themselves, not from whatever the system has.
void TestFonts::familiesAreTheBundledOnes()
{
    QCOMPARE(displayFamily(), QStringLiteral("Space Grotesk"));
    QCOMPARE(textFamily(), QStringLiteral("Inter"));
    const QStringList families = QFontDatabase::families();
    QVERIFY(families.contains(displayFamily()));
    QVERIFY(families.contains(textFamily()));
}

void TestFonts::weightsResolve_data()
{
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("weight");
    QTest::newRow("display bold") << true << int(QFont::Bold);
    QTest::newRow("text regular") << false << int(QFont::Normal);
    QTest::newRow("text semibold") << false << int(QFont::DemiBold);
    QTest::newRow("text bold") << false << int(QFont::Bold);
}

void TestFonts::weightsResolve()
{
    QFETCH(bool, display);
    QFETCH(int, weight);
    const QString family = display ? displayFamily() : textFamily();
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    // QFontInfo reports the face Qt matched, not the one requested, so a substituted family or
    // weight shows here: semibold must come back as 600, not as a nearby 400 or 700.
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    QCOMPARE(info.weight(), weight);
}

void TestFonts::badFileFallsBackToSystemSans_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a font") << QByteArray("plain text, no glyphs here\n");
}

void TestFonts::badFileFallsBackToSystemSans()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.ttf"));
    if (!content.isEmpty()) {
        // The file object ends with this block, which flushes and closes it, so the content is on
        // disk before addFontFile reads the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // Exactly one line, naming the file; any further warning fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path) +
                                                          QStringLiteral(".*") +
                                                          QRegularExpression::escape(sans)));
    // A message matched by ignoreMessage is used up before this pattern is tried, so the expected
    // warning passes. If it never comes, the test fails too.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QCOMPARE(addFontFile(path), sans);
}

QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
