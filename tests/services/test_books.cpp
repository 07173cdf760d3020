// SPDX-License-Identifier: GPL-3.0-or-later
// Gutenberg's search and texts against a fake server, and the OPDS and licence-frame rules.
#include "services/books.h"
#include "services/net.h"
#include "services/xml_fail.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Tests the book search and text download against a fake server, and the parsing rules directly on
// small strings. initTestCase points the library at the server and sets the normal answers; later
// tests replace the search route, so what it returns depends on the order of the tests. Results
// are kept between calls, so a test that needs a real request must use a query or book id that has
// not succeeded before. The two helpers here build a feed around the entries a test wants to try.
QString opds(const QString& entries)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Books</title>%1</feed>")
        .arg(entries);
}

// The texts go into the XML unescaped, so a title with "&" or "<" would break the feed. The three
// are put in at one go, so a "%1" inside a title stays as it is.
QString entry(const QString& id, const QString& title, const QString& content = {})
{
    return QStringLiteral(
               "<entry><title>%1</title><content type=\"text\">%2</content><id>%3</id></entry>")
        .arg(title, content, id);
}

} // namespace

// Lets the oversized-reply table hold a Response as a column, since QFETCH reads its values out of
// a QVariant.
Q_DECLARE_METATYPE(FakeServer::Response)

class TestBooks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void bookKindOrder();
    void searchQuery_data();
    void searchQuery();
    void listBooksSendsQueryAndReadsEntries();
    void listBooksEmptyQuery();
    void listBooksFailures();
    void titles_data();
    void titles();
    void entryRules();
    void fetchBookTextCutsLicence();
    void fetchBookTextFailures();
    void oversizedRepliesFail_data();
    void oversizedRepliesFail();
    void licenceFrame_data();
    void licenceFrame();
    void realOpds();

private:
    FakeServer server;
};

// The base address has to be in the environment before the first search or download is made.
void TestBooks::initTestCase()
{
    qputenv("MIRSA_GUTENBERG_BASE", server.base().toUtf8());
    server.route("/ebooks/search.opds/",
                 FakeServer::text(fixture("books/gutenberg_search_de.opds")));
    server.route("/ebooks/4711.txt.utf-8", FakeServer::text(fixture("books/pg_beispiel.txt")));
}

// Pins the numbers behind the names, so that reordering the enum or inserting a kind before these
// two fails here.
void TestBooks::bookKindOrder()
{
    QCOMPARE(int(BookKind::ebook), 0);
    QCOMPARE(int(BookKind::audiobook), 1);
}

// The language comes first as "l.de", and the trimmed words follow, joined by "+". A query of
// nothing but spaces must leave no trailing "+".
void TestBooks::searchQuery_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty query for German") << "de"
                                            << ""
                                            << "l.de";
    QTest::newRow("blank query") << "de"
                                 << "   "
                                 << "l.de";
    QTest::newRow("words") << "fr"
                           << "  Jules Verne "
                           << "l.fr+Jules+Verne";
    // Since "+" stands for a space, a typed "+" has to go out as %2B. The "é" becomes its two
    // UTF-8 bytes, %C3%A9.
    QTest::newRow("reserved characters") << "es"
                                         << "a&b=c+d/é?"
                                         << "l.es+a%26b%3Dc%2Bd%2F%C3%A9%3F";
    QTest::newRow("Levantine uses ar") << "ar"
                                       << "x"
                                       << "l.ar+x";
}

void TestBooks::searchQuery()
{
    QFETCH(QString, lang);
    QFETCH(QString, query);
    QFETCH(QString, encoded);
    QCOMPARE(bookSearchQuery(lang, query), encoded);
}

