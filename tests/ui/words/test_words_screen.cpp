// SPDX-License-Identifier: GPL-3.0-or-later
// The Words tab: level reach bars, the Anki export, swiping saved words and known chips.

#include "services/store.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/shell/messages.h"
#include "ui/words/words_controller.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the Words tab at two depths: most cases build the QML screen and compare what it draws
// with its controller, while a few use a bare controller or the export function alone. They share
// one app() and one home, so progress left by a case is still there for the next, and
// setProgress() gives each its own starting point. Input goes in as real mouse and key events or
// as controller calls, and results are read from the screen, the controller, the clipboard, a file
// or the stored preferences. Layout and animation take frames, hence the many retried checks.
SavedWord saved(const QString& w, const QString& m, const QString& c = {}, const QString& s = {})
{
    SavedWord word;
    word.w = w;
    word.m = m;
    word.c = c;
    word.s = s;
    // The same time for each word, so the order of a list built from these rests on their places
    // in it and not on their times.
    word.t = 1700000000000;
    return word;
}

// The current language's progress made anew: a level, known words, saved words newest first.
void setProgress(const QString& level, const QStringList& known, const QList<SavedWord>& words)
{
    // The level goes in through the app, the word lists directly through the reference below.
    app().setLevel(level);
    Progress& p = app().progress();
    p.known = WordSet(known);
    p.saved = {};
    for (const SavedWord& w : words)
        p.saved.append(w);
    // The lists were replaced behind the app's back, so the signal is sent by hand; without it an
    // open screen would go on showing the old words. Its argument names the profile and language,
    // joined by a bar.
    Q_EMIT app().wordsReset(app().profileId() + "|" + app().langCode());
    app().saveProgress();
}

QStringList numbered(int n)
{
    QStringList words;
    // Counts from zero: numbered(3) is w0, w1, w2, and the last of 50000 is w49999.
    for (int i = 0; i < n; ++i)
        words << QStringLiteral("w%1").arg(i);
    return words;
}

WordsController* controllerOf(const View& view)
{
    return view.root()->property("controller").value<WordsController*>();
}

// Scrolls the page to its end, where the buttons and chips under the list are, until the
// item is drawn inside the window (the list may grow as its delegates are laid out).
bool scrolledToShow(View& view, const QString& objectName, const QString& list = "wordsList")
{
    // One attempt only, with false for "not yet": callers that expect the list to grow retry it,
    // and each retry scrolls to the new end.
    QMetaObject::invokeMethod(view.find(list), "positionViewAtEnd");
    // The frame lays the rows out where they are drawn.
    QSignalSpy frame(&view.window(), &QQuickWindow::frameSwapped);
    // Asks for a frame, as an idle window may draw none and the wait would then time out. The spy
    // is already listening, so the frame can't slip past it.
    view.window().update();
    if (!frame.wait()) return false;
    const QQuickItem* item = view.find(objectName);
    const QRectF rect = item->mapRectToScene({0, 0, item->width(), item->height()});
    // The whole item has to be inside; a button cut off by the window's edge doesn't count.
    return view.window().contentItem()->boundingRect().contains(rect);
}

QObject* menuOf(QQuickItem* card)
{
    // Searched from the card down, as the other cards have menus of the same name.
    auto* menu = card->findChild<QObject*>(QStringLiteral("cardMenu"));
    if (!menu) qFatal("the card has no menu");
    return menu;
}

// The shown item of this name: every card has a menu, and only the open one shows.
QQuickItem* shownItem(View& view, const QString& objectName)
{
    for (auto* item : allItems(view.window().contentItem()))
        if (item->objectName() == objectName && reallyVisible(item)) return item;
    // Ends the whole run, so no return is needed after it and callers never get null.
    qFatal("nothing shown is named %s", qPrintable(objectName));
}

