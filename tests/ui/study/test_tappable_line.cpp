// SPDX-License-Identifier: GPL-3.0-or-later
// Tappable lines: pieces and their one word, the marks as progress changes, right-to-left rows,
// taps by position, and tall lines painted only where the window is.

#include "platform/block_on.h"
#include "services/store.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/word_lists.h"
#include "ui/study/tappable_line.h"
#include "ui/study/word_list.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Only the word itself is set; the other members keep their defaults, which is enough for a test
// that looks just at whether the word is saved.
SavedWord saved(const QString& w)
{
    SavedWord word;
    word.w = w;
    return word;
}

// Matches the whole text of a piece, punctuation included, and returns the first match when a text
// occurs twice. The map is a copy taken at the call, so call again after a change to see new
// marks. A missing piece ends the whole run through qFatal, which is why no return follows the
// loop.
QVariantMap piece(TappableLine* line, const QString& text)
{
    for (const QVariant& p : line->pieces())
        if (p.toMap().value("text").toString() == text) return p.toMap();
    qFatal("no piece %s", qPrintable(text));
}

// Piece boxes are in the line's own coordinates while QTest clicks in window ones, hence the
// mapping. A box at x 40, 30 wide, gives 55 before it is mapped.
QPoint centreOfPiece(TappableLine* line, const QVariantMap& p)
{
    return line
        ->mapToScene(
            {p["x"].toReal() + p["width"].toReal() / 2, p["y"].toReal() + p["height"].toReal() / 2})
        .toPoint();
}

} // namespace

// The app's store is shared by all the tests: it is started once, and the progress of both
// languages is reset before every test function and data row. Each test builds its own View and
// reads the line back through pieces(), whose maps carry the text, the box and the marks.
class TestTappableLine : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> home;

    TappableLine* lineOf(View& view) { return qobject_cast<TappableLine*>(view.find("line")); }

