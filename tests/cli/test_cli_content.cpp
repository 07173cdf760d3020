// SPDX-License-Identifier: GPL-3.0-or-later
// `mirsa book` and `mirsa feed`, run as the learner's shell would, on files the test makes and
// against a fake feed server.
#include "services/epub.h"
#include "support/fake_server.h"
#include "support/run_mirsa.h"
#include "support/zip_maker.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// A fresh home per run, and no word list may be downloaded.
CliRun mirsa(const QStringList& args, rlim_t heapCap = RLIM_INFINITY)
{
    // The directory is deleted when this function returns, after the run has given its result, so
    // settings or caches left by one run cannot reach the next. The word list address points at a
    // local port where normally nothing listens, which makes a download fail without touching the
    // network.
    QTemporaryDir home;
    return runMirsa(args, {{"MIRSA_HOME", home.path()}, {"MIRSA_FREQ_BASE", "http://127.0.0.1:1"}},
                    60000, heapCap);
}

Json parse(const QString& line)
{
    // With exceptions turned off, a malformed line gives a discarded value instead of throwing a
    // parse error.
    return Json::parse(line.toStdString(), nullptr, false);
}

QStringList lines(const QString& out)
{
    // The newline that ends the output leaves an empty last part, which is skipped. A size of 1
    // therefore means exactly one line with text in it.
    return out.split('\n', Qt::SkipEmptyParts);
}

} // namespace

// Each test starts the command afresh and judges it by exit code, standard output and standard
// error. Three codes are told apart: 0 for success, 1 for input that could not be read or fetched,
// 2 for wrong arguments. Failures are expected to leave one line of error and, where it is
// checked, no output. Qt Test calls `initTestCase` first, and the book tests rely on the EPUB and
// word list it leaves in `_dir`; a slot ending in `_data` supplies the rows for the test of the
// same name.
class TestCliContent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void bookCountsEpub();
    void bookLevelsWithOwnList();
    void bookReadsText();
    void bookFailures();
    void bookSizeLimits_data();
    void bookSizeLimits();
    void bookUsage_data();
    void bookUsage();
    void feedFromFile();
    void feedFromServer();
    void feedFailures();
    void feedUsage();

private:
    QString write(const QString& name, const QByteArray& bytes);
    QTemporaryDir _dir;
    FakeServer _server;
    QString _epub;
    QString _freq;
};

QString TestCliContent::write(const QString& name, const QByteArray& bytes)
{
    // A name used twice overwrites the earlier file. The QFile closes as the function returns, so
    // the bytes are on disk before a command is started on the path.
    const QString path = _dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}

void TestCliContent::initTestCase()
{
    // The EPUB has two chapters of eight sentences each, plus one long paragraph put in front,
    // which makes the 17 paragraphs the tests count. The sentences use the words of the list
    // below, so the book can be scored against it.
    QStringList first, second;
    for (int i = 0; i < 8; ++i)
        first << QStringLiteral("Der Hund und die Katze spielen im Garten, Satz %1.").arg(i);
    for (int i = 0; i < 8; ++i)
        second << QStringLiteral("Die Kinder lesen ein Buch über das Meer, Zeile %1.").arg(i);
    // 250 letters are more than the 200 that the `first` field holds, so this paragraph shows the
    // cut.
    first.prepend(QString(250, u'W'));
    _epub =
        write("buch.epub",
              zipmaker::zip(
                  {{"mimetype", "application/epub+zip"},
                   {"META-INF/container.xml", zipmaker::container("OEBPS/content.opf")},
                   {"OEBPS/content.opf",
                    zipmaker::package({{"a", "Text/a.xhtml"}, {"b", "Text/b.xhtml"}}, {"a", "b"})},
                   {"OEBPS/Text/a.xhtml", zipmaker::chapter(first)},
                   {"OEBPS/Text/b.xhtml", zipmaker::chapter(second)}}));
    QByteArray list;
    // The count drops before it is written, so the lines run from "die 99000" down to "zeile
    // 83000" for the 17 words. No two words share a count, which leaves their order of frequency
    // clear.
    int count = 100000;
    for (const char* w : {"die", "der", "und", "das", "im", "ein", "über", "hund", "katze", "buch",
                          "meer", "kinder", "lesen", "spielen", "garten", "satz", "zeile"})
        list += QByteArray(w) + ' ' + QByteArray::number(count -= 1000) + '\n';
    _freq = write("de_50k.txt", list);
}

