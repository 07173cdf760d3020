// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/net.h"
#include "services/newznab.h"
#include "services/xml_fail.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(BookKind)
Q_DECLARE_METATYPE(FakeServer::Response)

namespace {

const QByteArray key = "k3y0ff1ce";

// A Newznab search reply around the given <item> elements.
QByteArray rss(const QByteArray& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:nz=\"http://www.newznab.com/DTD/2010/feeds/attributes/\">"
           "<channel><title>fake indexer</title>" +
           items + "</channel></rss>";
}

QByteArray item(const QByteArray& title, const QByteArray& url)
{
    return "<item><title>" + title + "</title><enclosure url=\"" + url +
           "\" length=\"100\" type=\"application/x-nzb\"/></item>";
}

QList<QString> titles(const QList<NzbResult>& hits)
{
    QList<QString> out;
    for (const NzbResult& h : hits)
        out << h.title + " @" + h.indexer;
    return out;
}

// Messages written to the log while it lives.
struct LogCapture {
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
        : previous(qInstallMessageHandler(capture))
    {
        lines.clear();
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static void capture(QtMsgType, const QMessageLogContext&, const QString& msg) { lines << msg; }
};

} // namespace

class TestNewznab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void apiUrl_data();
    void apiUrl();
    void presetsFollowEndpoints();
    void format_data();
    void format();
    void fmtSize_data();
    void fmtSize();
    void requestCarriesCategoriesQueryAndKey_data();
    void requestCarriesCategoriesQueryAndKey();
    void readsItems_data();
    void readsItems();
    void badReplies_data();
    void badReplies();
    void oversizedRepliesFail_data();
    void oversizedRepliesFail();
    void mergesInProfileOrderWithoutRepeats();
    void keysNeverReachTheLog();

private:
    Indexer indexer(const QString& name, const QString& path, const QString& k = key) const
    {
        return {name, server.url(path), k, {}};
    }
    TestHome home;
    FakeServer server;
};

void TestNewznab::apiUrl_data()
{
    QTest::addColumn<QString>("entered");
    QTest::newRow("bare") << "https://idx.example";
    QTest::newRow("trailing slash") << "https://idx.example/";
    QTest::newRow("with /api") << "https://idx.example/api";
    QTest::newRow("with /api/") << "https://idx.example/api/";
    QTest::newRow("white space") << "  https://idx.example/ \n";
}

void TestNewznab::apiUrl()
{
    QFETCH(QString, entered);
    QCOMPARE((Indexer{"x", entered, "", {}}.apiUrl()), QStringLiteral("https://idx.example/api"));
}

void TestNewznab::presetsFollowEndpoints()
{
    qputenv("MIRSA_NZBGEEK_BASE", "http://127.0.0.1:9/geek/");
    const QList<Indexer> presets = indexerPresets();
    qunsetenv("MIRSA_NZBGEEK_BASE");
    QCOMPARE(presets.size(), 3);
    QCOMPARE(presets[0].name, QStringLiteral("altHUB"));
    QCOMPARE(presets[1].name, QStringLiteral("NZBgeek"));
    QCOMPARE(presets[2].name, QStringLiteral("NinjaCentral"));
    QCOMPARE(presets[1].url, QStringLiteral("http://127.0.0.1:9/geek"));
    for (const Indexer& i : presets)
        QVERIFY(i.key.isEmpty());
}

void TestNewznab::format_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("format");
    QTest::newRow("epub before pdf") << "Der Zauberberg (pdf + epub)"
                                     << "EPUB";
    QTest::newRow("upper case in title") << "Mann - Buddenbrooks.AZW3"
                                         << "AZW3";
    QTest::newRow("mobi") << "buddenbrooks.mobi"
                          << "MOBI";
    QTest::newRow("m4b before mp3") << "Hoerbuch MP3 M4B"
                                    << "M4B";
    QTest::newRow("flac") << "Hoerspiel [FLAC]"
                          << "FLAC";
    QTest::newRow("none") << "Der Zauberberg"
                          << "";
}

void TestNewznab::format()
{
    QFETCH(QString, title);
    QFETCH(QString, format);
    QCOMPARE((NzbResult{title, "http://x/a.nzb", 0, "i"}.format()), format);
}

void TestNewznab::fmtSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "";
    QTest::newRow("negative") << qint64(-3) << "";
    QTest::newRow("1") << qint64(1) << "1 B";
    QTest::newRow("512") << qint64(512) << "512 B";
    QTest::newRow("1023") << qint64(1023) << "1023 B";
    QTest::newRow("1024") << qint64(1024) << "1.0 KB";
    QTest::newRow("1536") << qint64(1536) << "1.5 KB";
    QTest::newRow("10 KB has no decimal") << qint64(10 * 1024) << "10 KB";
    QTest::newRow("15 MB") << qint64(15728640) << "15 MB";
    QTest::newRow("2.5 GB") << qint64(2684354560) << "2.5 GB";
    QTest::newRow("a terabyte stays in GB") << qint64(1099511627776) << "1024 GB";
}