void TestBooks::listBooksSendsQueryAndReadsEntries()
{
    const QList<Book> books = wait(listBooks("de", "Goethe Faust"));
    const auto& r = server.requests.last();
    QCOMPARE(r.path(), QStringLiteral("/ebooks/search.opds/"));
    // Fully encoded, so that the text compared is what went over the wire and not a decoded form
    // of it.
    QCOMPARE(r.url.query(QUrl::FullyEncoded),
             QStringLiteral("query=l.de+Goethe+Faust&sort_order=downloads"));
    // The navigation entry has no book number and is skipped.
    QCOMPARE(books, (QList<Book>{
                        {"22367", "Die Verwandlung", "Franz Kafka"},
                        {"2229", "Faust: Der Tragödie erster Teil", "Johann Wolfgang von Goethe"},
                        {"2591", "Grimms Märchen", "Jacob Grimm und Wilhelm Grimm"},
                        {"2407", "Die Leiden des jungen Werther (1774)", ""},
                    }));
    // Within 12 hours the same search costs no request.
    const int before = server.requests.size();
    wait(listBooks("de", "Goethe Faust"));
    QCOMPARE(server.requests.size(), before);
}

void TestBooks::listBooksEmptyQuery()
{
    // An empty query still asks for the language, which gives its most downloaded books.
    wait(listBooks("de", ""));
    QCOMPARE(server.requests.last().url.query(QUrl::FullyEncoded),
             QStringLiteral("query=l.de&sort_order=downloads"));
}

void TestBooks::listBooksFailures()
{
    // Answers according to the words searched for, so one route can fail in several ways. These
    // words are searched nowhere else, so no kept result can hide the failure.
    server.route("/ebooks/search.opds/", [](const FakeServer::Request& r) {
        const QString q = r.url.query();
        if (q.contains("busy")) return FakeServer::text("busy", 503);
        // The open <br> is fine in HTML but not in XML, so the parser must refuse the page and not
        // report an empty list.
        if (q.contains("html")) return FakeServer::text("<html><body>Sorry<br></body></html>");
        // Ends the feed in the middle, as a dropped connection would, leaving its elements
        // unclosed.
        if (q.contains("cut"))
            return FakeServer::text(fixture("books/gutenberg_search_de.opds").left(900));
        return FakeServer::text(fixture("books/gutenberg_search_de.opds"));
    });
    QVERIFY_THROWS_EXCEPTION(HttpFail, wait(listBooks("de", "busy")));
    QVERIFY_THROWS_EXCEPTION(XmlFail, wait(listBooks("de", "html")));
    try {
        wait(listBooks("de", "cut"));
        QFAIL("no failure");
    } catch (const XmlFail& f) {
        QVERIFY2(f.text().startsWith("Not valid XML: "), qPrintable(f.text()));
        // The message has to stay on a single line, even if the parser's own explanation spans
        // several.
        QVERIFY(!f.text().contains('\n'));
    }
}

// A bracketed note is dropped when it ends the title and holds just unaccented letters and spaces;
// the spaces before it go too. Digits, an accent or empty brackets keep it, so "(1774)" and
// "(Français)" survive.
void TestBooks::titles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("clean");
    QTest::newRow("language note dropped") << "Faust (German)"
                                           << "Faust";
    QTest::newRow("spaces before the note dropped") << "Faust \n  (German)"
                                                    << "Faust";
    QTest::newRow("note of words") << "Märchen (Low German)"
                                   << "Märchen";
    QTest::newRow("year kept") << "Werther (1774)"
                               << "Werther (1774)";
    QTest::newRow("accented note kept") << "Contes (Français)"
                                        << "Contes (Français)";
    QTest::newRow("note not at the end kept") << "Faust (German) Teil 1"
                                              << "Faust (German) Teil 1";
    // One note at most is taken off: "A (B) (German)" gives "A (B)", although "(B)" would then
    // match as well.
    QTest::newRow("only the last note") << "A (B) (German)"
                                        << "A (B)";
    QTest::newRow("trimmed first") << "  Faust (German)  "
                                   << "Faust";
    QTest::newRow("empty note kept") << "Faust ()"
                                     << "Faust ()";
    QTest::newRow("only a note") << "(German)"
                                 << "";
}

