// SPDX-License-Identifier: GPL-3.0-or-later
// Book files: EPUB 2 and 3 made in memory, the path rules, the fallback, plain text, and files
// that are no book at all or unpack to too much.
#include "services/epub.h"
#include "support/zip_maker.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QTest>

using zipmaker::chapter;
using zipmaker::container;
using zipmaker::package;

// Feeds bookParagraphs with archives and texts built in memory and compares the paragraphs it
// returns, or the message of the BookFileFail it throws. In an archive the container names the
// package document, whose manifest maps ids to files and whose spine gives the reading order; if
// that chain leads nowhere, the HTML members are read in order of name. The steps for markup,
// entities and path joining are also called directly. Each test builds its own input and leaves
// nothing behind for the next, so the slots do not depend on their order.
class TestEpub : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void htmlParagraphs_data();
    void htmlParagraphs();
    void entityTableOrder();
    void join_data();
    void join();
    void epub2WithSubfolderAndEscapes();
    void epub3ParentPath();
    void memberFoundIgnoringCase();
    void exactNameWinsOverCase();
    void spineOrderAndManifestRules();
    void fallback_data();
    void fallback();
    void missingChapterIsSkipped();
    void undecodableBytesAreReplaced();
    void notAZip_data();
    void notAZip();
    void plainText_data();
    void plainText();
    void textBookOverLimitFails();
    void memberOverLimitFails();
    void bookOverLimitFails();
    void storedMemberOverLimitFails();
    void lyingSizeNeverUnpacksPastLimit();
    void pathologicalMarkupStaysLinear();
    void realBooks();
};

void TestEpub::htmlParagraphs_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::newRow("paragraphs") << "<p>One</p><p>Two</p>" << QStringList{"One", "Two"};
    // Everything ahead of the body tag is cut before the tags are removed; otherwise the title
    // would become the first words of the book.
    QTest::newRow("head dropped at body")
        << "<html><head><title>Head</title></head><body class=\"x\"><p>Text</p></body></html>"
        << QStringList{"Text"};
    // Without a body tag there is nothing to cut. The end of a title does not split a paragraph,
    // so "T" and "x" run together.
    QTest::newRow("no body keeps all") << "<title>T</title>x" << QStringList{"Tx"};
    // The script goes as a whole, with its contents, before paragraphs are split; otherwise the
    // "<p>no</p>" inside the string would count as text. The end tag may differ in case from the
    // start tag.
    QTest::newRow("script and style removed, any case, across lines")
        << "<body><SCRIPT type=\"x\">var a = "
           "'<p>no</p>';\n</Script><p>Yes</p><style>\np{}\n</style>"
        << QStringList{"Yes"};
    // Without an end tag just the tag itself is removed. The result also shows that an opening <p>
    // does not split, since "alert(1)" and "a" stay together.
    QTest::newRow("unclosed script stays as text")
        << "<body><script>alert(1)<p>a</p>" << QStringList{"alert(1)a"};
    QTest::newRow("line break splits a paragraph")
        << "<p>first line<br/>second line<br >third<BR></p>"
        << QStringList{"first line", "second line", "third"};
    // <h7> is not a heading, so its end tag splits nothing and "f" joins the "g" that follows.
    QTest::newRow("block ends split")
        << "<div>a</div><h2>b</h2><li>c</li><blockquote>d</blockquote>"
           "<tr>e</tr><h7>f</h7>g"
        << QStringList{"a", "b", "c", "d", "e", "fg"};
    QTest::newRow("white space collapses") << "<p>  many\n   spaces\tand\u00A0no-break  </p>"
                                           << QStringList{"many spaces and no-break"};
    QTest::newRow("entities") << "<p>a&nbsp;b &amp; c &quot;d&quot; &apos;e&apos; &lt;f&gt; "
                                 "g&#160;h i&mdash;j&ndash;k&hellip;</p>"
                              << QStringList{"a b & c \"d\" 'e' <f> g h i\u2014j\u2013k\u2026"};
    // "&amp;" is replaced before "&lt;", so "&amp;lt;" first becomes "&lt;" and then "<". Tags
    // have been removed by then, so the new "<tag>" stays as text.
    QTest::newRow("escaped entity ends unescaped")
        << "<p>&amp;lt;tag&amp;gt;</p>" << QStringList{"<tag>"};
    QTest::newRow("unknown entity stays")
        << "<p>&eacute;t&eacute;</p>" << QStringList{"&eacute;t&eacute;"};
    // 20013 is 4E2D in decimal, so the first two references give the same character. The third one
    // has a capital X, which is not recognised, and stays as it is.
    QTest::newRow("hex and decimal references")
        << "<p>&#x4E2D;&#20013;&#X4E2D;</p>" << QStringList{"\u4E2D\u4E2D&#X4E2D;"};
    QTest::newRow("reference that does not match stays")
        << "<p>&#xZZ;</p>" << QStringList{"&#xZZ;"};
    // "1A" has the shape of a reference but is not a decimal number, so it gives nothing. "&#xZZ;"
    // above does not have the shape at all and is left alone.
    QTest::newRow("letter in a decimal reference disappears")
        << "<p>a&#1A;b</p>" << QStringList{"ab"};
    // 0x110000 is one past the last code point, 0xD800 is half of a surrogate pair, and the last
    // number does not fit into 64 bits. None of them is a character, and the text around them
    // closes up.
    QTest::newRow("beyond Unicode or a surrogate disappears")
        << "<p>a&#x110000;b&#xD800;c&#99999999999999999999;d</p>" << QStringList{"abcd"};
    // The code point lies above U+FFFF and takes two UTF-16 units in a QString, so a conversion to
    // a single QChar would lose it.
    QTest::newRow("astral character") << "<p>&#x1F600;</p>" << QStringList{"\U0001F600"};
    // A tag needs at least one character between the angle brackets, so "<>" is text, while a line
    // break inside a tag does no harm.
    QTest::newRow("tag across lines and empty angle pair")
        << "<p class=\"a\"\n id=\"b\">x <> y</p>" << QStringList{"x <> y"};
    QTest::newRow("unclosed tag stays") << "<p>a < b" << QStringList{"a < b"};
    // A tag runs from the first "<" to the next ">", so the second "<" is swallowed with it.
    QTest::newRow("lt in a tag's text") << "<a<b>c</p>" << QStringList{"c"};
    QTest::newRow("empty paragraphs dropped")
        << "<p> </p><p>&nbsp;</p><p>x</p>" << QStringList{"x"};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestEpub::htmlParagraphs()
{
    QFETCH(QString, html);
    QFETCH(QStringList, paragraphs);
    QCOMPARE(epub::_htmlParagraphs(html), paragraphs);
}

