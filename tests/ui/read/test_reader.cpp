// SPDX-License-Identifier: GPL-3.0-or-later
// The reader, opened from the Read tab as a learner opens it, against fake Gutenberg and word
// list servers, and with files of the learner's own.

#include "services/freq_load.h"
#include "services/store.h"
#include "support/fake_dictionary.h"
#include "support/fake_library.h"
#include "support/read_stack.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/read/read_screen_controller.h"
#include "ui/read/reader_controller.h"
#include "ui/read/reader_text.h"
#include "ui/study/tappable_line.h"

#include <QtTest>

namespace {

// Builds the text a fake book of n paragraphs is expected to hold, so a test can score a slice of
// it on its own and compare that with what the reader stored.
QStringList bookParagraphsOf(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << FakeLibrary::paragraph(i);
    return out;
}

} // namespace

// All tests share one home, one set of fakes, one view and the app's scores and prefs, and Qt Test
// runs the slots in the order they are declared. That order matters: sampleLevelsTheBook needs
// books without a German score, while later tests store or cause such scores. A typical test sets
// a pref or writes a file, opens a book through the Read tab with openGutenberg or openFile, and
// checks the controller that opened() returns.
class TestReader : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<FakeLibrary> fake;
    std::unique_ptr<FakeDictionary> dictionary;
    // Declared last so that it is destroyed first, while the fakes and the home still exist.
    std::unique_ptr<View> view;

    QQuickItem* top() const { return topPage(*view); }
    ReadScreenController* tab() const
    {
        return controllerOf<ReadScreenController>(view->find("readScreen"));
    }
    // The reader on top of the stack once it has loaded.
    ReaderController* opened()
    {
        // On failure the QTRY macros return without a value, which a function with a result can't
        // do, so each sits in a void lambda called on the spot. A failure is recorded but ends
        // only the lambda.
        [&] { QTRY_VERIFY(top() && top()->objectName() == "readerScreen"); }();
        auto* ctl = controllerOf<ReaderController>(top());
        // sampleLevelsTheBook reads the stored score as soon as this returns, so loading has to
        // cover the levelling too.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!ctl->loading(), 20000); }();
        return ctl;
    }
    // Opens a book by its place in the tab's list, which is why the list must have finished
    // loading before the id is looked up. An id that isn't listed opens nothing, and opened() then
    // waits until it times out.
    ReaderController* openGutenberg(const QString& id)
    {
        tab()->setSegment(1);
        [&] { QTRY_VERIFY(!tab()->property("classicsBusy").toBool()); }();
        const QVariantList books = tab()->books();
        for (int i = 0; i < books.size(); ++i)
            if (books[i].toMap()["id"] == id) tab()->openBook(i);
        return opened();
    }
    ReaderController* openFile(const QString& path)
    {
        tab()->openLocalFile(QUrl::fromLocalFile(path));
        return opened();
    }
    QQuickItem* list() const { return view->find("readerList"); }
    // A ListView may move its origin while it estimates row heights, so contentY alone is not the
    // distance from the top. With originY at -200 and contentY at 4800 the offset is 5000.
    double offset() const
    {
        return list()->property("contentY").toDouble() - list()->property("originY").toDouble();
    }
    void leave() { leavePage(*view); }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        fake = std::make_unique<FakeLibrary>();
        dictionary = std::make_unique<FakeDictionary>();
        // Book 77 is listed here but has no entry in paragraphs below, which makes it the book
        // whose text can't be fetched.
        fake->books = {
            {"50", "Fünfzig"}, {"61", "Einundsechzig"}, {"1000", "Tausend"}, {"77", "Gescheitert"}};
        fake->paragraphs = {{"50", 50}, {"61", 61}, {"1000", 1000}};
        blockOn(app().init());
        StateTestSeam::scaleTimers(app(), 0.01);
        app().setLang("de");
        view = std::make_unique<View>(readStackQml);
    }

    // Runs before each test and each data row, so a test that switches the language or takes the
    // word list down can't affect the next, even when it fails halfway.
    void init()
    {
        app().setLang("de");
        fake->freqUp = true;
    }
    // Depth 1 is the Read tab alone. A reader left open would still be on top in the next test,
    // and opened() would take it for the new one.
    void cleanup()
    {
        if (view->root()->property("depth").toInt() > 1) leave();
    }

    void sampleLevelsTheBook_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("first"); // 0-based
        QTest::addColumn<int>("count");
        // The bounds fit QStringList::mid: paragraphs 21 to 61 start at index 20 and number 41,
        // and 21 to 420 number 400.
        QTest::newRow("50 paragraphs: all") << "50" << 0 << 50;
        QTest::newRow("61 paragraphs: 21 to 61") << "61" << 20 << 41;
        QTest::newRow("1000 paragraphs: 21 to 420") << "1000" << 20 << 400;
    }
    void sampleLevelsTheBook()
    {
        QFETCH(QString, id);
        QFETCH(int, first);
        QFETCH(int, count);
        // A score left by an earlier test would be kept and not computed, and the comparison below
        // would prove nothing about the sample.
        QVERIFY(!app().scoreOf("book_" + id, "de"));
        ReaderController* ctl = openGutenberg(id);
        QCOMPARE(ctl->error(), "");
        QCOMPARE(ctl->paragraphs()->rowCount(), fake->paragraphs[id]);
        const auto stored = app().scoreOf("book_" + id, "de");
        QVERIFY(stored);
        auto freq = blockOn(loadFreq(langById("de")));
        // Scores only the expected slice. Had the reader sampled other paragraphs, the token and
        // word counts would be expected to differ.
        const Score expected = scoreLines(bookParagraphsOf(fake->paragraphs[id]).mid(first, count),
                                          langById("de"), *freq, "book text");
        QCOMPARE(stored->tokens, expected.tokens);
        QCOMPARE(stored->words, expected.words);
        QCOMPARE(stored->source, "book text");
        // The app bar shows the level and the known share.
        QCOMPARE(view->find("readerLevel")->property("level").toString(), stored->level);
        QVERIFY(view->find("readerLevel")->isVisible());
        const int share = int(std::lround(100 * app().knownShare(*stored, "de")));
        QCOMPARE(ctl->knownText(), QString::number(share) + "% known  ");
    }

    // The source works as a marker: levelling the book again would replace "stored" with "book
    // text", as sampleLevelsTheBook shows.
    void storedLevelIsNotRecomputed()
    {
        Score score;
        score.level = "A1";
        score.source = "stored";
        blockOn(app().storeScore("de", "book_61", score));
        ReaderController* ctl = openGutenberg("61");
        QCOMPARE(ctl->level(), "A1");
        QCOMPARE(app().scoreOf("book_61", "de")->source, "stored");
    }

    void failuresShowInOneLine()
    {
        ReaderController* ctl = openGutenberg("77"); // listed, but its text is gone
        QCOMPARE(ctl->error(), "Couldn’t open this book: HTTP 404");
        QVERIFY(view->shows("Couldn’t open this book: HTTP 404"));
        QVERIFY(!app().scoreOf("book_77", "de"));
        // Each failed book still has its own page. Without leaving it, opened() would find this
        // reader on top and return its old error.
        leave();

        writeFile(home->path("leer.txt"), "\n\n  \n");
        QCOMPARE(openFile(home->path("leer.txt"))->error(),
                 "Couldn’t open this book: Exception: No readable text in this file");
        leave();

        writeFile(home->path("kaputt.epub"), "this is not a zip archive");
        // Only the prefix is fixed; the reason after it just has to be there, whatever its
        // wording.
        const QString broken = openFile(home->path("kaputt.epub"))->error();
        QVERIFY2(broken.startsWith("Couldn’t open this book: ") &&
                     broken.size() > QString("Couldn’t open this book: ").size(),
                 qPrintable(broken));
    }

    // Offline on first use: the book opens without marks or level, and gets both once the
    // word list comes.
    void bookOpensWithoutItsWordList()
    {
        // Earlier tests have already used the German list, so a language not yet used here is
        // needed to meet a missing one.
        app().setLang("fr");
        fake->freqUp = false;
        fake->paragraphs["61"] = 61;
        ReaderController* ctl = openGutenberg("61");
        QCOMPARE(ctl->error(), "");
        QCOMPARE(ctl->paragraphs()->rowCount(), 61);
        QCOMPARE(ctl->level(), "");
        QVERIFY(!ctl->freq());
        QVERIFY(!app().scoreOf("book_61", "fr"));
        QVERIFY(fileBytes(home->path("player.log")).contains("reader: no word list for French"));
        // The reader stays open from here on: it has to fetch the list again by itself, then level
        // the book and store the score.
        fake->freqUp = true;
        QTRY_VERIFY_WITH_TIMEOUT(ctl->freq(), 20000);
        QTRY_VERIFY(!ctl->level().isEmpty());
        QVERIFY(app().scoreOf("book_61", "fr"));
        QCOMPARE(view->find("readerLevel")->property("level").toString(), ctl->level());
    }

    // A text file without blank lines is one paragraph: it shows in bounded pieces.
    void textWithoutBlankLinesShowsInPieces()
    {
        QByteArray text;
        // Each line has 12 words, 36000 in all, so pieces of at most maxWords words must number at
        // least 36000 / maxWords.
        for (int i = 0; i < 3000; ++i)
            text += "Der König hat eine goldene Kugel, und sie fiel in den Brunnen.\n";
        writeFile(home->path("ohne_leerzeilen.txt"), text);
        ReaderController* ctl = openFile(home->path("ohne_leerzeilen.txt"));
        QCOMPARE(ctl->error(), "");
        const QStringList shown = ctl->paragraphs()->stringList();
        QVERIFY2(shown.size() >= 3000 * 12 / maxWords, qPrintable(QString::number(shown.size())));
        for (const QString& p : shown)
            QVERIFY(p.count(' ') + 1 <= maxWords);
        QVERIFY(!ctl->level().isEmpty());
    }

    void placeIsKeptAndClamped()
    {
        app().setPref("read_book_1000", "5000");
        openGutenberg("1000");
        QTRY_COMPARE(qRound(offset()), 5000);
        // Closing a reader writes its place, so it has to be gone before the pref is set again
        // below.
        leave();

        // Written bigger last time: past the end lands at the end.
        app().setPref("read_book_1000", "10000000");
        openGutenberg("1000");
        QTRY_VERIFY(list()->property("atYEnd").toBool());
        // A list with little or no content is at its end too; this shows that the long book was
        // really scrolled.
        QVERIFY(offset() > 5000);
    }

    // The place is written once scrolling rests and when the reader closes, never while the
    // list is still finding its way back to it.
    void placeIsWrittenDebouncedAfterTheRestore()
    {
        app().setPref("read_book_1000", "3000");
        // No list is involved here: the test itself reports offsets as the list would. The
        // controller is handed only a pointer, so the loader is declared outside its scope to
        // outlive it.
        BookLoader loader([]() -> QCoro::Task<QStringList> { co_return bookParagraphsOf(100); });
        {
            ReaderController ctl;
            ctl.setProperty("key", "book_1000");
            ctl.setProperty("langId", "de");
            ctl.setProperty("loader", QVariant::fromValue(&loader));
            ctl.open();
            QTRY_VERIFY(!ctl.loading());
            QCOMPARE(ctl.savedOffset(), 3000.0);
            // Until restoreSettled() is called, offsets don't count as the reader's place, so even
            // close() must leave 3000 in the pref.
            ctl.setOffset(10); // the list on its way, against estimated heights
            ctl.close();
            QCOMPARE(app().pref("read_book_1000"), "3000");
            ctl.restoreSettled();
            // These 61 calls run without returning to the event loop, so no timer can fire between
            // them. The pref is still 3000 right after, and the wait that follows lets the last
            // value, 3600, through.
            for (int y = 3000; y <= 3600; y += 10)
                ctl.setOffset(y);
            QCOMPARE(app().pref("read_book_1000"), "3000");
            QTRY_COMPARE(app().pref("read_book_1000"), "3600");
            ctl.setOffset(3700.5);
        }
        // Closed before the delay ran out: written on the way out.
        QCOMPARE(app().pref("read_book_1000"), "3700.5");
    }

    void ownFileIsLevelledAndKeepsItsPlace()
    {
        QByteArray text;
        for (int i = 0; i < 200; ++i)
            text += FakeLibrary::paragraph(i).toUtf8() + "\n\n";
        writeFile(home->path("eigenes.txt"), text);
        ReaderController* ctl = openFile(home->path("eigenes.txt"));
        QCOMPARE(ctl->paragraphs()->rowCount(), 200);
        QCOMPARE(ctl->property("title").toString(), "eigenes");
        const QString key = ctl->property("key").toString();
        QVERIFY(key.startsWith("file_"));
        QVERIFY(app().scoreOf(key, "de"));
        // Scrolling to 1500 needs enough content below, so the list must have laid out its rows
        // first.
        QTRY_VERIFY(list()->property("contentHeight").toDouble() > 3000);
        list()->setProperty("contentY", list()->property("originY").toDouble() + 1500);
        QTRY_VERIFY(!app().pref("read_" + key).isEmpty());
        const double kept = app().pref("read_" + key).toDouble();
        // A range and not exactly 1500, since the list may shift its origin as it measures rows.
        QVERIFY2(kept > 1000 && kept < 2000, qPrintable(QString::number(kept)));
        leave();
        QCOMPARE(app().pref("read_" + key).toDouble(), kept);

        // The same path must give the same key again, or the saved place would not be found.
        openFile(home->path("eigenes.txt"));
        QTRY_COMPARE(qRound(offset()), qRound(kept));
    }

    void keysScrollResizeAndLeave()
    {
        app().setPref("read_book_1000", "0");
        ReaderController* ctl = openGutenberg("1000");
        QTRY_VERIFY(list()->hasActiveFocus());
        QCOMPARE(ctl->textSize(), 19);
        QTest::keyClick(&view->window(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(ctl->textSize(), 20);
        QTest::keyClick(&view->window(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(&view->window(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(ctl->textSize(), 18);
        // Twenty steps down from 18 would end below zero, so smaller() has to stop at the minimum.
        for (int i = 0; i < 20; ++i)
            ctl->smaller();
        QCOMPARE(ctl->textSize(), ReaderController::minTextSize);
        for (int i = 0; i < 20; ++i)
            ctl->bigger();
        QCOMPARE(ctl->textSize(), ReaderController::maxTextSize);

        // Taken after the resizing, which changes row heights and with them the offsets.
        const double start = offset();
        QTest::keyClick(&view->window(), Qt::Key_PageDown);
        // Read straight after the key press without waiting, so the scroll must happen within the
        // key event; an animated one would fail here.
        const double down = offset();
        QVERIFY2(down > start + 300, qPrintable(QString::number(down)));
        QTest::keyClick(&view->window(), Qt::Key_Space);
        const double spaced = offset();
        QVERIFY(spaced > down + 300);
        QTest::keyClick(&view->window(), Qt::Key_PageUp);
        QVERIFY(offset() < spaced - 300);
        QTest::keyClick(&view->window(), Qt::Key_Escape);
        QTRY_COMPARE(view->root()->property("depth").toInt(), 1);
    }

    // A tap on a word of the second sentence: highlighted while its sheet shows that sentence.
    void tapOpensTheSheetWithTheSentence()
    {
        app().setPref("read_book_50", "0");
        ReaderController* ctl = openGutenberg("50");
        const QString p = FakeLibrary::paragraph(3);
        // Splitting on ". " removes the full stop, so it is put back to match the sentence the
        // sheet shows.
        const QString second = p.split(". ")[1] + ".";
        TappableLine* line = nullptr;
        QTRY_VERIFY([&] {
            for (QQuickItem* item : allItems(list()))
                if (auto* l = qobject_cast<TappableLine*>(item); l && l->text() == p) line = l;
            return line != nullptr;
        }());
        QTRY_VERIFY(line->freq() && line->freq()->ready());
        QVariantMap target;
        // Takes the first word whose seen form does not occur in the first sentence, not even
        // inside a longer word. Otherwise the sheet would rightly show the first sentence.
        for (const QVariant& piece : line->pieces()) {
            const QVariantMap m = piece.toMap();
            if (!m["word"].toString().isEmpty() && !p.split(". ")[0].contains(m["seen"].toString()))
                target = m;
            if (!target.isEmpty()) break;
        }
        QVERIFY(!target.isEmpty());
        // Added before the tap, so that the page is there when the sheet looks up the seen form.
        dictionary->pages.insert(target["seen"].toString(),
                                 FakeDictionary::page("de", {{"Noun", {"a word of the tale"}}}));
        // The box is in the line's own coordinates; mapToScene turns its centre into a point in
        // the window.
        const QRectF box(target["x"].toDouble(), target["y"].toDouble(), target["width"].toDouble(),
                         target["height"].toDouble());
        QTest::mouseClick(&view->window(), Qt::LeftButton, {},
                          line->mapToScene(box.center()).toPoint());
        QTRY_VERIFY(view->find("wordHeading"));
        QCOMPARE(ctl->property("highlight").toString(), target["word"].toString());
        QCOMPARE(line->highlight(), target["word"].toString());
        QTRY_VERIFY(view->shows(second));
        QTRY_VERIFY(view->shows("a word of the tale") || view->shows("• a word of the tale"));
        QTest::keyClick(&view->window(), Qt::Key_Escape);
        QTRY_COMPARE(ctl->property("highlight").toString(), "");
        QCOMPARE(view->root()->property("depth").toInt(), 2); // the reader stays
    }

    void tappedWordGetsItsSentence()
    {
        ReaderController* ctl = openGutenberg("50");
        const QString p = FakeLibrary::paragraph(3);
        const QStringList sentences = p.split(". ");
        const QString second = sentences[1].section(' ', 0, 0); // its first word
        QVERIFY(!sentences[0].contains(second));
        QCOMPARE(ctl->contextOf(3, second), sentences[1] + ".");
        // A word found in no sentence gets the whole paragraph as its context.
        QCOMPARE(ctl->contextOf(3, "gibtsnicht"), p);
    }
};

QTEST_MAIN(TestReader)
#include "test_reader.moc"