void TestNewznab::fmtSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(::fmtSize(bytes), text);
}

void TestNewznab::requestCarriesCategoriesQueryAndKey_data()
{
    QTest::addColumn<BookKind>("kind");
    QTest::addColumn<QString>("cat");
    QTest::newRow("ebook") << BookKind::ebook << "7000,7020";
    QTest::newRow("audiobook") << BookKind::audiobook << "3030";
}

void TestNewznab::requestCarriesCategoriesQueryAndKey()
{
    QFETCH(BookKind, kind);
    QFETCH(QString, cat);
    server.route("/req/api", FakeServer::text(rss("")));
    const QString query = QStringLiteral("der zauberberg & co ") + cat;
    QVERIFY(wait(searchIndexer(indexer("n", "/req/"), query, kind)).isEmpty());
    const FakeServer::Request& r = server.requests.last();
    QCOMPARE(r.path(), QStringLiteral("/req/api"));
    QVERIFY2(r.url.query(QUrl::FullyEncoded).contains("q=der+zauberberg+%26+co+"),
             qPrintable(r.url.query(QUrl::FullyEncoded)));
    const QUrlQuery q(r.url);
    QCOMPARE(q.queryItemValue("t"), QStringLiteral("search"));
    QCOMPARE(q.queryItemValue("cat"), cat);
    QCOMPARE(q.queryItemValue("apikey"), QString::fromLatin1(key));
    QCOMPARE(q.queryItemValue("limit"), QStringLiteral("50"));
}

void TestNewznab::readsItems_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<qint64>("size");
    QTest::newRow("key already in the enclosure is not repeated")
        << item("  Buddenbrooks EPUB \n", "http://i.example/get?id=1&amp;apikey=" + key)
        << "Buddenbrooks EPUB"
        << "http://i.example/get?id=1&apikey=" + key << qint64(100);
    QTest::newRow("key appended after a query")
        << item("Tonio Kroeger", "http://i.example/get?id=2") << "Tonio Kroeger"
        << "http://i.example/get?id=2&apikey=" + key << qint64(100);
    QTest::newRow("link text when there is no enclosure, key starts the query")
        << QByteArray("<item><title>Zauberberg</title><link> http://i.example/nzb/3 </link></item>")
        << "Zauberberg"
        << "http://i.example/nzb/3?apikey=" + key << qint64(0);
    QTest::newRow("the enclosure wins over the link")
        << QByteArray("<item><title>T</title><link>http://i.example/page</link>"
                      "<enclosure url=\"http://i.example/nzb/4?x=1\"/></item>")
        << "T"
        << "http://i.example/nzb/4?x=1&apikey=" + key << qint64(0);
    QTest::newRow("size attributes replace the length, the last one wins")
        << QByteArray("<item><title>Sized</title><enclosure url=\"http://i.example/5?\" "
                      "length=\"10\"/><nz:attr name=\"size\" value=\"2000\"/>"
                      "<nz:attr name=\"category\" value=\"7020\"/>"
                      "<nz:attr name=\"size\" value=\"3000\"/></item>")
        << "Sized"
        << "http://i.example/5?&apikey=" + key << qint64(3000);
    QTest::newRow("a size that is not a number is passed over")
        << QByteArray("<item><title>Odd</title><enclosure url=\"http://i.example/6?a=b\" "
                      "length=\"big\"/><nz:attr name=\"size\" value=\"n/a\"/></item>")
        << "Odd"
        << "http://i.example/6?a=b&apikey=" + key << qint64(0);
    QTest::newRow("no title: skipped")
        << item("", "http://i.example/7") << "" << QByteArray() << qint64(0);
    QTest::newRow("no link: skipped")
        << QByteArray("<item><title>Lost</title><enclosure length=\"5\"/></item>") << ""
        << QByteArray() << qint64(0);
}

void TestNewznab::readsItems()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, title);
    QFETCH(QByteArray, link);
    QFETCH(qint64, size);
    server.route("/items/api", FakeServer::text(rss(items)));
    // Each row searches its own words, so no row is answered from the memo of another.
    const auto hits =
        wait(searchIndexer(indexer("Items", "/items"), QTest::currentDataTag(), BookKind::ebook));
    if (title.isEmpty()) {
        QVERIFY(hits.isEmpty());
        return;
    }
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits[0].title, title);
    QCOMPARE(hits[0].link.toUtf8(), link);
    QCOMPARE(hits[0].size, size);
    QCOMPARE(hits[0].indexer, QStringLiteral("Items"));
}