void TestEpub::entityTableOrder()
{
    QStringList names;
    for (const auto& [entity, text] : epub::_entities())
        names << entity;
    // The order is part of the behaviour, because the entities are replaced one after the other.
    // With "&lt;" ahead of "&amp;", a doubly escaped "&amp;lt;" would end as "&lt;".
    QCOMPARE(names, (QStringList{"&nbsp;", "&amp;", "&quot;", "&apos;", "&lt;", "&gt;", "&#160;",
                                 "&mdash;", "&ndash;", "&hellip;"}));
}

// The base is the folder of the package document, with its closing slash, or empty at the root of
// the archive.
void TestEpub::join_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("path");
    QTest::newRow("subfolder") << "OEBPS/"
                               << "Text/ch1.xhtml"
                               << "OEBPS/Text/ch1.xhtml";
    QTest::newRow("parent") << "OEBPS/"
                            << "../Text/ch1.xhtml"
                            << "Text/ch1.xhtml";
    // A ".." with no folder left to drop is ignored and does not make the path invalid.
    QTest::newRow("parent past the root") << ""
                                          << "../../a.html"
                                          << "a.html";
    // Empty parts and "." vanish and ".." drops the part before it: a, b, c, then back to a, b,
    // and d.html is added.
    QTest::newRow("dots and empty parts") << "a//b/"
                                          << "./c/../d.html"
                                          << "a/b/d.html";
    QTest::newRow("no base") << ""
                             << "ch.xhtml"
                             << "ch.xhtml";
    // The leading slash just makes one more empty part, so the path stays below the base and does
    // not start again at the root.
    QTest::newRow("absolute href") << "OEBPS/"
                                   << "/x.html"
                                   << "OEBPS/x.html";
}

void TestEpub::join()
{
    QFETCH(QString, base);
    QFETCH(QString, href);
    QFETCH(QString, path);
    QCOMPARE(epub::_join(base, href), path);
}

