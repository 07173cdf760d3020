// SPDX-License-Identifier: GPL-3.0-or-later
// The word sheet against fake dictionary and translation servers: its texts, saving and
// marking known, the translation of the line, and the promise that settles when it closes.

#include "platform/block_on.h"
#include "services/store.h"
#include "support/fake_dictionary.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/word_lists.h"
#include "ui/study/word_sheet_controller.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A page opening the sheet from a button, as screens do; `closed` counts settled promises.
const QByteArray opener = R"(
Item {
    id: page
    property var freq: null
    property int closed: 0
    function open(word, seen, context2) {
        Study.showWordSheet(button, freq, word, "fr", seen, "Le Petit Prince", context2)
            .then(() => page.closed++);
    }
    PillButton {
        id: button
        objectName: "opener"
        text: "Open"
    }
}
)";

} // namespace

class TestWordSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    FakeDictionary dictionary;
    QHash<QString, FakeServer::Response>& pages = dictionary.pages;

    static WordSheetController* sheetOf(View& view)
    {
        QQuickItem* heading = view.find("wordHeading");
        if (!heading) return nullptr;
        for (QObject* o = heading; o; o = o->parent())
            if (auto* ctl = o->findChild<WordSheetController*>()) return ctl;
        return nullptr;
    }
    static WordSheetController* waitForSheet(View& view)
    {
        WordSheetController* ctl = nullptr;
        if (!QTest::qWaitFor([&] { return (ctl = sheetOf(view)) && !ctl->looking(); }))
            return nullptr;
        return ctl;
    }

    void openSheet(View& view, const QString& word, const QString& seen, const QString& context2,
                   WordList* freq = nullptr)
    {
        view.root()->setProperty("freq", QVariant::fromValue(freq));
        QMetaObject::invokeMethod(view.root(), "open", Q_ARG(QVariant, word), Q_ARG(QVariant, seen),
                                  Q_ARG(QVariant, context2));
    }
    static SavedWord savedOf(const QString& w)
    {
        for (const SavedWord& s : app().progressFor("fr").saved)
            if (s.w == w) return s;
        return {};
    }