void TestBooks::titles()
{
    QFETCH(QString, title);
    QFETCH(QString, clean);
    // The id must contain a book number, here 1, or the entry would be skipped before its title
    // was looked at.
    const QList<Book> books = parseOpds(opds(entry("https://x/ebooks/1.opds", title)));
    QCOMPARE(books.size(), 1);
    QCOMPARE(books[0].title, clean);
}

void TestBooks::entryRules()
{
    const QString entries =
        // the first id child counts; its text is searched anywhere
        "<entry><id>urn:x:/ebooks/12</id><id>https://x/ebooks/99.opds</id><title>A</title></entry>"
        // no id, or no number in it: skipped
        "<entry><title>no id</title></entry>"
        "<entry><id>https://x/ebooks/search.opds</id><title>nav</title></entry>"
        // a prefixed child does not count: names are full names
        "<entry><atom:id "
        "xmlns:atom=\"http://www.w3.org/2005/Atom\">https://x/ebooks/5</atom:id></entry>"
        // a grandchild title is not the entry's
        "<entry><id>https://x/ebooks/7.opds</id><group><title>deep</title></group>"
        "<content>  c  </content></entry>";
    const QList<Book> books = parseOpds(opds(entries));
    // Of the five entries, two remain. In the second the nested title is ignored, so the title is
    // empty, and the author "  c  " is trimmed to "c".
    QCOMPARE(books, (QList<Book>{{"12", "A", ""}, {"7", "", "c"}}));
    // A feed without entries is a valid answer and gives an empty list, not a failure.
    QCOMPARE(parseOpds(opds({})), QList<Book>{});
}

void TestBooks::fetchBookTextCutsLicence()
{
    const QStringList text = wait(fetchBookText("4711"));
    QCOMPARE(server.requests.last().path(), QStringLiteral("/ebooks/4711.txt.utf-8"));
    // What stands outside the START and END markers is gone, and each paragraph is one text with
    // its line breaks turned into spaces.
    QCOMPARE(text, (QStringList{"BEISPIEL", "Erstes Kapitel",
                                "Es war sehr schön, und alle waren froh.", "Zweiter Absatz."}));
    const int before = server.requests.size();
    wait(fetchBookText("4711"));
    // A book fetched once is kept, so the second call sends nothing.
    QCOMPARE(server.requests.size(), before);
}

void TestBooks::fetchBookTextFailures()
{
    server.route("/ebooks/404.txt.utf-8", FakeServer::text("Not found", 404));
    try {
        wait(fetchBookText("404"));
        QFAIL("no failure");
    } catch (const HttpFail& f) {
        QCOMPARE(f.text(), QStringLiteral("HTTP 404"));
    }
}

// The two kinds of reply have limits of their own, 8 MiB for a search and 64 MiB for a book, and
// the message names the one that was passed.
void TestBooks::oversizedRepliesFail_data()
{
    QTest::addColumn<bool>("book"); // a book's text, else a search
    QTest::addColumn<FakeServer::Response>("response");
    QTest::addColumn<QString>("failure");
    const QString over8 = "The answer is too large (over 8 MiB)";
    const QString over64 = "The answer is too large (over 64 MiB)";
    QTest::newRow("endless search") << false << FakeServer::endless() << over8;
    QTest::newRow("search a byte over 8 MiB")
        << false << FakeServer::oversized((8 << 20) + 1) << over8;
    QTest::newRow("endless book") << true << FakeServer::endless() << over64;
    // (64 << 20) + 1 is 67108865 bytes, one more than a book may have.
    QTest::newRow("book a byte over 64 MiB")
        << true << FakeServer::oversized((64 << 20) + 1) << over64;
}

void TestBooks::oversizedRepliesFail()
{
    QFETCH(bool, book);
    QFETCH(FakeServer::Response, response);
    QFETCH(QString, failure);
    // Serves as the book id or as the search words. It differs from row to row, so no earlier
    // result can answer in place of the server.
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '-');
    if (book) {
        server.route("/ebooks/" + tag + ".txt.utf-8", response);
        QCOMPARE(failureText(fetchBookText(tag)), failure);
    } else {
        // Replaces the search route for the rest of the run, which is harmless because the tests
        // after this one parse strings without searching.
        server.route("/ebooks/search.opds/", response);
        QCOMPARE(failureText(listBooks("de", tag)), failure);
    }
}