void TestEpub::epub2WithSubfolderAndEscapes()
{
    // The manifest writes the blank as %20 while the member's name holds a real one, so the href
    // has to be decoded before the search. It is relative to OEBPS/, where the package document
    // lies.
    const QByteArray book = zipmaker::zip({
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml", container("OEBPS/content.opf")},
        {"OEBPS/content.opf",
         package({{"c1", "Text/ch%201.xhtml"}, {"c2", "Text/ch2.xhtml"}}, {"c1", "c2"}, "2.0")},
        {"OEBPS/toc.ncx", "<ncx/>"},
        {"OEBPS/Text/ch 1.xhtml", chapter({"Erstes Kapitel.", "Es war einmal."})},
        {"OEBPS/Text/ch2.xhtml", chapter({"Zweites Kapitel."})},
    });
    QCOMPARE(bookParagraphs(book, "buch.epub"),
             (QStringList{"Erstes Kapitel.", "Es war einmal.", "Zweites Kapitel."}));
}

void TestEpub::epub3ParentPath()
{
    // The chapter lies outside the package document's folder, and nav.xhtml is in neither manifest
    // nor spine, so its text must not appear.
    const QByteArray book = zipmaker::zip({
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml", container("OEBPS/content.opf")},
        {"OEBPS/content.opf", package({{"c1", "../Text/ch1.xhtml"}}, {"c1"}, "3.0")},
        {"OEBPS/nav.xhtml", chapter({"Table of contents"})},
        {"Text/ch1.xhtml", chapter({"Un.", "Deux."})},
    });
    QCOMPARE(bookParagraphs(book, "livre.EPUB"), (QStringList{"Un.", "Deux."}));
}

void TestEpub::memberFoundIgnoringCase()
{
    const QByteArray book = zipmaker::zip({
        {"META-INF/container.xml", container("OEBPS/content.opf")},
        {"OEBPS/content.opf", package({{"c1", "Text/ch1.xhtml"}}, {"c1"})},
        {"oebps/text/CH1.XHTML", chapter({"Found."})},
    });
    QCOMPARE(bookParagraphs(book, "b.epub"), QStringList{"Found."});
}

void TestEpub::exactNameWinsOverCase()
{
    // Two near matches come ahead of the exact name, so taking the first match regardless of case
    // would give the wrong chapter.
    const QByteArray book = zipmaker::zip({
        {"META-INF/container.xml", container("content.opf")},
        {"content.opf", package({{"c1", "ch1.xhtml"}}, {"c1"})},
        {"CH1.xhtml", chapter({"Other case."})},
        {"Ch1.xhtml", chapter({"Other case too."})},
        {"ch1.xhtml", chapter({"Exact."})},
    });
    QCOMPARE(bookParagraphs(book, "b.epub"), QStringList{"Exact."});
    // With no exact name the first near match in the order of the archive is taken.
    const QByteArray noExact = zipmaker::zip({
        {"META-INF/container.xml", container("content.opf")},
        {"content.opf", package({{"c1", "ch1.xhtml"}}, {"c1"})},
        {"CH1.xhtml", chapter({"First of the case."})},
        {"Ch1.xhtml", chapter({"Second."})},
    });
    QCOMPARE(bookParagraphs(noExact, "b.epub"), QStringList{"First of the case."});
}

void TestEpub::spineOrderAndManifestRules()
{
    // The spine decides the order and may repeat a chapter; a later item of the same id wins;
    // an item needs both id and href, in double quotes and lower case (the tag name itself may
    // be in capitals, and so may the whole itemref); an unknown idref is skipped.
    const QByteArray opf =
        "<package><manifest>\n"
        "<item id=\"a\" href=\"old.xhtml\"/>\n"
        "<item href=\"a.xhtml\" media-type=\"application/xhtml+xml\" id=\"a\"/>\n"
        "<ITEM ID=\"b\" HREF=\"upper.xhtml\"/>\n"
        "<item id=\"b\" href=\"b.xhtml\"/>\n"
        "<item id='c' href='c.xhtml'/>\n"
        "<item id=\"img\" href=\"cover.jpg\" media-type=\"image/jpeg\"/>\n"
        "</manifest><spine>\n"
        "<itemref idref=\"b\"/><ITEMREF IDREF=\"a\" linear=\"no\"/><itemref idref=\"c\"/>"
        "<itemref idref=\"missing\"/><itemref idref=\"b\"/>\n"
        "</spine></package>";
    const QByteArray book = zipmaker::zip({
        {"META-INF/container.xml", container("content.opf")},
        {"content.opf", opf},
        {"old.xhtml", chapter({"Old."})},
        {"a.xhtml", chapter({"A."})},
        {"b.xhtml", chapter({"B."})},
        {"c.xhtml", chapter({"C."})},
        {"upper.xhtml", chapter({"Upper."})},
    });
    // Trace: id a goes from old.xhtml to a.xhtml, and b is b.xhtml. The spine b, a, c, missing, b
    // then gives B, A, nothing, nothing, B.
    QCOMPARE(bookParagraphs(book, "b.epub"), (QStringList{"B.", "A.", "B."}));
}

