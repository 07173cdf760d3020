// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's text rules: the levelling sample, the cutting of long paragraphs, the sentence
// around a tapped word.

#include "ui/read/reader_text.h"

#include <QtTest>

namespace {

// Each entry is its own 1-based position, so the first and last entries of a sample show directly
// where it was cut.
QStringList numbered(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

// Checks the plain functions behind the reader, levelSample, sentenceAround and displayParagraphs,
// on lists and strings alone. The tests share no state and can run in any order.
class TestReaderText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Up to 60 paragraphs are all taken. From 61 on the first 20 are skipped and at most 400
    // follow: 61 gives 21 to 61, which is 41 paragraphs, and 1000 gives 21 to 420.
    void sample_data()
    {
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<int>("first"); // 1-based, as a reader counts
        QTest::addColumn<int>("last");
        QTest::newRow("50: all of them") << 50 << 1 << 50;
        QTest::newRow("60: all of them") << 60 << 1 << 60;
        QTest::newRow("61: from the 21st") << 61 << 21 << 61;
        QTest::newRow("1000: 21st to 420th") << 1000 << 21 << 420;
        QTest::newRow("1: the one") << 1 << 1 << 1;
    }
    void sample()
    {
        QFETCH(int, paragraphs);
        QFETCH(int, first);
        QFETCH(int, last);
        const QStringList got = levelSample(numbered(paragraphs));
        QCOMPARE(got.size(), last - first + 1);
        QCOMPARE(got.first(), QString::number(first));
        QCOMPARE(got.last(), QString::number(last));
    }

    void sentence_data()
    {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("context");
        const QString two = "Der Hund schläft. Die Katze jagt eine Maus!";
        QTest::newRow("second sentence") << two << "Katze"
                                         << "Die Katze jagt eine Maus!";
        QTest::newRow("first sentence") << two << "Hund"
                                        << "Der Hund schläft.";
        QTest::newRow("first that holds it") << "Er kam. Er sah. Er siegte."
                                             << "Er"
                                             << "Er kam.";
        // The seen text runs across a sentence end, so no single sentence contains it.
        QTest::newRow("cut by the split: the whole paragraph") << two << "schläft. Die" << two;
        // The ellipsis ends a sentence, while the no-break space stays in the result as it was.
        QTest::newRow("ellipsis and no-break space") << QString("Nun… Dann\u00a0ging er.") << "ging"
                                                     << "Dann\u00a0ging er.";
        // The second sentence has no closing mark and must still be found.
        QTest::newRow("Arabic question mark")
            << QString("هل أنت هنا؟ نعم أنا هنا") << "نعم" << QString("نعم أنا هنا");
        QTest::newRow("trimmed") << "  Ja. Nein.  "
                                 << "Nein"
                                 << "Nein.";
    }
    void sentence()
    {
        QFETCH(QString, paragraph);
        QFETCH(QString, seen);
        QFETCH(QString, context);
        QCOMPARE(sentenceAround(paragraph, seen), context);
    }

    // A text without blank lines arrives as one paragraph: it shows in pieces of a few hundred
    // words, cut where sentences end, with nothing lost.
    void longParagraphsAreCutAtSentenceEnds()
    {
        QStringList sentences;
        // Six words each, so the book has 6000 words and many sentence ends to choose from.
        for (int i = 0; i < 1000; ++i)
            sentences << QStringLiteral("Satz %1 hat genau sechs Wörter.").arg(i);
        const QString book = sentences.join(' ');
        const QStringList shown = displayParagraphs({"Kurz.", book, "Ende."});
        QVERIFY2(shown.size() > 10, qPrintable(QString::number(shown.size())));
        QCOMPARE(shown.first(), "Kurz.");
        QCOMPARE(shown.last(), "Ende.");
        // Joining with single spaces gives the book back, so a cut may drop only the space it
        // falls on.
        QCOMPARE(shown.mid(1, shown.size() - 2).join(' '), book);
        for (const QString& piece : shown.mid(1, shown.size() - 2)) {
            const qsizetype words = piece.count(' ') + 1;
            // The lower bound holds for the last piece too: no short remainder may be left at the
            // end.
            QVERIFY2(words >= splitWords && words <= maxWords, qPrintable(piece.left(40)));
            QVERIFY2(piece.endsWith("Wörter."), qPrintable(piece.right(40)));
        }
    }

    // Where no sentence ends for longer than a piece, it is cut between words.
    void runOnTextIsCutBetweenWords()
    {
        QStringList words;
        for (int i = 0; i < 1000; ++i)
            words << QStringLiteral("wort%1").arg(i);
        const QStringList shown = displayParagraphs({words.join(' ')});
        // Three pieces can hold 1000 words only if maxWords is at least 334, so changing that
        // constant can break this test.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].count(' ') + 1, maxWords);
        QCOMPARE(shown.join(' '), words.join(' '));
    }

    // Several sentences alone are no reason to cut; a paragraph this short comes back unchanged.
    void shortParagraphsStay()
    {
        const QStringList paragraphs{"Ein Absatz. Zwei Sätze.", "Noch einer."};
        QCOMPARE(displayParagraphs(paragraphs), paragraphs);
    }
};

// These functions need no window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestReaderText)
#include "test_reader_text.moc"
