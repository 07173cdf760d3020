// SPDX-License-Identifier: GPL-3.0-or-later
// Every language the app offers draws without a box: its own name and a line of the kind a
// subtitle holds, in both bundled families, through the faces that Qt's fallback picks from the
// system's fonts. Run alone, a missing face fails the rows of its languages.
#include "data/languages.h"
#include "ui/shell/fonts.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

// A short line in each language, with the letters its script needs most: marks stacked on
// vowels, conjuncts, contextual forms, full-width punctuation.
const QHash<QString, QString>& sampleLines()
{
    static const QHash<QString, QString> lines{
        {"lev", QStringLiteral("كيفك؟ شو عم تعمل اليوم؟")},
        {"ar", QStringLiteral("صباح الخير، كيف حالك اليوم؟")},
        {"nl", QStringLiteral("Goedemorgen! Hoe gaat het? Ik ga één keer per week naar de markt.")},
        {"de", QStringLiteral("Guten Morgen! Wie spät ist es? Die Straße ist schön.")},
        {"es", QStringLiteral("¿Dónde está la estación? ¡Mañana por la mañana!")},
        {"fr", QStringLiteral("Où est la gare ? Ça coûte combien ? L'œuvre est très belle.")},
        {"tr", QStringLiteral("Günaydın! İstanbul'a gidiyorum, şimdi çay içiyoruz.")},
        {"it", QStringLiteral("Buongiorno! Com'è andata? Perché no? Più tardi.")},
        {"pt", QStringLiteral("Bom dia! Não sei onde está a estação, coração.")},
        {"ru", QStringLiteral("Доброе утро! Где вокзал? Съешь ещё этих мягких булок.")},
        {"pl", QStringLiteral("Dzień dobry! Zażółć gęślą jaźń.")},
        {"sv", QStringLiteral("God morgon! Hur mår du? Vi åker till sjön på lördag.")},
        {"no", QStringLiteral("God morgen! Hvordan går det? Blåbærsyltetøy er godt.")},
        {"da", QStringLiteral("Godmorgen! Hvordan har du det? Rødgrød med fløde på æblet.")},
        {"fi", QStringLiteral("Hyvää huomenta! Mitä kuuluu? Näkemiin ja kiitos.")},
        {"el", QStringLiteral("Καλημέρα! Πού είναι ο σταθμός; Ευχαριστώ πολύ.")},
        {"he", QStringLiteral("בוקר טוב! איפה תחנת הרכבת? תודה רבה.")},
        {"hi", QStringLiteral("सुप्रभात! रेलवे स्टेशन कहाँ है? बहुत धन्यवाद।")},
        {"ur", QStringLiteral("صبح بخیر! ریلوے اسٹیشن کہاں ہے؟ بہت شکریہ۔")},
        {"uk", QStringLiteral("Доброго ранку! Де вокзал? Ґанок, їжак, єнот, дякую.")},
        {"ro", QStringLiteral("Bună dimineața! Unde este gara? Mulțumesc, și încă o dată.")},
        {"cs", QStringLiteral("Dobré ráno! Příliš žluťoučký kůň úpěl ďábelské ódy.")},
        {"hu", QStringLiteral("Jó reggelt! Árvíztűrő tükörfúrógép.")},
        {"id", QStringLiteral("Selamat pagi! Di mana stasiun kereta? Terima kasih banyak.")},
        {"vi", QStringLiteral("Chào buổi sáng! Ga tàu ở đâu? Cảm ơn bạn rất nhiều.")},
        {"ko", QStringLiteral("좋은 아침이에요! 기차역이 어디예요? 정말 감사합니다.")},
        {"ja", QStringLiteral("おはようございます！駅はどこですか？「カタカナ」もあります。")},
        {"zh", QStringLiteral("早上好！火车站在哪里？非常感谢（謝謝）。")},
    };
    return lines;
}

// Whether `text` laid out in `font` has a glyph for everything: a face that lacks a character
// and finds no fallback that has it draws glyph 0, the box.
bool drawsWhole(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        if (run.glyphIndexes().contains(0)) return false;
    return true;
}

// The graphemes of `text` that draw as a box, each with its code points, for the message.
QString boxes(const QString& text, const QFont& font)
{
    QStringList found;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end; (end = graphemes.toNextBoundary()) != -1; start = end) {
        const QString g = text.mid(start, end - start);
        if (drawsWhole(g, font)) continue;
        QStringList points;
        for (const char32_t c : g.toUcs4())
            points << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        found << g + QStringLiteral(" (") + points.join(QLatin1Char(' ')) + QStringLiteral(")");
    }
    return found.join(QStringLiteral(", "));
}

} // namespace

class TestLanguageFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyLanguageHasALine();
    void renders_data();
    void renders();
    void missingFaceFailsItsLanguages();
};

void TestLanguageFonts::initTestCase()
{
    loadFonts();
    QCOMPARE(textFamily(), QStringLiteral("Inter"));
    QCOMPARE(displayFamily(), QStringLiteral("Space Grotesk"));
}

void TestLanguageFonts::everyLanguageHasALine()
{
    QCOMPARE(allLangs().size(), 28);
    for (const Lang& l : allLangs())
        QVERIFY2(!sampleLines().value(l.id).isEmpty(), qPrintable(l.id));
    QCOMPARE(sampleLines().size(), allLangs().size());
}

void TestLanguageFonts::renders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("display");
    for (const Lang& l : allLangs()) {
        const QString line = sampleLines().value(l.id);
        QTest::addRow("%s name text", qPrintable(l.id)) << l.native << false;
        QTest::addRow("%s name display", qPrintable(l.id)) << l.native << true;
        QTest::addRow("%s line text", qPrintable(l.id)) << line << false;
        QTest::addRow("%s line display", qPrintable(l.id)) << line << true;
    }
}

void TestLanguageFonts::renders()
{
    QFETCH(QString, text);
    QFETCH(bool, display);
    QFont font(display ? displayFamily() : textFamily());
    font.setPixelSize(16);
    if (display) font.setWeight(QFont::Bold);
    QVERIFY2(drawsWhole(text, font), qPrintable(QStringLiteral("boxes for ") + boxes(text, font)));
}

// The same rows, run in a child whose font configuration drops every face with Hangul, kana or
// Han characters, fail for Korean, Japanese and Chinese and for nothing else: the check sees a
// missing face, and the other languages owe nothing to the CJK faces.
void TestLanguageFonts::missingFaceFailsItsLanguages()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString conf = dir.filePath(QStringLiteral("fonts.conf"));
    QFile f(conf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont>
    <pattern><patelt name="charset"><charset><int>0xAC00</int></charset></patelt></pattern>
    <pattern><patelt name="charset"><charset><int>0x3042</int></charset></patelt></pattern>
    <pattern><patelt name="charset"><charset><int>0x4E2D</int></charset></patelt></pattern>
  </rejectfont></selectfont>
</fontconfig>
)");
    f.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("renders")});
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QVERIFY2(child.exitCode() != 0, qPrintable(out));

    QSet<QString> failed;
    static const QRegularExpression row(QStringLiteral(R"(FAIL!  : \S+::renders\((\w+) )"));
    for (auto m = row.globalMatch(out); m.hasNext();)
        failed << m.next().captured(1);
    QCOMPARE(failed,
             (QSet<QString>{QStringLiteral("ko"), QStringLiteral("ja"), QStringLiteral("zh")}));
    // Each of their four rows failed, not only some.
    QCOMPARE(out.count(QStringLiteral("FAIL!  :")), 12);
}

QTEST_MAIN(TestLanguageFonts)
#include "test_language_fonts.moc"