void TestEpub::fallback_data()
{
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QStringList>("paragraphs");
    // The members are out of order on purpose, so the result shows that they are sorted. Endings
    // .xhtml, .xhtm, .html and .htm are read in any case; .css, .xml and .bak are not.
    const zipmaker::Members chapters{
        {"z.xhtml", chapter({"Z xhtml."})},
        {"B.HTM", chapter({"B htm."})},
        {"a/x.html", chapter({"A x html."})},
        {"a.xhtm", chapter({"A xhtm."})},
        {"style.css", "p {}"},
        {"notes.xml", chapter({"Not read."})},
        {"c.html.bak", chapter({"Not read either."})},
    };
    // Sorted by code units: capitals first, "." before "/".
    const QStringList sorted{"B htm.", "A xhtm.", "A x html.", "Z xhtml."};
    QTest::newRow("no container") << zipmaker::zip(chapters) << sorted;
    // Puts the given members ahead of the common chapters. Each row breaks the chain from
    // container to chapter at a later link, and all have to end in the same sorted list.
    auto with = [&](const zipmaker::Members& extra) {
        zipmaker::Members all = extra;
        all.append(chapters);
        return zipmaker::zip(all);
    };
    QTest::newRow("container without full-path")
        << with({{"META-INF/container.xml", "<container><rootfiles/></container>"}}) << sorted;
    QTest::newRow("package document missing")
        << with({{"META-INF/container.xml", container("OEBPS/content.opf")}}) << sorted;
    QTest::newRow("empty spine") << with({{"META-INF/container.xml", container("content.opf")},
                                          {"content.opf", package({{"c1", "z.xhtml"}}, {})}})
                                 << sorted;
    // The manifest is sound, but the spine's "c9" has no item in it, which is treated like an
    // empty spine.
    QTest::newRow("spine that resolves nowhere")
        << with({{"META-INF/container.xml", container("content.opf")},
                 {"content.opf", package({{"c1", "z.xhtml"}}, {"c9"})}})
        << sorted;
    // A readable archive without chapters gives an empty list and does not fail; failure is for
    // bytes that are no archive.
    QTest::newRow("empty archive")
        << zipmaker::zip({{"mimetype", "application/epub+zip"}}) << QStringList{};
}

void TestEpub::fallback()
{
    QFETCH(QByteArray, book);
    QFETCH(QStringList, paragraphs);
    QCOMPARE(bookParagraphs(book, "b.epub"), paragraphs);
}

void TestEpub::missingChapterIsSkipped()
{
    // The spine resolves, so there is no fallback: the missing chapter just gives nothing.
    const QByteArray book = zipmaker::zip({
        {"META-INF/container.xml", container("content.opf")},
        {"content.opf", package({{"c1", "gone.xhtml"}, {"c2", "here.xhtml"}}, {"c1", "c2"})},
        {"here.xhtml", chapter({"Here."})},
        {"other.xhtml", chapter({"Not in the spine."})},
    });
    QCOMPARE(bookParagraphs(book, "b.epub"), QStringList{"Here."});
    // What counts is whether the ids resolve in the manifest, not whether the files exist. Even
    // with each chapter gone the other member is not read in its place, and the book is empty.
    const QByteArray none = zipmaker::zip({
        {"META-INF/container.xml", container("content.opf")},
        {"content.opf", package({{"c1", "gone.xhtml"}}, {"c1"})},
        {"other.xhtml", chapter({"Not in the spine."})},
    });
    QCOMPARE(bookParagraphs(none, "b.epub"), QStringList{});
}