// The rows pin down how the markers are found and how the rest is split. A missing marker cuts
// nothing on its side, so that text is never lost for want of one.
void TestBooks::licenceFrame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::newRow("frame cut") << "Header\n*** START OF THE PROJECT GUTENBERG EBOOK X ***\nBody.\n"
                                  "*** END OF THE PROJECT GUTENBERG EBOOK X ***\nLicence."
                               << QStringList{"Body."};
    // Covers Windows line ends and an END line that breaks off early; its opening words are enough
    // to recognise it.
    QTest::newRow("older markers without a space")
        << "Header\n***START OF THIS PROJECT GUTENBERG EBOOK X***\r\nBody.\r\n***END OF THIS "
           "PROJECT"
        << QStringList{"Body."};
    QTest::newRow("no START keeps the header")
        << "Header\n\nBody.\n*** END OF IT\nLicence." << QStringList{"Header", "Body."};
    QTest::newRow("no END keeps the licence")
        << "Header\n*** START OF IT ***\nBody.\n\nLicence." << QStringList{"Body.", "Licence."};
    // The colon after START marks the licence heading, not the start of the book. The line
    // therefore stays, joined to the one below it.
    QTest::newRow("START: FULL LICENSE is no start")
        << "Body.\n\n*** START: FULL LICENSE ***\nLicence."
        << QStringList{"Body.", "*** START: FULL LICENSE *** Licence."};
    // Taking the first END in the file would put the end before the start and leave no body.
    QTest::newRow("END before START is looked for after it")
        << "*** END OF early\n*** START OF IT\nBody.\n*** END OF IT" << QStringList{"Body."};
    // A START marker counts only with a line break after it, so here it stays as ordinary text,
    // joined to the header.
    QTest::newRow("START marker on the last line without break")
        << "Header\n*** START OF IT ***" << QStringList{"Header *** START OF IT ***"};
    // Once its underscores are dropped, "_ _" is blank, and a blank paragraph is left out of the
    // list.
    QTest::newRow("italics marks dropped")
        << "It is _very_ well.\n\n_ _\n\nNext." << QStringList{"It is very well.", "Next."};
    // A line holding just spaces or tabs separates paragraphs like an empty one, while a single
    // break becomes one space, whatever the indent.
    QTest::newRow("lines joined, blank lines with spaces split")
        << "a\n  b\n \t \nc" << QStringList{"a b", "c"};
}

void TestBooks::licenceFrame()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paragraphs);
    QCOMPARE(gutenbergParagraphs(text), paragraphs);
}

// Needs real feeds from a directory named in the environment, and is skipped where that or the
// first file is missing.
void TestBooks::realOpds()
{
    const QString data = qEnvironmentVariable("MIRSA_DATA_DIR");
    if (data.isEmpty()) QSKIP("MIRSA_DATA_DIR is not set");
    QFile f(data + "/fixtures/api/opds_acquisition_feedbooks_test.xml");
    if (!f.open(QIODevice::ReadOnly)) QSKIP("no OPDS fixture in MIRSA_DATA_DIR");
    // Feedbooks' catalogue, not Gutenberg's: it parses, and its ids name no Gutenberg books.
    const QList<Book> books = parseOpds(QString::fromUtf8(f.readAll()));
    // No entry may come through without an id. An empty list passes too, since these ids need not
    // hold a book number.
    for (const Book& b : books)
        QVERIFY(!b.id.isEmpty());
    QFile nav(data + "/fixtures/api/opds_navigation_feedbooks_test.xml");
    QVERIFY(nav.open(QIODevice::ReadOnly));
    // The result is dropped on purpose: it is enough that a navigation feed parses without
    // throwing.
    parseOpds(QString::fromUtf8(nav.readAll()));
}

QTEST_GUILESS_MAIN(TestBooks)
#include "test_books.moc"