private Q_SLOTS:
    void initTestCase()
    {
        // Made before app().init() runs, and held in a member so that it outlasts every test.
        home = std::make_unique<TestHome>();
        blockOn(app().init());
    }
    // Qt Test calls this before each data row too, so words saved or marked known by one row don't
    // reach the next.
    void init()
    {
        for (const char* lang : {"fr", "he"}) {
            Progress& p = app().progressFor(lang);
            p = Progress{};
        }
        // Assigning through the reference tells nobody, so the listeners are notified by hand.
        app().notifyListeners();
    }

    // "text" is the piece as written, "seen" the part of it that counts as the word, and "word"
    // the form handed on by a tap. Only the last is lowercased and gets a straight apostrophe.
    // Both are empty for a piece with no word in it.
    void piecesAndTheirWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("word");
        QTest::newRow("curly apostrophe and a comma") << "l’homme,"
                                                      << "l’homme"
                                                      << "l'homme";
        QTest::newRow("capital and a full stop") << "Maison."
                                                 << "Maison"
                                                 << "maison";
        QTest::newRow("two words joined: the first") << "oui/non"
                                                     << "oui"
                                                     << "oui";
        QTest::newRow("quoted") << "«rien»"
                                << "rien"
                                << "rien";
        QTest::newRow("dash") << "—"
                              << ""
                              << "";
        QTest::newRow("year") << "1984"
                              << ""
                              << "";
        QTest::newRow("lone mark") << "?!"
                                   << ""
                                   << "";
    }
    void piecesAndTheirWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, seen);
        QFETCH(QString, word);
        // The row's text is spliced into a QML string literal unescaped, so a row must not hold a
        // double quote or a backslash.
        View view(R"(Item { TappableLine { objectName: "line"; width: 600; lang: "fr"
                        text: "Il dit  " + ")" +
                  text.toUtf8() + R"(" + " encore" } })");
        TappableLine* line = lineOf(view);
        // "Il", "dit", the row's text and "encore": the double space adds no empty piece, and
        // "oui/non" stays one.
        QCOMPARE(line->pieces().size(), 4);
        const QVariantMap p = piece(line, text);
        QCOMPARE(p["seen"].toString(), seen);
        QCOMPARE(p["word"].toString(), word);

        QSignalSpy taps(line, &TappableLine::wordTapped);
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOfPiece(line, p));
        if (seen.isEmpty()) {
            QCOMPARE(taps.size(), 0);
        } else {
            QCOMPARE(taps.size(), 1);
            QCOMPARE(taps[0][0].toString(), word);
            QCOMPARE(taps[0][1].toString(), seen);
            // The offset is that of the piece, not of the word inside it: "«rien»" also gives 8,
            // though its "r" stands at 9.
            QCOMPARE(taps[0][2].toInt(), 8); // after "Il dit  "
        }
    }

    // Saved, highlighted, unknown (not in the list, or beyond the learner's base rank), and a
    // saved word that is also unknown; marks follow progress as it changes.
    void marks()
    {
        View view(R"(Item { TappableLine { objectName: "line"; width: 600; lang: "fr"
                        text: "le chat mange la souris" } })");
        TappableLine* line = lineOf(view);
        QVERIFY(!piece(line, "souris")["unknown"].toBool()); // no list: nothing is unknown

        line->setFreq(wordListOf("fr", {"le", "la", "chat", "mange"}, line));
        // Ranks count from 1 in list order, so "mange" has rank 4 and falls just outside.
        app().progressFor("fr").base = 3; // knows le, la, chat by rank
        app().saveWord(saved("chat"), "fr");
        line->setHighlight("le");

        // Fetches the piece anew on each call, so every check sees the current marks. The order is
        // highlighted, saved, unknown.
        const auto marks = [&](const QString& text) {
            const QVariantMap p = piece(line, text);
            return QList<bool>{p["highlighted"].toBool(), p["saved"].toBool(),
                               p["unknown"].toBool()};
        };
        QCOMPARE(marks("le"), (QList<bool>{true, false, false}));
        QCOMPARE(marks("la"), (QList<bool>{false, false, false}));
        QCOMPARE(marks("chat"), (QList<bool>{false, true, true}));    // saved, so not known
        QCOMPARE(marks("mange"), (QList<bool>{false, false, true}));  // beyond the base rank
        QCOMPARE(marks("souris"), (QList<bool>{false, false, true})); // not in the list

        // Marking a word known outweighs its absence from the list. Once "chat" is no longer
        // saved, its rank of 3 makes it known again.
        app().markKnown("souris", "fr");
        app().unsave("chat", "fr");
        QCOMPARE(marks("souris"), (QList<bool>{false, false, false}));
        QCOMPARE(marks("chat"), (QList<bool>{false, false, false}));
        line->setHighlight({});
        QCOMPARE(marks("le"), (QList<bool>{false, false, false}));
    }

    // A line drawn while its language's list still downloads gains its marks when it arrives.
    void marksComeWithTheList()
    {
        FakeServer lists; // holds the list back 2 s, so the line is first seen without it
        lists.route("/fr/fr_50k.txt", FakeServer::Response{200, "le 100\nchat 90\n", {}, 2000});
        // Set before the View is built, because the freq binding asks for the list while the QML
        // loads.
        qputenv("MIRSA_FREQ_BASE", lists.base().toUtf8());
        View view(R"(Item { TappableLine { objectName: "line"; width: 600; lang: "fr"
                        freq: WordLists.forLang("fr"); text: "le chat dort" } })");
        TappableLine* line = lineOf(view);
        QVERIFY(!line->freq()->ready());
        QVERIFY(!piece(line, "dort")["unknown"].toBool());
        // QTRY_VERIFY keeps the event loop running and by default waits 5 s, longer than the 2 s
        // delay.
        QTRY_VERIFY(line->freq()->ready());
        QVERIFY(piece(line, "dort")["unknown"].toBool());
        QVERIFY(!piece(line, "le")["unknown"].toBool());
    }

    // The first word stands at the leading edge: the right one in Hebrew.
    void rightToLeft_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("atRight");
        QTest::newRow("Hebrew") << "he"
                                << "שלום עולם יפה" << true;
        QTest::newRow("French") << "fr"
                                << "bonjour le monde" << false;
    }
    void rightToLeft()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QFETCH(bool, atRight);
        View view(R"(Item { TappableLine { objectName: "line"; width: 600 } })");
        TappableLine* line = lineOf(view);
        line->setLang(lang);
        line->setText(text);
        const QVariantList pieces = line->pieces();
        const QVariantMap first = pieces.first().toMap();
        const QVariantMap second = pieces[1].toMap();
        // Right-to-left rows are measured from the far edge, so it is the right side of the first
        // box that must meet the line's width of 600.
        const qreal right = first["x"].toReal() + first["width"].toReal();
        if (atRight) {
            QCOMPARE(right, 600.0);
            QVERIFY(second["x"].toReal() < first["x"].toReal());
        } else {
            QCOMPARE(first["x"].toReal(), 0.0);
            QVERIFY(second["x"].toReal() > first["x"].toReal());
        }
    }

    // Pieces never break inside; rows wrap between them, 2 apart.
    void wrapsBetweenPieces()
    {
        View view(R"(Item { TappableLine { objectName: "line"; width: 120; lang: "fr"; fontSize: 20
                        text: "arc-en-ciel arc-en-ciel arc-en-ciel" } })");
        TappableLine* line = lineOf(view);
        const QVariantList pieces = line->pieces();
        QCOMPARE(pieces.size(), 3);
        // Starts below zero so that a first row at y 0 passes the strict comparison; each later
        // piece must then lie on a lower row.
        qreal y = -1;
        for (const QVariant& v : pieces) {
            const QVariantMap p = v.toMap();
            QVERIFY(p["y"].toReal() > y);
            y = p["y"].toReal();
        }
        const QVariantMap a = pieces[0].toMap();
        const QVariantMap b = pieces[1].toMap();
        QCOMPARE(b["y"].toReal(), a["y"].toReal() + a["height"].toReal() + 2);
        // Three rows have two gaps of 2 between them and none after the last: with rows 30 high,
        // 94.
        QCOMPARE(line->implicitHeight(), 3 * a["height"].toReal() + 4);
    }

    // A paragraph taller than many windows paints the tiles near the window only, and the
    // others as it scrolls to them.
    void tallLinesPaintWhatIsNear()
    {
        QStringList words;
        for (int i = 0; i < 5000; ++i)
            words << QStringLiteral("mot%1,").arg(i % 97);
        View view(R"(Flickable {
                objectName: "flick"; contentHeight: line.height
                TappableLine { id: line; objectName: "line"; width: 600; lang: "fr"; fontSize: 18 }
            })",
                  {800, 600});
        TappableLine* line = lineOf(view);
        line->setText(words.join(' '));
        auto* flick = view.find("flick");
        // The spy is connected before the update is asked for, so the frame can't be missed. A
        // swap already recorded counts, since wait() would only look for a further one. False
        // means no frame came in time.
        const auto frame = [&] {
            QSignalSpy swapped(&view.window(), &QQuickWindow::frameSwapped);
            view.window().update();
            return !swapped.isEmpty() || swapped.wait();
        };
        QVERIFY(frame());
        const int tiles = int(std::ceil(line->height() * view.window().effectiveDevicePixelRatio() /
                                        TappableLine::tileHeight));
        QVERIFY(tiles > 10);
        const int first = line->paintedTiles();
        QVERIFY(first >= 1 && first <= 2);
        // 600 is the window's height, so this jumps to the very end of the paragraph.
        flick->setProperty("contentY", line->height() - 600);
        QVERIFY(frame());
        QVERIFY(line->paintedTiles() > first);
        // With at most 2 tiles painted before, this allows 5 at the most. Painting everything
        // jumped over would exceed that, as there are more than 10.
        QVERIFY(line->paintedTiles() <= first + 3);
        // The last piece is where a tap finds it.
        const QVariantMap last = line->pieces().last().toMap();
        QCOMPARE(line->pieceAt(last["x"].toReal() + 1, last["y"].toReal() + 1),
                 int(line->pieces().size() - 1));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestTappableLine)
#include "test_tappable_line.moc"