void TestEpub::undecodableBytesAreReplaced()
{
    // The byte E9 followed by a blank is not valid UTF-8. It becomes one replacement character,
    // and the rest of the chapter is still read.
    const QByteArray book = zipmaker::zip({{"ch.xhtml", "<body><p>caf\xE9 ok</p>"}});
    QCOMPARE(bookParagraphs(book, "b.epub"), QStringList{"caf\uFFFD ok"});
}

void TestEpub::notAZip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj") << "book.pdf";
    // The contents would do as a text book, but the .epub ending asks for an archive, so there is
    // no second try as plain text.
    QTest::newRow("text named .epub") << QByteArray("Just some text.\n") << "book.epub";
    QTest::newRow("empty file") << QByteArray() << "empty.epub";
    QByteArray cut = zipmaker::zip({{"ch.xhtml", chapter({"x"})}});
    // A ZIP reader starts from this record to find the members, so the chapter data at the front
    // is of no use without it.
    cut.chop(30); // the end-of-archive record is gone
    QTest::newRow("cut short") << cut << "cut.epub";
    QTest::newRow("name with a line break") << QByteArray("xx") << "two\nlines.epub";
}

void TestEpub::notAZip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    try {
        bookParagraphs(bytes, name);
        // QFAIL returns from the function and throws nothing, so the handler below does not catch
        // it.
        QFAIL("no failure");
    } catch (const BookFileFail& f) {
        QVERIFY2(f.text().startsWith(QLatin1String("Not an EPUB or text file: ")),
                 qPrintable(f.text()));
        // The row named "two\nlines.epub" is for this check: a line break in a file name must not
        // reach the message, which has to stay on one line.
        QVERIFY2(!f.text().contains(u'\n'), qPrintable(f.text()));
    }
}

void TestEpub::plainText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("paragraphs");
    // A line holding nothing but blanks separates paragraphs like an empty one, and CRLF counts as
    // one line end. The lines of a paragraph are joined by a single blank, and the underscores
    // stay.
    QTest::newRow("blank lines split, lines join")
        << QByteArray("First line\r\nsame paragraph.\r\n\r\n  \r\nSecond _one_.\n\n\n")
        << "book.txt" << QStringList{"First line same paragraph.", "Second _one_."};
    // Project Gutenberg's start and end lines get no special treatment and stay in the text as
    // ordinary paragraphs.
    QTest::newRow("no markers cut")
        << QByteArray("*** START OF THE PROJECT GUTENBERG EBOOK X ***\nText.\n\n*** END OF IT ***")
        << "b.TXT"
        << QStringList{"*** START OF THE PROJECT GUTENBERG EBOOK X *** Text.", "*** END OF IT ***"};
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF"
                                                  "\xC3\xa9t\xC3\xa9\n")
                                    << "b.txt" << QStringList{"\u00E9t\u00E9"};
    // The length is given because the text contains zero bytes, at which a plain C string would
    // stop: 2 bytes of byte order mark and 5 characters of 2 bytes each make 12.
    QTest::newRow("UTF-16 with BOM")
        << QByteArray("\xFF\xFEo\0k\0\n\0\n\0!\0", 12) << "b.txt" << QStringList{"ok", "!"};
    // Lines are trimmed before they are joined, but blanks inside a line stay as they are, unlike
    // in HTML chapters, where they collapse.
    QTest::newRow("spaces in a line kept")
        << QByteArray("a  b\n c") << "b.txt" << QStringList{"a  b c"};
    QTest::newRow("empty") << QByteArray() << "b.txt" << QStringList{};
}

void TestEpub::plainText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QStringList, paragraphs);
    QCOMPARE(bookParagraphs(bytes, name), paragraphs);
}

namespace {
// Returns the failure's message, or an empty string if the book was read, so a test can check
// either outcome. Without limits given, the defaults of ZipLimits apply.
QString failureOf(const QByteArray& book, ZipLimits limits = {})
{
    try {
        bookParagraphs(book, "bomb.epub", limits);
    } catch (const BookFileFail& f) {
        return f.text();
    }
    return {};
}
} // namespace

