// SPDX-License-Identifier: GPL-3.0-or-later
// The Read tab against fake Gutenberg, indexer and TorBox servers: the classics, usenet search,
// sending to TorBox and following it, and My TorBox.

#include "services/store.h"
#include "support/fake_library.h"
#include "support/fake_player.h"
#include "support/fake_sessions.h"
#include "support/read_stack.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/player/player_screen_controller.h"
#include "ui/read/read_screen_controller.h"
#include "ui/read/reader_controller.h"
#include "ui/shell/messages.h"

#include <QSignalSpy>
#include <QtTest>

// Drives one Read page through a real view, feeding it canned data and checking what it shows,
// what the controller holds and what the servers were asked. The test home, app state, fake
// library and view are built once and shared, so whatever a slot changes in them lasts into the
// next slot unless init() resets it. A slot typically sets keys and fake data, searches or clicks,
// then polls with the QTRY macros, because replies arrive through the event loop. Plain QVERIFY
// and QCOMPARE are for what must already hold at that moment.
class TestReadScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // Members are destroyed in reverse order of declaration: the view goes first, then the servers
    // its screen talks to, then the home directory.
    std::unique_ptr<FakeLibrary> fake;
    std::unique_ptr<View> view;

    QQuickItem* screen() const { return view->find("readScreen"); }
    ReadScreenController* ctl() const { return controllerOf<ReadScreenController>(screen()); }
    QQuickItem* top() const { return topPage(*view); }

    // An empty string stands for a key that isn't set. The indexer entry itself stays in place and
    // points at the fake server, so only the presence of the two keys varies between tests.
    // Neither init() nor cleanup() touches the keys, which is why the usenet and TorBox tests call
    // this first.
    void setKeys(bool indexer, bool torbox)
    {
        Profile p = app().profile();
        p.indexers = {
            Indexer{"Fakeindex", fake->server.url("/indexer"), indexer ? "k3y" : "", "f"}};
        p.torbox = torbox ? "tb-key" : "";
        app().updateProfile(p);
    }
    void leave() { leavePage(*view); }
    void closeSheets()
    {
        for (const char* name : {"torboxSheet", "fileChooser"}) {
            // A sheet that isn't there gives null and is skipped, so this can run after tests that
            // opened none.
            QObject* sheet = screen()->findChild<QObject*>(name);
            if (sheet) QMetaObject::invokeMethod(sheet, "close");
        }
        // Closing isn't finished when close() returns. Waiting until the window is no longer
        // dimmed keeps a leftover sheet from catching the next test's clicks.
        QTRY_VERIFY(!dimmingOf(view->window()).isValid());
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        fake = std::make_unique<FakeLibrary>();
        blockOn(app().init());
        // Shrinks the app's timers to a hundredth, so the tests that wait for repeated TorBox asks
        // finish in milliseconds instead of seconds.
        StateTestSeam::scaleTimers(app(), 0.01);
        app().setLang("de");
        view = std::make_unique<View>(readStackQml);
    }
    // Undoes what the slots leave behind in the shared screen: another language, a refusing
    // TorBox, another segment or kind, the language word turned off. Fake hits, items and keys are
    // not reset here, so each test that depends on them sets its own.
    void init()
    {
        app().setLang("de");
        fake->torboxDown.clear();
        ctl()->setSegment(0);
        ctl()->setKind(0);
        ctl()->setAddLangWord(true);
    }
    // Qt Test also runs this after a failed test, so a slot that stopped halfway with a sheet or a
    // pushed page open doesn't spoil the following one.
    void cleanup()
    {
        closeSheets();
        leave();
    }

    void classicsListAndFairyTales()
    {
        ctl()->setSegment(1);
        QTRY_VERIFY(view->shows("Kinder- und Hausmärchen"));
        QVERIFY(view->shows("Der Zauberberg"));
        QVERIFY(view->shows("Free public-domain books from Project Gutenberg. Most are classics, "
                            "so expect B2–C2."));
        QCOMPARE(view->find("readSearch")->property("placeholderText").toString(),
                 "Search free German books");
        // The cover address is built on the fake server from the book's id, 2591, the same id the
        // level test uses below.
        QCOMPARE(ctl()->books().first().toMap()["cover"].toString(),
                 fake->server.url("/cache/epub/2591/pg2591.cover.medium.jpg"));
        view->click("Fairy tales (Märchen) · easier");
        QCOMPARE(view->find("readSearch")->property("text").toString(), "Märchen");
        // The chip must start a search as well as fill the field, so the request that reached the
        // server is checked too.
        QTRY_VERIFY(fake->server.requests.last().param("query").contains("Märchen"));
        QTRY_VERIFY(view->shows("Kinder- und Hausmärchen"));
        // No fairy-tale word, no chip.
        app().setLang("tr");
        // The language change loads the list anew. Waiting for that load to end makes the missing
        // chip a settled result and not a passing state.
        QTRY_VERIFY(!ctl()->property("classicsBusy").toBool());
        QVERIFY(!view->shows("Fairy tales (Märchen) · easier"));
        QCOMPARE(ctl()->fairyWord(), "");
    }

    void classicsFailureAndEmpty()
    {
        ctl()->setSegment(1);
        // The book list belongs to the shared fake, so a copy is kept and put back at the end for
        // the tests that follow.
        const auto books = fake->books;
        fake->books.clear();
        ctl()->search("nichts");
        QTRY_VERIFY(view->shows("No books found."));
        fake->server.route("/ebooks/search.opds/*", FakeServer::text("down", 500));
        ctl()->search("kaputt");
        QTRY_VERIFY(view->shows("Couldn’t load books: HTTP 500"));
        fake->server.route("/ebooks/search.opds/*", FakeServer::text("not xml"));
        fake->books = books;
    }

    void levelChipAfterReading()
    {
        ctl()->setSegment(1);
        ctl()->search("");
        QTRY_VERIFY(view->shows("Kinder- und Hausmärchen"));
        QCOMPARE(ctl()->levelOf("2591"), "");
        Score score;
        score.level = "B2";
        // The score is filed under "book_" plus the Gutenberg id, and levelOf("2591") finds it by
        // the bare id. The row then has to show B2 without a new search.
        blockOn(app().storeScore("de", "book_2591", score));
        QCOMPARE(ctl()->levelOf("2591"), "B2");
        QTRY_VERIFY(view->shows("B2"));
    }

    void usenetNeedsKeys()
    {
        setKeys(false, false);
        QTRY_VERIFY(view->shows("Add your indexer API keys (altHUB, NZBgeek, NinjaCentral) in "
                                "Profile to search usenet for books."));
        QVERIFY(
            view->shows("Add your TorBox API key in Profile. TorBox downloads the book for you."));
        setKeys(true, true);
        QTRY_VERIFY(
            !view->shows("Add your TorBox API key in Profile. TorBox downloads the book for you."));
    }

    void usenetSearchAndRows()
    {
        setKeys(true, true);
        // Three rows for the detail line's three shapes: 1536 * 1024 bytes gives "1.5 MB", a size
        // of 0 leaves the size out, and a title that names no format leaves only the indexer's
        // name.
        fake->hits = {{"Der Zauberberg EPUB", "http://nzb.example/1", 1536 * 1024},
                      {"Buddenbrooks MOBI", "http://nzb.example/2", 0},
                      {"Effi Briest", "http://nzb.example/3", 0}};
        ctl()->search("  ");
        QTRY_VERIFY(!ctl()->property("usenetBusy").toBool());
        // The field was empty: only the language's search word.
        QCOMPARE(fake->server.requests.last().param("q"), "german");
        QTRY_VERIFY(view->shows("Fakeindex · EPUB · 1.5 MB"));
        QVERIFY(view->shows("Fakeindex · MOBI"));
        QVERIFY(view->shows("Fakeindex"));
        const auto hits = ctl()->hits();
        QCOMPARE(hits[1].toMap()["format"], "MOBI");
        QCOMPARE(hits[2].toMap()["format"], "");
        // The kind changes the hint, not the hits.
        ctl()->setKind(1);
        QCOMPARE(view->find("readSearch")->property("placeholderText").toString(),
                 "Audiobook title or author");
        QCOMPARE(ctl()->hits().size(), 3);

        fake->hits.clear();
        ctl()->search("Zauberberg");
        QTRY_VERIFY(!ctl()->property("usenetBusy").toBool());
        // The title and the language word reach the server as one query joined by a plus sign.
        QCOMPARE(fake->server.requests.last().param("q"), "Zauberberg+german");
        QVERIFY(view->shows(
            "Nothing found. Try turning off “german” or searching the original title."));
        // The hint about turning off “german” makes sense only while the word is being added; with
        // it off, the same empty result gives the short message.
        ctl()->setAddLangWord(false);
        ctl()->search("Zauberberg");
        QTRY_VERIFY(view->shows("Nothing found."));
        QCOMPARE(fake->server.requests.last().param("q"), "Zauberberg");

        // A new language drops the results.
        fake->hits = {{"Nana", "http://nzb.example/4", 0}};
        ctl()->search("Nana");
        QTRY_VERIFY(view->shows("Nana"));
        app().setLang("fr");
        // The controller drops the results at once, within setLang(), while the view may take a
        // moment to follow; hence the plain check here and the polling one after it.
        QVERIFY(!ctl()->property("usenetShown").toBool());
        QTRY_VERIFY(!view->shows("Nana"));
    }

    void sendWithoutTorBoxKeyAsksForSetup()
    {
        setKeys(true, false);
        fake->hits = {{"Der Zauberberg EPUB", "http://nzb.example/1", 0}};
        ctl()->search("Zauberberg");
        QTRY_VERIFY(view->shows("Der Zauberberg EPUB"));
        // setup() isn't a signal of the C++ type QQuickItem, so the spy has to find it by name at
        // run time.
        QSignalSpy setup(screen(), SIGNAL(setup()));
        view->click("Der Zauberberg EPUB");
        QCOMPARE(setup.size(), 1);
    }

    // Sent, followed until it is ready, and opened in the reader.
    void sendFollowAndRead()
    {
        setKeys(true, true);
        fake->hits = {{"Der Zauberberg EPUB", "http://nzb.example/1", 0}};
        // Fixes the id the fake gives the next download, so the test can reach it as items[100]
        // and predict the reader's key.
        fake->nextId = 100;
        // Seventy paragraphs separated by blank lines, which the reader must split back into
        // exactly 70 rows.
        QByteArray text;
        for (int i = 0; i < 70; ++i)
            text += FakeLibrary::paragraph(i).toUtf8() + "\n\n";
        fake->files[7] = text;
        ctl()->search("Zauberberg");
        QTRY_VERIFY(view->shows("Der Zauberberg EPUB"));
        view->click("Der Zauberberg EPUB");
        QTRY_VERIFY(view->shows("TorBox: downloading"));
        QCOMPARE(fake->server.requests.last().header("authorization"), "Bearer tb-key");
        fake->items[100].state = "finishing";
        fake->items[100].progress = 0.5;
        QTRY_VERIFY(view->shows("TorBox: finishing"));
        fake->items[100].name = "Der Zauberberg";
        fake->items[100].finished = true;
        // Only the text file can be read; the cover image doesn't count as a second choice, so the
        // reader opens without asking which file is meant.
        fake->items[100].files = {{7, "zauberberg.txt", text.size()}, {8, "cover.jpg", 10}};
        QTRY_VERIFY(top()->objectName() == "readerScreen");
        auto* reader = controllerOf<ReaderController>(top());
        // The key is made of the kind of download, the item's id and the file's id: u for usenet,
        // 100, 7. A torrent gets a t instead, as in tb_t2_21 further down.
        QCOMPARE(reader->property("key").toString(), "tb_u100_7");
        QCOMPARE(reader->property("title").toString(), "Der Zauberberg");
        QTRY_VERIFY(!reader->loading());
        QCOMPARE(reader->error(), "");
        QCOMPARE(reader->paragraphs()->rowCount(), 70);
        QVERIFY(!reader->level().isEmpty());
    }

    // A revoked key fails every ask: after three in a row the sheet says why and stops asking.
    void failingTicksStopAfterThree()
    {
        setKeys(true, true);
        fake->hits = {{"Der Zauberberg EPUB", "http://nzb.example/1", 0}};
        fake->nextId = 200;
        ctl()->search("Zauberberg");
        QTRY_VERIFY(view->shows("Der Zauberberg EPUB"));
        view->click("Der Zauberberg EPUB");
        QTRY_VERIFY(view->shows("TorBox: downloading"));
        fake->torboxDown = "Invalid API key";
        QTRY_VERIFY(view->shows("TorBox: Invalid API key"));
        // Counted once the error is on screen. Had the asking gone on, the wait would add about
        // ten requests; the one extra allowed leaves room for a request at the boundary.
        const int asked = fake->server.count("/v1/api/usenet/mylist");
        QTest::qWait(300); // ten ticks' worth
        QVERIFY(fake->server.count("/v1/api/usenet/mylist") <= asked + 1);
        QVERIFY(!view->shows("TorBox is downloading it…"));
    }

    // An audiobook in My TorBox plays in the audio player, on a link asked for as it opens. Its
    // place is kept under the item and file, never under the link, which expires and grants the
    // download: no record and no synced document holds it, and playing it again from the
    // history (as Continue listening does) asks for a new one.
    void audioFromMyTorBoxKeptByTheFile()
    {
        setKeys(true, true);
        FakePlayer* player = nullptr;
        // Takes the pointer by reference and fills it in whenever a player is made, so it stays
        // null until the player page has created one.
        useFakePlayers(player);
        fake->items.clear();
        fake->items.insert(
            5, {5, true, "Der Hörbuchtitel", "completed", 1, true, {{51, "kapitel1.mp3", 100}}});
        ctl()->setSegment(2);
        view->click("Refresh");
        QTRY_VERIFY(view->shows("Der Hörbuchtitel"));
        const int linksBefore = fake->linksGiven;
        view->click("Der Hörbuchtitel");
        QTRY_VERIFY(top()->objectName() == "playerScreen");
        QVERIFY(player);
        QTRY_VERIFY(!player->opened.isEmpty());
        // Opening the item costs exactly one link request.
        QCOMPARE(fake->linksGiven, linksBefore + 1);
        const QString link = player->opened;
        QVERIFY2(link.contains("/files/51?link="), qPrintable(link));
        auto* screen = controllerOf<PlayerScreenController>(top());
        QVERIFY(screen->args().audio);
        QCOMPARE(screen->args().title, "Der Hörbuchtitel");
        QCOMPARE(screen->args().label, "kapitel1.mp3");
        // Times are in milliseconds: an hour long, stopped at ten minutes, 600000. The place is
        // looked up only after leave(), once the player page is gone.
        player->lasting(60 * 60000);
        player->plays(true);
        player->at(10 * 60000);
        leave();

        const auto entry = app().watchEntry("tb_u5_51");
        QVERIFY(entry);
        QCOMPARE(entry->kind, "podcast");
        QCOMPARE(entry->t, "Der Hörbuchtitel");
        QCOMPARE(entry->s, "kapitel1.mp3");
        QCOMPARE(entry->v, "tb_u5_51");
        QCOMPARE(entry->p, 10 * 60000);
        // The path alone, without the query, is searched for, so a stored link would be found even
        // if its query had been cut off or changed.
        const QString linkPath = QUrl(link).path();
        for (const auto& entries : app().history())
            for (const WatchEntry& e : entries)
                QVERIFY(!QString::fromStdString(e.toJson().dump()).contains(linkPath));
        const QString synced = QString::fromStdString(StateTestSeam::syncDocumentOf(app()).dump());
        // Shows that the synced document really carries this entry; without it, the missing link
        // in the next check would prove nothing.
        QVERIFY(synced.contains("tb_u5_51"));
        QVERIFY(!synced.contains(linkPath));

        // Again from the history: a new link, at the place asked for.
        PlayerArgs again;
        again.title = entry->t;
        again.label = entry->s;
        // The stored key goes in where an address would, and the player has to turn it into a
        // fresh link before opening.
        again.url = entry->v;
        again.lang = langById("de");
        again.audio = true;
        again.startAt = entry->p - 5000;
        // Cleared so that the check below can pass only if a second player was made.
        player = nullptr;
        QVERIFY(QMetaObject::invokeMethod(view->root(), "openPlayer",
                                          Q_ARG(QVariant, QVariant::fromValue(again))));
        QTRY_VERIFY(top()->objectName() == "playerScreen");
        QVERIFY(player);
        QTRY_VERIFY(!player->opened.isEmpty());
        QCOMPARE(fake->linksGiven, linksBefore + 2);
        QVERIFY(player->opened.contains("/files/51?link="));
        QVERIFY(player->opened != link);
        // Ten minutes less five seconds, 595000: the start given in the arguments is used as it
        // is.
        QCOMPARE(player->openedAt, 10 * 60000 - 5000);
        leave();

        // A link TorBox refuses: its message, and the player leaves.
        fake->torboxDown = "Invalid API key";
        QSignalSpy said(&Messages::instance(), &Messages::shown);
        view->click("Der Hörbuchtitel");
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said[0][0].toString(), "Invalid API key");
        QCOMPARE(said[0][1].toInt(), 4000);
        // A depth of 1 means only the Read page is left on the stack. The busy check after it
        // waits for the page change to end, so cleanup() doesn't act in the middle of it.
        QTRY_COMPARE(view->root()->property("depth").toInt(), 1);
        QTRY_VERIFY(!view->root()->property("busy").toBool());
        // The factory is static and outlives this slot, while the pointer it fills in is a local
        // variable here.
        PlayerSession::makePlayer = nullptr;
    }

    void myTorBox()
    {
        setKeys(true, false);
        ctl()->setSegment(2);
        QTRY_VERIFY(view->shows(
            "Add your TorBox API key in Profile to see your books and audiobooks there."));
        setKeys(true, true);
        fake->items.clear();
        // One item for each case: a finished one with nothing that opens, a finished torrent with
        // one file that opens and one that doesn't, an unfinished one, and a film, which must not
        // be listed. The second field tells usenet (true) from torrent (false).
        FakeLibrary::Item pdf{1, true, "Nur PDF", "completed", 1, true, {{11, "buch.pdf", 2048}}};
        FakeLibrary::Item two{2,
                              false,
                              "Zwei Dateien",
                              "completed",
                              1,
                              true,
                              {{22, "b.pdf", 2048}, {21, "a.epub", 1536}}};
        FakeLibrary::Item busy{
            3, true, "Hörbuch", "downloading", 0.3, false, {{31, "teil1.mp3", 100}}};
        FakeLibrary::Item film{4, true, "Film", "completed", 1, true, {{41, "film.mkv", 100}}};
        for (const auto& item : {pdf, two, busy, film})
            fake->items.insert(item.id, item);
        view->click("Refresh");
        QTRY_VERIFY(view->shows("Nur PDF"));
        QVERIFY(view->shows("Usenet · Ready"));
        QVERIFY(view->shows("Torrent · Ready"));
        QVERIFY(view->shows("Usenet · downloading"));
        QVERIFY(!view->shows("Film"));
        const auto mine = ctl()->mine();
        QCOMPARE(mine.size(), 3);
        QCOMPARE(mine[0].toMap()["name"].toString().isEmpty(), false);

        // Rows are found by name, so the test doesn't depend on the order of the list.
        int pdfRow = -1, twoRow = -1;
        for (int i = 0; i < mine.size(); ++i) {
            if (mine[i].toMap()["name"] == "Nur PDF") pdfRow = i;
            if (mine[i].toMap()["name"] == "Zwei Dateien") twoRow = i;
        }
        QSignalSpy chooser(ctl(), &ReadScreenController::chooserWanted);
        // With only a PDF inside there is nothing to choose and nothing to open, so neither the
        // chooser nor a new page may appear.
        ctl()->openMine(pdfRow);
        QCOMPARE(chooser.size(), 0);
        QCOMPARE(view->root()->property("depth").toInt(), 1);

        ctl()->openMine(twoRow);
        QCOMPARE(chooser.size(), 1);
        const auto files = ctl()->chooserFiles();
        QCOMPARE(files.size(), 2);
        // The fake lists b.pdf first, so a.epub leading here shows that the chooser puts the files
        // in its own order.
        QCOMPARE(files[0].toMap()["name"], "a.epub");
        QCOMPARE(files[0].toMap()["enabled"], true);
        // 2048 bytes divided by 1024 gives "2.0 KB". A file that can't be opened is still listed,
        // but disabled and with the reason.
        QCOMPARE(files[1].toMap()["detail"], "PDF · 2.0 KB · can’t open yet");
        QCOMPARE(files[1].toMap()["enabled"], false);
        QTRY_VERIFY(view->shows("PDF · 2.0 KB · can’t open yet"));
        view->click("b.pdf");
        QCOMPARE(view->root()->property("depth").toInt(), 1);
        QVERIFY(view->shows("a.epub")); // still choosing
        // The EPUB row opens the file in the reader, under the item's and the file's ids.
        fake->files[21] = "not an EPUB after all";
        view->click("a.epub");
        QTRY_VERIFY(top()->objectName() == "readerScreen");
        auto* reader = controllerOf<ReaderController>(top());
        QCOMPARE(reader->property("key").toString(), "tb_t2_21");
        QCOMPARE(reader->property("title").toString(), "Zwei Dateien");
        QTRY_VERIFY(!reader->loading());
        QVERIFY2(reader->error().startsWith("Couldn’t open this book: "),
                 qPrintable(reader->error()));
        leave();

        // Only the torrent listing fails, yet its error has to reach the page. The route can stay
        // broken because Qt Test runs slots in the order they are declared and this is the last
        // one.
        fake->server.route("/v1/api/torrents/mylist", FakeServer::text("down", 500));
        view->click("Refresh");
        QTRY_VERIFY(view->shows("TorBox: TorBox replied with HTTP 500"));
    }
};

// Supplies main() with an application object and runs the slots. Since the Q_OBJECT class is
// defined in a .cpp file, its moc output must be included after it.
QTEST_MAIN(TestReadScreen)
#include "test_read_screen.moc"