void TestCliContent::bookCountsEpub()
{
    const CliRun r = mirsa({"book", _epub});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QCOMPARE(lines(r.out).size(), 1);
    const Json j = parse(r.out);
    QCOMPARE(j["paragraphs"].get<int>(), 17);
    // The long word, then nine words a line (the number is no word).
    QCOMPARE(j["words"].get<int>(), 1 + 8 * 9 + 8 * 9);
    QCOMPARE(QString::fromStdString(j["first"].get<std::string>()), QString(200, u'W'));
    // Without `--lang` there is no list to score against, and the field is null instead of
    // missing.
    QVERIFY(j["score"].is_null());
    // Compared as raw text because parsed JSON would not show the order of the keys.
    const QString start = QStringLiteral("{\"paragraphs\":17,\"words\":145,\"first\":\"WWW");
    QVERIFY2(r.out.startsWith(start), qPrintable(r.out));
}

void TestCliContent::bookLevelsWithOwnList()
{
    // The list is given as a file, so the run does not depend on the download that `mirsa` blocks.
    const CliRun r = mirsa({"book", _epub, "--lang", "de", "--freq", _freq});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const Json j = parse(r.out);
    QVERIFY(j["score"].is_object());
    QCOMPARE(j["score"]["source"].get<std::string>(), std::string("book text"));
    QVERIFY(j["score"]["tokens"].get<int>() > 100);
    QCOMPARE(j["words"].get<int>(), 145);
    // --lang en is English.
    const CliRun en = mirsa({"book", _epub, "--freq", _freq, "--lang", "en"});
    QVERIFY2(en.code == 0, qPrintable(en.err));
    QVERIFY(parse(en.out)["score"].is_object());
}

void TestCliContent::bookReadsText()
{
    // The file mixes what plain text books bring along: a byte order mark, Windows line ends,
    // underscores for emphasis and a suffix in capitals.
    const QString txt =
        write("notes.TXT", "\xEF\xBB\xBFZeile eins\r\nZeile zwei\r\n\r\n_Zweiter_ Absatz\r\n");
    const CliRun r = mirsa({"book", txt});
    QCOMPARE(r.code, 0);
    const Json j = parse(r.out);
    // Only the blank line parts paragraphs. The first two lines join into one with four words and
    // the last line adds two, which gives the 6 below. The exact match on `first` also shows that
    // the byte order mark is gone.
    QCOMPARE(j["paragraphs"].get<int>(), 2);
    QCOMPARE(j["words"].get<int>(), 6);
    QCOMPARE(j["first"].get<std::string>(), std::string("Zeile eins Zeile zwei"));
}

void TestCliContent::bookFailures()
{
    const CliRun notZip = mirsa({"book", write("paper.pdf", "%PDF-1.4 not a book")});
    QCOMPARE(notZip.code, 1);
    QVERIFY(notZip.out.isEmpty());
    QCOMPARE(lines(notZip.err).size(), 1);
    QVERIFY2(notZip.err.startsWith("mirsa: Not an EPUB or text file: paper.pdf"),
             qPrintable(notZip.err));

    // The path is built but no file is written there.
    const CliRun missing = mirsa({"book", _dir.filePath("nothing.epub")});
    QCOMPARE(missing.code, 1);
    QCOMPARE(lines(missing.err).size(), 1);
    QVERIFY(missing.err.contains("nothing.epub"));

    // A list without one "word count" line would level the book C2.
    const CliRun noWords =
        mirsa({"book", _epub, "--lang", "de", "--freq", write("empty.txt", QByteArray())});
    QCOMPARE(noWords.code, 1);
    QVERIFY(noWords.out.isEmpty());
    QVERIFY2(noWords.err.contains("empty.txt: no \"word count\" line"), qPrintable(noWords.err));

    // No list given and none to download: the score cannot be made.
    const CliRun noList = mirsa({"book", _epub, "--lang", "fr"});
    // The code is 1 and not 2: the arguments are accepted, and it is the missing list that stops
    // the run.
    QCOMPARE(noList.code, 1);
    QCOMPARE(lines(noList.err).size(), 1);
}