private Q_SLOTS:
    void init()
    {
        app().progressFor("fr") = Progress{};
        app().notifyListeners();
    }
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        dictionary.translations.insert("le chat dort", "the cat sleeps");
        pages.insert("chats",
                     FakeDictionary::page(
                         "fr", {{"Noun", {"plural of <a href=\"/wiki/chat#French\">chat</a>"}}}));
        pages.insert("chat",
                     FakeDictionary::page("fr", {{"Noun", {"cat", "chat (informal talk)"}}}));
        blockOn(app().init());
    }

    void texts()
    {
        View view(opener);
        openSheet(view, "chats", "chats", "le chat dort",
                  wordListOf("fr", {"le", "chat"}, view.root()));
        WordSheetController* ctl = waitForSheet(view);
        QVERIFY(ctl);
        QVERIFY(view.shows("chat"));
        QVERIFY(view.shows("Seen as “chats”"));
        QVERIFY(view.shows("• cat"));
        QVERIFY(view.shows("From Wiktionary"));
        QVERIFY(view.shows("Rare word")); // "chats" itself is not in the list
        QVERIFY(view.shows("Save word"));
        QVERIFY(view.shows("I know this"));
        view.click("Translate this line");
        QTRY_VERIFY(view.shows("the cat sleeps"));
    }

    // The keyboard is in the sheet from the start, so Escape closes it after a tap anywhere.
    void escapeCloses()
    {
        View view(opener);
        openSheet(view, "chats", "chats", "le chat dort");
        QVERIFY(waitForSheet(view));
        view.click("Translate this line");
        QTRY_VERIFY(view.shows("the cat sleeps"));
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_COMPARE(view.root()->property("closed").toInt(), 1);
    }

    // The rank line and the level chip come from the list: none without one.
    void rankAndLevel_data()
    {
        QTest::addColumn<bool>("withList");
        QTest::addColumn<QString>("rankLine");
        QTest::addColumn<QString>("level");
        QTest::newRow("listed") << true << "Word #2 by how often it’s used on TV"
                                << "A1";
        QTest::newRow("no list") << false << ""
                                 << "";
    }
    void rankAndLevel()
    {
        QFETCH(bool, withList);
        QFETCH(QString, rankLine);
        QFETCH(QString, level);
        View view(opener);
        openSheet(view, "chat", "chat", "",
                  withList ? wordListOf("fr", {"le", "chat"}, view.root()) : nullptr);
        WordSheetController* ctl = waitForSheet(view);
        QVERIFY(ctl);
        QCOMPARE(ctl->rankLine(), rankLine);
        QCOMPARE(ctl->level(), level);
        QCOMPARE(reallyVisible(view.find("wordLevel")), !level.isEmpty());
        if (!rankLine.isEmpty()) QVERIFY(view.shows(rankLine));
        QVERIFY(!view.shows("Seen as “chat”"));      // the word is its own headword
        QVERIFY(!view.shows("Translate this line")); // no line given: no panel
    }

    void noEntry()
    {
        View view(opener);
        openSheet(view, "xyzzy", "xyzzy", "");
        QVERIFY(waitForSheet(view));
        QVERIFY(view.shows("No dictionary entry found."));
        QVERIFY(!view.shows("From Wiktionary"));
    }

    // Saving keeps the sheet open and flips its button; with the definition there, the saved
    // word carries its gloss, the line and where it was met.
    void saveKeepsTheSheetOpen()
    {
        View view(opener);
        openSheet(view, "chats", "chats", "le chat dort");
        QVERIFY(waitForSheet(view));
        view.click("Save word");
        QTRY_VERIFY(view.shows("Saved to Words"));
        const SavedWord saved = savedOf("chats");
        QCOMPARE(saved.m, "cat");
        QCOMPARE(saved.c, "le chat dort");
        QCOMPARE(saved.s, "Le Petit Prince");
        QVERIFY(saved.t > 0);
        QCOMPARE(view.root()->property("closed").toInt(), 0);
        view.click("Saved to Words");
        QTRY_VERIFY(view.shows("Save word"));
        QVERIFY(!app().progressFor("fr").isSaved("chats"));
    }

    // Saved while the lookup still runs: the word is kept with no meaning.
    void saveBeforeTheDefinition()
    {
        pages.insert("lent", FakeDictionary::page("fr", {{"Adjective", {"slow"}}}));
        pages["lent"].delayMs = 2000;
        View view(opener);
        openSheet(view, "lent", "lent", "");
        WordSheetController* ctl = nullptr;
        QTRY_VERIFY((ctl = sheetOf(view)) && ctl->looking());
        QTRY_VERIFY(reallyVisible(view.find("saveWord")));
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(view.find("saveWord")));
        QVERIFY(ctl->looking());
        QVERIFY(app().progressFor("fr").isSaved("lent"));
        QCOMPARE(savedOf("lent").m, "");
    }

    // "I know this" marks the word known and closes the sheet; the promise settles and the
    // keyboard is back on the opener.
    void knowClosesTheSheet()
    {
        View view(opener);
        app().saveWord(SavedWord{"chat", "cat", {}, {}, 1}, "fr");
        openSheet(view, "chat", "chat", "");
        QVERIFY(waitForSheet(view));
        QTRY_VERIFY(reallyVisible(view.find("knowWord")));
        view.click("I know this");
        QTRY_COMPARE(view.root()->property("closed").toInt(), 1);
        QVERIFY(app().progressFor("fr").known.contains("chat"));
        QVERIFY(!app().progressFor("fr").isSaved("chat"));
        QTRY_VERIFY(view.find("opener")->hasActiveFocus());
        QTRY_VERIFY(!view.find("wordHeading"));
    }
};

QTEST_MAIN(TestWordSheet)
#include "test_word_sheet.moc"