void TestNewznab::badReplies_data()
{
    QTest::addColumn<FakeServer::Response>("response");
    QTest::addColumn<QString>("failure");
    QTest::newRow("not XML") << FakeServer::text("<html><body>Gateway<br></body>") << "XmlFail";
    QTest::newRow("plain text") << FakeServer::text("Service unavailable") << "XmlFail";
    FakeServer::Response cut = FakeServer::text(
        rss(item("Cut", "http://i.example/c") + item("Short", "http://i.example/s")));
    cut.fault = FakeServer::Fault::Truncate;
    QTest::newRow("truncated") << cut << "ConnectionFail";
    QByteArray unclosed = rss(item("Cut", "http://i.example/c"));
    unclosed.chop(20);
    QTest::newRow("XML cut short") << FakeServer::text(unclosed) << "XmlFail";
    QTest::newRow("server error") << FakeServer::text("<html>oops</html>", 500) << "HttpFail";
    FakeServer::Response slow = FakeServer::text(rss(item("Late", "http://i.example/l")));
    slow.delayMs = 3000;
    QTest::newRow("time-out") << slow << "TimeoutFail";
    FakeServer::Response closed;
    closed.fault = FakeServer::Fault::Close;
    QTest::newRow("connection closed") << closed << "ConnectionFail";
}

void TestNewznab::badReplies()
{
    QFETCH(FakeServer::Response, response);
    QFETCH(QString, failure);
    const QString path = QStringLiteral("/bad-%1").arg(QTest::currentDataTag()).replace(' ', '-');
    server.route(path + "/api", response);
    server.route("/good/api", FakeServer::text(rss(item("Good", "http://i.example/g"))));
    const Indexer bad = indexer("Bad", path);
    const QString query = QTest::currentDataTag();

    QString raised;
    try {
        // Well below the slow reply's 3 s, well above what a loaded machine needs otherwise.
        wait(searchIndexer(bad, query, BookKind::ebook, 1500ms));
    } catch (const XmlFail&) {
        raised = "XmlFail";
    } catch (const HttpFail&) {
        raised = "HttpFail";
    } catch (const TimeoutFail&) {
        raised = "TimeoutFail";
    } catch (const ConnectionFail&) {
        raised = "ConnectionFail";
    }
    QCOMPARE(raised, failure);

    // Across indexers the bad one contributes nothing and spoils nothing.
    const auto hits = wait(
        searchAllIndexers({bad, indexer("Good", "/good")}, query + " all", BookKind::ebook, 1500ms));
    QCOMPARE(titles(hits), QList<QString>{"Good @Good"});
}

void TestNewznab::oversizedRepliesFail_data()
{
    QTest::addColumn<FakeServer::Response>("response");
    QTest::newRow("endless") << FakeServer::endless();
    QTest::newRow("a byte over 8 MiB") << FakeServer::oversized((8 << 20) + 1);
}

void TestNewznab::oversizedRepliesFail()
{
    QFETCH(FakeServer::Response, response);
    const QString path = "/big-" + QString(QTest::currentDataTag()).replace(' ', '-');
    server.route(path + "/api", response);
    QCOMPARE(failureText(searchIndexer(indexer("Big", path), "big", BookKind::ebook)),
             QStringLiteral("The answer is too large (over 8 MiB)"));
}

void TestNewznab::mergesInProfileOrderWithoutRepeats()
{
    // The first indexer answers last; its hits still come first.
    FakeServer::Response first =
        FakeServer::text(rss(item("Der Zauberberg EPUB", "http://a.example/1") +
                             item("Buddenbrooks", "http://a.example/2")));
    first.delayMs = 150;
    server.route("/one/api", first);
    server.route("/two/api",
                 FakeServer::text(rss(item("der zauberberg epub", "http://b.example/1") +
                                      item("Tonio Kroeger", "http://b.example/2") +
                                      item("TONIO KROEGER", "http://b.example/3"))));
    server.route("/keyless/api", FakeServer::text(rss(item("Unseen", "http://c.example/1"))));

    const auto hits = wait(searchAllIndexers(
        {indexer("One", "/one"), indexer("None", "/keyless", ""), indexer("Two", "/two")}, "merge",
        BookKind::ebook));
    QCOMPARE(titles(hits), (QList<QString>{"Der Zauberberg EPUB @One", "Buddenbrooks @One",
                                           "Tonio Kroeger @Two"}));
    QCOMPARE(server.count("/keyless/api"), 0);
    QVERIFY(wait(searchAllIndexers({}, "merge", BookKind::ebook)).isEmpty());
}

void TestNewznab::keysNeverReachTheLog()
{
    server.route("/log500/api", FakeServer::text("down", 500));
    FakeServer::Response closed;
    closed.fault = FakeServer::Fault::Close;
    server.route("/logclosed/api", closed);
    server.route("/logxml/api", FakeServer::text("not xml at all"));
    LogCapture log;
    wait(searchAllIndexers(
        {indexer("A", "/log500"), indexer("B", "/logclosed"), indexer("C", "/logxml")},
        "secret check", BookKind::audiobook));
    QCOMPARE(log.lines.size(), 3);
    for (const QString& line : log.lines)
        QVERIFY2(!line.contains(key), qPrintable(line));
}

QTEST_GUILESS_MAIN(TestNewznab)
#include "test_newznab.moc"