void TestEpub::textBookOverLimitFails()
{
    // The limit itself is still allowed and one byte more is not. Blanks keep the expected result
    // simple: no paragraphs at all.
    QCOMPARE(bookParagraphs(QByteArray(maxTextBookBytes, ' '), "b.txt"), QStringList());
    try {
        bookParagraphs(QByteArray(maxTextBookBytes + 1, ' '), "b.TXT");
        QFAIL("a text book over the limit was read");
    } catch (const BookFileFail& f) {
        QCOMPARE(f.text(), QStringLiteral("The text book is larger than 64 MiB"));
    }
}

void TestEpub::memberOverLimitFails()
{
    // 65 MiB of zeros deflate to some 64 kB.
    const QByteArray zeros((qsizetype(65) << 20), '\0');
    const QByteArray book = zipmaker::zip({{"a.xhtml", zeros}});
    // Makes sure that the archive itself is small, so that the failure can come from nothing but
    // the unpacked size.
    QVERIFY(book.size() < (1 << 20));
    QCOMPARE(failureOf(book),
             QStringLiteral("The EPUB member a.xhtml unpacks to more than 64 MiB"));
}

void TestEpub::bookOverLimitFails()
{
    // Each read counts, so a spine that names one chapter many times adds up too.
    const QByteArray big(200000, 'x');
    QStringList spineIds;
    for (int i = 0; i < 20; ++i)
        spineIds << "c";
    const QByteArray repeated = zipmaker::zip({
        {"META-INF/container.xml", container("content.opf")},
        {"content.opf", package({{"c", "a.xhtml"}}, spineIds)},
        {"a.xhtml", big},
    });
    // The first value limits a single member, the second the whole book.
    const ZipLimits limits{qint64(1) << 20, qint64(2) << 20};
    QCOMPARE(failureOf(repeated, limits), QStringLiteral("The EPUB unpacks to more than 2 MiB"));
    zipmaker::Members many;
    for (int i = 0; i < 12; ++i)
        many.append({QStringLiteral("ch%1.xhtml").arg(i), big});
    QCOMPARE(failureOf(zipmaker::zip(many), limits),
             QStringLiteral("The EPUB unpacks to more than 2 MiB"));
    // Under the limits the same book reads.
    many.resize(5);
    QVERIFY(failureOf(zipmaker::zip(many), limits).isEmpty());
}

void TestEpub::storedMemberOverLimitFails()
{
    const QByteArray book = zipmaker::zip({{"a.xhtml", QByteArray(3 << 20, 'x')}}, true);
    // 3 MiB lies between the two limits, so the message has to name the member and not the whole
    // book.
    QCOMPARE(failureOf(book, {qint64(2) << 20, qint64(8) << 20}),
             QStringLiteral("The EPUB member a.xhtml unpacks to more than 2 MiB"));
}

void TestEpub::lyingSizeNeverUnpacksPastLimit()
{
    // The member claims 1 kB in both its headers but inflates to 3 MiB: libzip stops at the
    // claim or reports damage, and either way nothing past the limits is ever held.
    QByteArray book = zipmaker::zip({{"a.xhtml", "<p>" + QByteArray(3 << 20, 'x') + "</p>"}});
    const quint32 claimed = 1024;
    // ZIP headers store numbers in little-endian order, so the four bytes are written that way
    // whatever the machine.
    auto patch = [&](qsizetype at) { qToLittleEndian(claimed, book.data() + at); };
    // The offset patched next counts from the start of the local header, so this header has to be
    // the first thing in the file.
    QCOMPARE(book.left(4), QByteArray("PK\x03\x04"));
    patch(22); // local header: uncompressed size
    const qsizetype central = book.indexOf(QByteArray("PK\x01\x02"));
    QVERIFY(central > 0);
    // In the central directory the uncompressed size lies 24 bytes after the signature, not 22 as
    // in the local header.
    patch(central + 24);
    // Both limits are equal, yet the expected message names the member, so the member's limit has
    // to be checked ahead of the book's.
    const ZipLimits limits{qint64(2) << 20, qint64(2) << 20};
    QStringList paragraphs;
    QString failure;
    try {
        paragraphs = bookParagraphs(book, "liar.epub", limits);
    } catch (const BookFileFail& f) {
        failure = f.text();
    }
    // libzip 1.7 hands out all it inflates, so the count catches it; a libzip that checks the
    // claim drops the member as damaged.
    QVERIFY2(failure == QLatin1String("The EPUB member a.xhtml unpacks to more than 2 MiB") ||
                 (failure.isEmpty() && paragraphs.isEmpty()),
             qPrintable(failure));
}