Json stored(const TestHome& home, const char* key)
{
    const QString raw = home.stored(key);
    // Empty text is not valid JSON, so a key with nothing stored gives a null value and is not
    // parsed.
    return raw.isEmpty() ? Json() : Json::parse(raw.toStdString());
}

} // namespace

// Qt Test runs the slots in the order they are declared, and a slot ending in _data supplies the
// rows for the one it is named after.
class TestWordsScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        // The language shows up again below, as "German" in texts and file names and as "de" in
        // card names and the storage key.
        app().setLang(QStringLiteral("de"));
    }

    void bars_data()
    {
        // A bar's fill is the level's rank plus the words marked known, over the bar's size, and
        // at most 1. B1 stands for 2000, so with 100 known it reaches 2100: the first three bars
        // are full and the fourth is at 2100 / 4000 = 0.525.
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("known");
        QTest::addColumn<QList<double>>("fills");
        QTest::newRow("B1 with 100 known")
            << "B1" << 100 << QList<double>{1, 1, 1, 2100 / 4000.0, 2100 / 8000.0, 2100 / 16000.0};
        QTest::newRow("C2 with none known") << "C2" << 0 << QList<double>{1, 1, 1, 1, 1, 1};
        // A1 stands for 500, so each bar is filled half as far as the one before, down to 500 /
        // 16000 = 0.03125.
        QTest::newRow("A1 with none known")
            << "A1" << 0 << QList<double>{1, 0.5, 0.25, 0.125, 0.0625, 0.03125};
    }
    void bars()
    {
        QFETCH(QString, level);
        QFETCH(int, known);
        QFETCH(QList<double>, fills);
        View view("WordsScreen {}");
        auto* ctl = controllerOf(view);
        // Attached before the progress changes, so that it checks the model's signals during the
        // change too.
        QAbstractItemModelTester tester(ctl->bars());
        setProgress(level, numbered(known), {});
        const QStringList sizes{"~500", "~1000", "~2000", "~4000", "~8000", "~16000"};
        QCOMPARE(ctl->bars()->count(), 6);
        for (int i = 0; i < 6; ++i) {
            const auto& row = ctl->bars()->row(i);
            QCOMPARE(row.name, levelRanks()[i].first);
            QCOMPARE(row.fill, fills[i]);
            QCOMPARE(row.label, sizes[i]);
            QVERIFY(view.shows(sizes[i]));
            // The drawn bar is filled to the same share of its track.
            auto* bar = view.find("bar:" + levelRanks()[i].first);
            // Half a pixel is allowed for rounding: on a track 200 wide, 0.525 has to come out
            // between 104.5 and 105.5.
            QVERIFY(qAbs(bar->width() - bar->parentItem()->width() * fills[i]) < 0.5);
        }
        QCOMPARE(ctl->level(), level);
        QVERIFY(view.shows(level));
        // Counts only the words marked known, not those the level covers: C2 with none marked
        // shows 0.
        QVERIFY(view.shows(QStringLiteral("Known · %1").arg(known)));
    }

    void choosingALevelChip()
    {
        View view("WordsScreen {}");
        setProgress("A1", {}, {});
        view.click("C1");
        QCOMPARE(app().progress().level, "C1");
        QCOMPARE(app().progress().baseRank(), 8000);
        // Looked up by name, since the chip just clicked also reads "C1" and would satisfy a
        // search by text.
        QCOMPARE(view.find("bigLevel")->property("text").toString(), "C1");
        QVERIFY(view.shows("Your German level. Pick the one that feels right. It sets which "
                           "common words count as known."));
    }

    void ankiText_data()
    {
        // Each word makes one line of four fields with tabs between them: word, meaning, context,
        // source. A tab or line break inside a field would split the line, so it comes out as a
        // space.
        QTest::addColumn<QList<SavedWord>>("words");
        QTest::addColumn<QString>("text");
        QTest::newRow("one word") << QList{saved("haus", "house", "Das Haus ist alt.", "Dark")}
                                  << "haus\thouse\tDas Haus ist alt.\tDark";
        QTest::newRow("tab in a meaning")
            << QList{saved("weg", "away\tgone", "Er ist weg.", "Dark")}
            << "weg\taway gone\tEr ist weg.\tDark";
        // Covers the three kinds of line break. The pair \r\n gives one space, not two.
        QTest::newRow("line breaks in a context")
            << QList{saved("ja", "yes", "Ja.\nNein.\r\nVielleicht.\rDoch.", "Book")}
            << "ja\tyes\tJa. Nein. Vielleicht. Doch.\tBook";
        // Empty fields keep their tabs, so the columns stay in place on import.
        QTest::newRow("empty fields") << QList{saved("so", "")} << "so\t\t\t";
        QTest::newRow("two words, no line end after the last")
            << QList{saved("neu", "new"), saved("alt", "old")} << "neu\tnew\t\t\nalt\told\t\t";
        QTest::newRow("none") << QList<SavedWord>{} << "";
    }
    void ankiText()
    {
        QFETCH(QList<SavedWord>, words);
        QFETCH(QString, text);
        // The leading colons are needed: inside the class the plain name means this test slot.
        QCOMPARE(::ankiText(words), text);
        // Splitting an empty text still gives one empty line, which has no tabs; a line with a
        // word has three.
        for (const QString& line : text.split('\n'))
            QCOMPARE(line.count('\t'), words.isEmpty() ? 0 : 3);
    }

    void newestSavedWordExportsFirst()
    {
        WordsController ctl;
        setProgress("A1", {}, {});
        // Saved through the app and not through setProgress(), because where a new word is put is
        // what is being tested: the later one comes out first.
        app().saveWord(saved("alt", "old"), "de");
        app().saveWord(saved("neu", "new"), "de");
        QCOMPARE(ctl.ankiText(), "neu\tnew\t\t\nalt\told\t\t");
    }

    void ankiButtonOnlyWithSavedWords()
    {
        View view("WordsScreen {}");
        const QString empty = "Tap any word while watching, listening or reading, then Save "
                              "word. It shows up here with the line it came from.";
        const QString hint = "Swipe right on a word when you know it, left to remove it.";
        setProgress("A1", {}, {});
        // The button exists even with nothing saved; it is only hidden, so finding it proves
        // nothing.
        QVERIFY(!reallyVisible(view.find("copyForAnki")));
        QVERIFY(view.shows(empty));
        QVERIFY(view.shows(hint));
        QVERIFY(view.shows("Saved · 0"));
        setProgress("A1", {}, {saved("haus", "house", "Das Haus.", "Dark")});
        QVERIFY(view.shows("Copy for Anki (tab-separated)"));
        QVERIFY(view.shows("Save as file…"));
        QVERIFY(!view.shows(empty));
        QVERIFY(view.shows(hint));
        // The new card is laid out on the next frame.
        QTRY_VERIFY(view.shows("“Das Haus.”"));
        QVERIFY(view.shows("Saved · 1"));
    }

    void copyPutsTheTextOnTheClipboard()
    {
        View view("WordsScreen {}");
        setProgress(
            "A1", {},
            {saved("neu", "new\tfresh", "Alles neu.", "Dark"), saved("alt", "old", "Ganz\nalt.")});
        // The click lands at a place in the window, so the button has to be scrolled into it
        // first.
        QTRY_VERIFY(scrolledToShow(view, "copyForAnki"));
        QSignalSpy shown(&Messages::instance(), &Messages::shown);
        view.click("Copy for Anki (tab-separated)");
        // The tab and the line break inside the fields have become spaces. The last word has no
        // source, so the text ends with a tab.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 "neu\tnew fresh\tAlles neu.\tDark\nalt\told\tGanz alt.\t");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0][0].toString(),
                 "Copied. In Anki: File › Import, then paste into a .txt file first.");
        QCOMPARE(shown[0][1].toInt(), 4000);
    }

    void saveAsFileWritesTheSameText()
    {
        // A home of its own, first without a documents folder.
        QTemporaryDir home;
        const QByteArray previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // Puts HOME back on any way out, including the early return of a failed check, since later
        // cases run in the same process. Declared after the folder, it runs before the folder is
        // deleted.
        const auto restore = qScopeGuard([&] { qputenv("HOME", previousHome); });
        View view("WordsScreen {}");
        auto* ctl = controllerOf(view);
        // Chosen to test the file's bytes: a dash outside ASCII, a tab inside a context and a word
        // with nothing else filled in.
        setProgress("A1", {}, {saved("neu", "neu – new", "Alles\tneu.", "Dark"), saved("ja", "")});
        QCOMPARE(ctl->ankiFile(), QUrl::fromLocalFile(home.filePath("German words.txt")));
        QVERIFY(QDir(home.path()).mkdir("Documents"));
        const QString path = home.filePath("Documents/German words.txt");
        // The same call now gives another path, so the folder is looked up each time: the
        // documents folder if there is one, otherwise the home folder.
        QCOMPARE(ctl->ankiFile(), QUrl::fromLocalFile(path));

        QTRY_VERIFY(scrolledToShow(view, "saveAnkiFile"));
        view.click("Save as file…");
        auto* dialog = view.root()->findChild<QObject*>("ankiFileDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(path));
        QSignalSpy shown(&Messages::instance(), &Messages::shown);
        // Accepts the name the dialog already proposes, without relying on how its buttons look or
        // where they are.
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown[0][0].toString(), "Saved German words.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared as raw bytes, so the encoding, the lack of a line end after the last word and
        // the lack of a byte order mark are all checked.
        QCOMPARE(file.readAll(),
                 QStringLiteral("neu\tneu – new\tAlles neu.\tDark\nja\t\t\t").toUtf8());
        // Exactly one file: nothing temporary is left beside it.
        QCOMPARE(QDir(home.filePath("Documents")).entryList(QDir::Files), {"German words.txt"});
    }

    void saveAsFileFailureIsOneLine()
    {
        WordsController ctl;
        setProgress("A1", {}, {saved("neu", "new")});
        QTemporaryDir dir;
        QSignalSpy shown(&Messages::instance(), &Messages::shown);
        // The folder in the path doesn't exist, and saving is expected to fail and not to create
        // it.
        QVERIFY(!ctl.saveAnkiFile(QUrl::fromLocalFile(dir.filePath("missing/words.txt"))));
        QCOMPARE(shown.size(), 1);
        const QString text = shown[0][0].toString();
        QVERIFY2(text.startsWith("Couldn’t save the file: ") && !text.contains('\n'),
                 qPrintable(text));
        QVERIFY(!QFile::exists(dir.filePath("missing/words.txt")));
    }

    void swipes_data()
    {
        // How the card is acted on, the menu item to click (empty for drags, which use no menu),
        // and whether the word should end up known or just removed.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("known");
        QTest::newRow("drag right") << "drag right"
                                    << "" << true;
        QTest::newRow("drag left") << "drag left"
                                   << "" << false;
        QTest::newRow("right click, I know this") << "right click"
                                                  << "menuKnown" << true;
        QTest::newRow("right click, Remove") << "right click"
                                             << "menuRemove" << false;
        QTest::newRow("Menu key, I know this") << "menu key"
                                               << "menuKnown" << true;
        QTest::newRow("Shift+F10, Remove") << "shift f10"
                                           << "menuRemove" << false;
    }
    void swipes()
    {
        QFETCH(QString, how);
        QFETCH(QString, item);
        QFETCH(bool, known);
        View view("WordsScreen {}");
        auto* ctl = controllerOf(view);
        QAbstractItemModelTester tester(ctl->saved());
        // One word is known beforehand, so the checks below can tell adding to the known words
        // from replacing them.
        setProgress("A1", {"ja"}, {saved("neu", "new"), saved("alt", "old", "Ganz alt.")});
        QQuickItem* card = nullptr;
        // The card is made when the list is laid out, so the lookup is repeated until it gives
        // one. The assignment inside the check is intended.
        QTRY_VERIFY((card = view.find("card:de|alt")));
        const QPoint centre = centreOf(card);
        if (how.startsWith("drag")) {
            // From near one side, 70 % of the way across.
            const int sign = how.endsWith("right") ? 1 : -1;
            const int distance = int(0.7 * card->width());
            // On a card 400 wide, a drag to the right starts at 40 and ends 280 further on, at
            // 320; to the left it is the mirror image, from 360 to 80.
            const QPoint start = centre - QPoint(sign * int(0.4 * card->width()), 0);
            QTest::mousePress(&view.window(), Qt::LeftButton, {}, start);
            // Small steps make it a drag and not a jump from press to release. The release itself
            // brings the last stretch to the full distance.
            for (int x = 20; x < distance; x += 20)
                QTest::mouseMove(&view.window(), start + QPoint(sign * x, 0));
            QTest::mouseRelease(&view.window(), Qt::LeftButton, {},
                                start + QPoint(sign * distance, 0));
        } else {
            if (how == "right click") {
                QTest::mouseClick(&view.window(), Qt::RightButton, {}, centre);
            } else {
                // Keys go to the item with focus, so the card must have it before the menu key can
                // mean this card.
                card->forceActiveFocus(Qt::TabFocusReason);
                QVERIFY(card->hasActiveFocus());
                if (how == "menu key")
                    QTest::keyClick(&view.window(), Qt::Key_Menu);
                else
                    QTest::keyClick(&view.window(), Qt::Key_F10, Qt::ShiftModifier);
            }
            // A popup counts as opened only once its opening transition is over; before that its
            // items may still be moving.
            QTRY_VERIFY(menuOf(card)->property("opened").toBool());
            QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(shownItem(view, item)));
        }
        QTRY_COMPARE(ctl->savedCount(), 1);
        QCOMPARE(ctl->saved()->row(0).w, "neu");
        QVERIFY(!app().progress().isSaved("alt"));
        // Both ways take the word off the saved list; only "know" adds it here, after the one
        // already known.
        QCOMPARE(ctl->knownWords(), known ? QStringList({"ja", "alt"}) : QStringList({"ja"}));
        QCOMPARE(ctl->knownCount(), known ? 2 : 1);
        const QString knownTab = QStringLiteral("Known · %1").arg(known ? 2 : 1);
        QVERIFY(view.shows(knownTab));
        QVERIFY(view.shows("Saved · 1"));
        view.click(knownTab);
        QCOMPARE(ctl->listTab(), 1);
        // A removed word is on neither list, so it must not show here.
        QCOMPARE(view.shows("alt"), known);
        QVERIFY(view.shows("ja"));
    }

    void actionsKeepTheListWhereItWas()
    {
        View view("WordsScreen {}");
        auto* ctl = controllerOf(view);
        QList<SavedWord> words;
        for (const QString& w : numbered(60))
            words << saved(w, "meaning of " + w);
        setProgress("A1", {}, words);
        auto* list = view.find("wordsList");
        // Waits until the list knows it is long; before that there would be nothing to scroll.
        QTRY_VERIFY(list->property("contentHeight").toReal() > 3000);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 30),
                                  Q_ARG(int, 1 /* ListView.Beginning */));
        QSignalSpy frame(&view.window(), &QQuickWindow::frameSwapped);
        view.window().update();
        QVERIFY(frame.wait());
        const qreal top = list->property("contentY").toReal();
        // Guards the comparison below: a list that never left the top would keep its place without
        // proving anything.
        QVERIFY(top > 500);
        // A card near the top of the window goes, then the one after it.
        const int middle = 31;
        // The names are read before anything is removed, as the rows move up: here they are w31,
        // w32 and w33, and w33 ends up in row 31.
        const QString word = ctl->saved()->row(middle).w, next = ctl->saved()->row(middle + 1).w,
                      after = ctl->saved()->row(middle + 2).w;
        QTRY_VERIFY(view.shows(word));
        ctl->markKnown(word);
        ctl->unsave(next);
        QTRY_COMPARE(ctl->savedCount(), 58);
        // Lets waiting layout work run first, so that a jump it causes is seen by the next check.
        QCoreApplication::processEvents();
        QCOMPARE(list->property("contentY").toReal(), top);
        QTRY_VERIFY(!view.shows(word));
        QVERIFY(view.shows(after));
    }

    // 50000 known words: the grid makes the chips in sight and a few rows around them, at the
    // top and at the end alike.
    void knownListMakesOnlyTheChipsInSight()
    {
        View view("WordsScreen {}");
        auto* ctl = controllerOf(view);
        QAbstractItemModelTester tester(ctl->known());
        setProgress("A1", numbered(50000), {});
        ctl->setListTab(1);
        // Counts the chips that exist in the item tree, drawn or not, since the cost lies in
        // making them.
        const auto chips = [&] {
            QStringList names;
            for (auto* item : allItems(view.window().contentItem()))
                if (item->objectName().startsWith("forget:")) names << item->objectName();
            return names;
        };
        QTRY_VERIFY(chips().contains("forget:w0"));
        QVERIFY2(chips().size() <= 300, qPrintable(QString::number(chips().size())));
        QVERIFY(view.shows("Known · 50000"));
        // Reaching the last chip shows that the grid's end is right even though the rows between
        // were not all made.
        QVERIFY(scrolledToShow(view, "forget:w49999", "knownList"));
        QVERIFY2(chips().size() <= 300, qPrintable(QString::number(chips().size())));
        QTRY_VERIFY(!chips().contains("forget:w0")); // the first rows go once out of sight
        ctl->forgetKnown("w49999");
        QTRY_VERIFY(!chips().contains("forget:w49999"));
        QCOMPARE(ctl->known()->rowCount(), 49999);
    }

    void deletingAKnownChip()
    {
        View view("WordsScreen {}");
        auto* ctl = controllerOf(view);
        setProgress("A1", {}, {});
        // Marked through the app and not set directly, so that they take the same way to storage
        // as a user's words.
        for (const char* word : {"eins", "zwei", "drei"})
            app().markKnown(word);
        ctl->setListTab(1);
        QVERIFY(view.shows("eins"));
        QVERIFY(!view.shows("Words you mark “I know this” show here."));
        QTRY_VERIFY(scrolledToShow(view, "forget:zwei", "knownList"));
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(view.find("forget:zwei")));
        // The others keep the order they were marked in.
        QTRY_COMPARE(ctl->knownWords(), QStringList({"eins", "drei"}));
        QTRY_VERIFY(!view.shows("zwei"));
        QVERIFY(view.shows("Known · 2"));
        // Writes out pending changes, as the check below reads the stored text and not the app's
        // memory.
        app().flush();
        // Progress is stored per profile and language, under the two joined by a bar.
        const Json known =
            stored(*home, "progress")[jsonr::sstr(app().profileId() + "|de")]["known"];
        // Earlier cases' words may be there too: they went through the same operations.
        const auto has = [&](const char* word) {
            return std::find(known.begin(), known.end(), word) != known.end();
        };
        QVERIFY(has("eins") && has("drei") && !has("zwei"));

        setProgress("A1", {}, {});
        QVERIFY(view.shows("Words you mark “I know this” show here."));
        // The swipe hint belongs to the saved list, and the known list is still the one chosen.
        QVERIFY(!view.shows("Swipe right on a word when you know it, left to remove it."));
    }
};

QTEST_MAIN(TestWordsScreen)
#include "test_words_screen.moc"