void TestCliContent::bookSizeLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("heapCap"); // 0: none
    QTest::addColumn<QString>("failure");
    // This row and the next differ by a single byte, so together they pin the limit as inclusive.
    QTest::newRow("text book at the limit")
        << "at.txt" << QByteArray(maxTextBookBytes, ' ') << qint64(0) << QString();
    QTest::newRow("text book past the limit")
        << "past.txt" << QByteArray(maxTextBookBytes + 1, ' ') << qint64(0)
        << "past.txt: larger than 64 MiB, too large for a text book";
    // Five chapters of 60 MiB: the whole is refused before any chapter, or the text of the
    // four read before the fifth, takes memory.
    const QByteArray chapter = zipmaker::chapter(QStringList(60 << 10, QString(1000, u'a')));
    zipmaker::Members chapters;
    // Each chapter holds 61440 paragraphs of 1000 letters, so the letters of five come to about
    // 293 MiB, past the 256 MiB allowed.
    for (int i = 0; i < 5; ++i)
        chapters.append({QStringLiteral("ch%1.xhtml").arg(i), chapter});
    // The archive has no container or package file, so this message can appear only if the size is
    // checked before those are missed. The heap cap of 128 MiB is well below the unpacked size,
    // and a reader that kept all the text would run into it.
    QTest::newRow("EPUB past the whole limit")
        << "five.epub" << zipmaker::zip(chapters) << (qint64(128) << 20)
        << "The EPUB unpacks to more than 256 MiB";
}

void TestCliContent::bookSizeLimits()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, heapCap);
    QFETCH(QString, failure);
    const QString path = write(name, bytes);
    bytes.clear();
    const CliRun r = mirsa({"book", path}, heapCap > 0 ? rlim_t(heapCap) : RLIM_INFINITY);
    // Removed before the checks, because a failed QCOMPARE or QVERIFY2 returns at once and would
    // leave a large file in place for the rows that follow.
    QFile::remove(path);
    // An empty `failure` marks a row that must succeed.
    QCOMPARE(r.code, failure.isEmpty() ? 0 : 1);
    if (!failure.isEmpty()) {
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(failure) && lines(r.err).size() == 1, qPrintable(r.err));
    }
}

void TestCliContent::bookUsage_data()
{
    QTest::addColumn<QStringList>("args");
    // None of the files named in these rows is ever made. Code 2 instead of 1 thus shows that the
    // arguments are judged before a file is opened.
    QTest::newRow("no file") << QStringList{"book"};
    QTest::newRow("two files") << QStringList{"book", "a.epub", "b.epub"};
    QTest::newRow("unknown language") << QStringList{"book", "a.epub", "--lang", "xx"};
    QTest::newRow("lang without value") << QStringList{"book", "a.epub", "--lang"};
    QTest::newRow("freq without lang") << QStringList{"book", "a.epub", "--freq", "x.txt"};
    QTest::newRow("unknown option") << QStringList{"book", "a.epub", "--fast"};
}

void TestCliContent::bookUsage()
{
    QFETCH(QStringList, args);
    const CliRun r = mirsa(args);
    QCOMPARE(r.code, 2);
    QCOMPARE(lines(r.err).size(), 1);
    QVERIFY(r.out.isEmpty());
}

namespace {
// Two episodes, newest first as feeds usually list them. The newer one has a duration and a
// transcript and the older one has neither, so one feed covers both the filled and the null
// fields.
const QByteArray feedXml = R"(<?xml version="1.0"?>
<rss xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd" xmlns:podcast="https://podcastindex.org/namespace/1.0"><channel>
<item><title>Folge 2: Zwei</title><pubDate>Tue, 13 Feb 2024 08:00:00 GMT</pubDate>
  <enclosure url="https://example.org/2.mp3"/><itunes:duration>12:00</itunes:duration>
  <podcast:transcript url="https://example.org/2.vtt" type="text/vtt"/></item>
<item><title>Eins</title><pubDate>Tue, 06 Feb 2024 08:00:00 GMT</pubDate>
  <enclosure url="https://example.org/1.mp3"/></item>
</channel></rss>)";
} // namespace