void TestEpub::pathologicalMarkupStaysLinear()
{
    // Unclosed tags, scripts and body tags by the million: a backtracking scan from each "<"
    // would take hours here; a test that finishes at all shows the scans are linear.
    const qsizetype n = 1 << 20;
    // With no ">" anywhere no tag is ever complete, so all four million or so characters come back
    // as text.
    QCOMPARE(epub::_htmlParagraphs(QString(n * 4, u'<')), QStringList{QString(n * 4, u'<')});
    QCOMPARE(epub::_htmlParagraphs(QStringLiteral("<script").repeated(n)).size(), 1);
    // No script has an end tag, so the tags are stripped one by one and no text is left. The next
    // line does the same with two kinds of tag that could each search for the other's end.
    QCOMPARE(epub::_htmlParagraphs(QStringLiteral("<script>").repeated(n)).size(), 0);
    QCOMPARE(epub::_htmlParagraphs(QStringLiteral("<style><script>").repeated(n)).size(), 0);
    QCOMPARE(epub::_htmlParagraphs(QStringLiteral("<body").repeated(n)).size(), 1);
    QCOMPARE(epub::_htmlParagraphs(QStringLiteral("\n ").repeated(n) + "x"), QStringList{"x"});
    // Plain text goes through another routine than HTML, so its trimming of a long run of blanks
    // is tried separately.
    QCOMPARE(textParagraphs(QString(n * 4, u' ') + "x"), QStringList{"x"});
    // Neither tag is ever closed or carries an id, so manifest and spine stay empty and the book
    // is read through the fallback.
    const QByteArray opf = "<package>" + QByteArray("<item <itemref ").repeated(n);
    const QByteArray book = zipmaker::zip({{"META-INF/container.xml", container("content.opf")},
                                           {"content.opf", opf},
                                           {"a.xhtml", chapter({"Fallback."})}});
    QCOMPARE(bookParagraphs(book, "b.epub"), QStringList{"Fallback."});
}

// Needs sample books on disk and is skipped, not failed, when the variable is unset or the folder
// is absent.
void TestEpub::realBooks()
{
    const QString data = qEnvironmentVariable("MIRSA_DATA_DIR");
    if (data.isEmpty()) QSKIP("MIRSA_DATA_DIR is not set");
    const QDir dir(data + "/fixtures/books");
    if (!dir.exists()) QSKIP("no fixtures/books in MIRSA_DATA_DIR");
    auto read = [&](const QString& name) {
        QFile f(dir.filePath(name));
        // The QtTest checks leave the function with a plain return, which a lambda returning a
        // list cannot do, so an unreadable sample ends the run here.
        if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(name));
        // The file name is passed on because its ending decides between archive and plain text.
        return bookParagraphs(f.readAll(), name);
    };

    const QStringList alice = read("en_alice_epub3.epub");
    // A loose lower bound: it catches a book that was not split or was mostly lost, without tying
    // the test to an exact count.
    QVERIFY2(alice.size() > 100, qPrintable(QString::number(alice.size())));
    QVERIFY(alice.join(' ').contains("Alice was beginning to get very tired"));
    QVERIFY(alice.join(' ').contains("Down The Rabbit-Hole"));
    const QStringList small = read("en_alice_without_cover_epub3.epub");
    QVERIFY(!small.isEmpty());

    const QStringList french = read("fr_entre_nous_pg44157_utf8_bom.txt");
    QVERIFY2(french.size() > 200, qPrintable(QString::number(french.size())));
    QVERIFY(!french.first().startsWith(u'\uFEFF'));
    // Source lines are joined within a paragraph, so no line end may be left in one, nor blanks at
    // its edges.
    for (const QString& p : french) {
        QVERIFY2(!p.contains(u'\n') && !p.contains(u'\r'), qPrintable(p));
        QCOMPARE(p, p.trimmed());
    }
    // The accent survives just when the bytes were decoded as UTF-8.
    QVERIFY(french.join(' ').contains(QStringLiteral("é")));
}

QTEST_GUILESS_MAIN(TestEpub)
#include "test_epub.moc"