void TestCliContent::feedFromFile()
{
    const CliRun r = mirsa({"feed", write("show.rss", feedXml)});
    QCOMPARE(r.code, 0);
    const QStringList out = lines(r.out);
    QCOMPARE(out.size(), 2);
    // The older episode, second in the feed, comes out first as number 1. The whole line is
    // compared as text, which fixes the order of the keys and shows that absent values are written
    // as null and not left out.
    const QString first = QStringLiteral(
        "{\"number\":1,\"title\":\"Eins\",\"pubDate\":\"Tue, 06 Feb 2024 08:00:00 GMT\","
        "\"url\":\"https://example.org/"
        "1.mp3\",\"duration\":null,\"transcriptUrl\":null,\"timed\":false}");
    QCOMPARE(out[0], first);
    const Json second = parse(out[1]);
    QCOMPARE(second["number"].get<int>(), 2);
    QCOMPARE(second["duration"].get<std::string>(), std::string("12:00"));
    QCOMPARE(second["transcriptUrl"].get<std::string>(), std::string("https://example.org/2.vtt"));
    // The episode with the WebVTT transcript is timed, while the one without a transcript reads
    // false above.
    QCOMPARE(second["timed"].get<bool>(), true);
    // A file:// URL is a file too.
    QCOMPARE(lines(mirsa({"feed", QUrl::fromLocalFile(_dir.filePath("show.rss")).toString()}).out)
                 .size(),
             2);
}

void TestCliContent::feedFromServer()
{
    _server.route("/show.rss", FakeServer::text(feedXml));
    const CliRun r = mirsa({"feed", _server.url("/show.rss")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(lines(r.out).size(), 2);
    // One request per run: the feed is not fetched a second time.
    QCOMPARE(_server.count("/show.rss"), 1);
}

void TestCliContent::feedFailures()
{
    // The open `<br>` is fine in HTML but breaks XML, so a web page served in place of a feed is
    // refused by the parser.
    const CliRun notXml = mirsa({"feed", write("page.rss", "<html><body>Hello<br></body></html>")});
    QCOMPARE(notXml.code, 1);
    QCOMPARE(lines(notXml.err).size(), 1);
    QVERIFY2(notXml.err.contains("page.rss: Not valid XML: "), qPrintable(notXml.err));

    // The first 200 bytes end inside the date of the first item, with its elements still open, as
    // after a broken download.
    const CliRun cut = mirsa({"feed", write("cut.rss", feedXml.left(200))});
    QCOMPARE(cut.code, 1);
    QVERIFY2(cut.err.contains("Not valid XML: "), qPrintable(cut.err));

    _server.route("/gone.rss", FakeServer::text("gone", 404));
    const CliRun gone = mirsa({"feed", _server.url("/gone.rss")});
    QCOMPARE(gone.code, 1);
    QCOMPARE(lines(gone.err).size(), 1);
    // The status has to reach the learner, since the body of the answer is no feed and would
    // otherwise look like broken XML.
    QVERIFY2(gone.err.contains("HTTP 404"), qPrintable(gone.err));

    const CliRun missing = mirsa({"feed", _dir.filePath("none.rss")});
    QCOMPARE(missing.code, 1);
    QCOMPARE(lines(missing.err).size(), 1);
}

void TestCliContent::feedUsage()
{
    // As with the book command, no file is needed here: a missing argument, one too many and an
    // unknown option are each refused with code 2.
    QCOMPARE(mirsa({"feed"}).code, 2);
    QCOMPARE(mirsa({"feed", "a.rss", "b.rss"}).code, 2);
    QCOMPARE(mirsa({"feed", "--all"}).code, 2);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCliContent)
#include "test_cli_content.moc"
