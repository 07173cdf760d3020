// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/meta.h"
#include "services/records.h"

#include <QTest>

#include <tuple>

namespace {
// Malformed text throws here, before a reader such as fromJson sees it. jsonr::parse, tested
// further down, returns a discarded value instead.
Json parse(const char* text)
{
    return Json::parse(text);
}
// Gives the compact one-line text, so comparing two dumps also compares key order, nulls and
// number forms.
QString dump(const Json& j)
{
    return QString::fromStdString(j.dump());
}
} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in _data first to
// fill the rows of its partner. There is no init or shared field, so each test builds its own
// records and can run alone.
class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void profileDefaults();
    void profileReadingRules_data();
    void profileReadingRules();
    void profileRoundTripKeepsKeyOrder();
    void unreadableRecordsThrow_data();
    void unreadableRecordsThrow();
    void progressDefaultsAndOrder();
    void progressDropsBadWordsAlone();
    void storedSavedWordsAreReadByThePage();
    void watchEntryHasAllKeys();
    void metaSortsEpisodesAndDropsSpecials();
    void episodeAlternateKeys();
    void metaScoreIdAndStorageForm();
    void metaLooseConversions();
    void nestingIsBounded_data();
    void nestingIsBounded();
};

void TestRecords::profileDefaults()
{
    // Only id and name are given, so the values checked below are the defaults for missing keys.
    const Profile p = Profile::fromJson(parse(R"({"id":"p1","name":"Me"})"));
    QCOMPARE(p.langs, (QStringList{"lev", "nl", "de", "es", "fr", "tr"}));
    // A failed QCOMPARE returns from the test, so this size check keeps the indexing below in
    // range.
    QCOMPARE(p.indexers.size(), 3);
    QCOMPARE(p.indexers[0].name, QStringLiteral("altHUB"));
    QCOMPARE(p.indexers[1].name, QStringLiteral("NZBgeek"));
    QCOMPARE(p.indexers[2].name, QStringLiteral("NinjaCentral"));
    // A default indexer comes with its address filled in and its key left empty.
    QVERIFY(p.indexers[0].key.isEmpty() && !p.indexers[0].url.isEmpty());
    QVERIFY(!p.pickSource && p.autoplayNext && !p.episodeInfoInTarget);
    QCOMPARE(p.color, 0);
}

void TestRecords::profileReadingRules_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("indexers");
    QTest::addColumn<bool>("pickSource");
    QTest::addColumn<bool>("autoplayNext");
    // An empty list is a stored choice and stays at 0 entries. Only a missing key brings the three
    // defaults, as the rows expecting 3 show.
    QTest::newRow("empty indexer list stays empty")
        << R"({"id":"a","name":"A","indexers":[]})" << 0 << false << true;
    // A flag of the wrong type falls back to its default, here false, without throwing. A name of
    // the wrong type makes the whole profile unreadable, as unreadableRecordsThrow checks.
    QTest::newRow("pickSource as text is not true")
        << R"({"id":"a","name":"A","pickSource":"true"})" << 3 << false << true;
    QTest::newRow("pickSource true")
        << R"({"id":"a","name":"A","pickSource":true})" << 3 << true << true;
    // A missing autoplayNext reads as true, so turning it off takes a stored false.
    QTest::newRow("autoplayNext false")
        << R"({"id":"a","name":"A","autoplayNext":false})" << 3 << false << false;
    QTest::newRow("one stored indexer")
        << R"({"id":"a","name":"A","indexers":[{"name":"X","url":"https://x","key":"k"}]})" << 1
        << false << true;
}

void TestRecords::profileReadingRules()
{
    QFETCH(QString, json);
    QFETCH(int, indexers);
    QFETCH(bool, pickSource);
    QFETCH(bool, autoplayNext);
    const Profile p = Profile::fromJson(Json::parse(json.toStdString()));
    QCOMPARE(p.indexers.size(), indexers);
    QCOMPARE(p.pickSource, pickSource);
    QCOMPARE(p.autoplayNext, autoplayNext);
}

void TestRecords::profileRoundTripKeepsKeyOrder()
{
    Profile p(QStringLiteral("p9"), QStringLiteral("Ana"));
    // The round trip at the end shows a lost field only if its value differs from the default, so
    // a new field should be given such a value here.
    p.langs = {"fr"};
    p.color = 2;
    const Json j = p.toJson();
    QStringList keys;
    // The loop follows the order in which toJson wrote the keys, so the joined text pins that
    // order as well as the names.
    for (const auto& [k, v] : j.items())
        keys << QString::fromStdString(k);
    QCOMPARE(keys.join(','), QStringLiteral("id,name,manifest,langs,color,torbox,tmdb,subServer,"
                                            "groq,indexers,pickSource,autoplayNext,"
                                            "episodeInfoInTarget,avatar,accountEmail,accountName,"
                                            "session"));
    QCOMPARE(dump(Profile::fromJson(j).toJson()), dump(j));
}

// Each row has one defect that must reject the whole record. Bad single words inside a progress
// list are milder: progressDropsBadWordsAlone expects them to be skipped and counted.
void TestRecords::unreadableRecordsThrow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("json");
    QTest::newRow("profile without id") << "profile"
                                        << R"({"name":"A"})";
    QTest::newRow("profile with numeric name") << "profile"
                                               << R"({"id":"a","name":5})";
    QTest::newRow("profile langs not a list") << "profile"
                                              << R"({"id":"a","name":"A","langs":"de"})";
    QTest::newRow("profile not an object") << "profile"
                                           << R"([1,2])";
    QTest::newRow("progress min as text") << "progress"
                                          << R"({"min":"ten"})";
    QTest::newRow("progress saved not a list") << "progress"
                                               << R"({"saved":{"w":"x"}})";
    // The fraction is refused, not cut to 2. Episode numbers are read more loosely: 4.7 becomes 4
    // in episodeAlternateKeys.
    QTest::newRow("progress base float") << "progress"
                                         << R"({"base":2.5})";
    QTest::newRow("history without k") << "history"
                                       << R"({"t":"x"})";
    // Digits inside a text do not count as a number here, unlike the loose conversions of Meta.
    QTest::newRow("history position as text") << "history"
                                              << R"({"k":"tt1","p":"12"})";
}

void TestRecords::unreadableRecordsThrow()
{
    QFETCH(QString, kind);
    QFETCH(QString, json);
    // Parsing stays outside the exception checks, so a typing error in a row cannot pass for the
    // FormatError expected below.
    const Json j = Json::parse(json.toStdString());
    // One line per kind picks the reader. A new kind in the rows needs its own line, since a kind
    // that matches none checks nothing.
    if (kind == "profile") QVERIFY_THROWS_EXCEPTION(FormatError, Profile::fromJson(j));
    if (kind == "progress") QVERIFY_THROWS_EXCEPTION(FormatError, Progress::fromJson(j));
    if (kind == "history") QVERIFY_THROWS_EXCEPTION(FormatError, WatchEntry::fromJson(j));
}

void TestRecords::progressDefaultsAndOrder()
{
    const Progress empty = Progress::fromJson(parse("{}"));
    QCOMPARE(
        dump(empty.toJson()),
        QStringLiteral(
            R"({"level":"A1","known":[],"unknown":[],"saved":[],"min":0,"base":null,"checks":0})"));
    // "zug" is stored twice. Reading keeps the first of equal words, so zug, haus, zug becomes
    // zug, haus and is written back that way.
    const char* stored =
        R"({"level":"B1","known":["zug","haus","zug"],"unknown":["auto"],"saved":[{"w":"baum","m":"tree","c":"","s":"Dark","t":5}],"min":12,"base":2639,"checks":1})";
    const Progress p = Progress::fromJson(parse(stored));
    QCOMPARE(p.known.list(), (QStringList{"zug", "haus"}));
    QCOMPARE(p.saved.value(0).w, QStringLiteral("baum"));
    // The base is optional: a number is held as such, while a missing one is written as null, as
    // the empty record above shows.
    QCOMPARE(p.base, std::optional<qint64>(2639));
    const QString again = dump(p.toJson());
    QVERIFY(again.contains(R"("known":["zug","haus"])"));
    QVERIFY(again.contains(R"("saved":[{"w":"baum","m":"tree","c":"","s":"Dark","t":5}])"));
    QVERIFY(again.endsWith(R"("min":12,"base":2639,"checks":1})"));
}

// A saved list read from the record file holds the words alone; a row asked for brings the
// texts of its page, and the whole list brings the rest.
void TestRecords::storedSavedWordsAreReadByThePage()
{
    QStringList words;
    for (int i = 0; i < 200; ++i)
        words << QStringLiteral("w%1").arg(i);
    QList<QStringList> asked;
    // The loader notes each request in asked and returns one full row per word, in the order
    // asked. The time comes from the name, so w150 gets 150 and a higher number means newer. It
    // holds asked by reference, so asked is declared first and outlives the list.
    SavedList saved(words, [&](const QStringList& some) {
        asked << some;
        QList<SavedWord> out;
        for (const QString& w : some)
            out.append({w, "meaning of " + w, {}, {}, w.mid(1).toLongLong()});
        return out;
    });
    QCOMPARE(saved.size(), 200);
    QVERIFY(saved.contains("w150"));
    QCOMPARE(saved.word(150), QStringLiteral("w150"));
    // Size, lookup and the word of a row come from the words alone, so nothing has been loaded
    // yet.
    QVERIFY(asked.isEmpty());

    // Pages hold 64 rows, so row 70 lies in the second one, rows 64 to 127. Row 127 is its last
    // and needs no new request.
    QCOMPARE(saved[70].m, QStringLiteral("meaning of w70"));
    QCOMPARE(saved[127].m, QStringLiteral("meaning of w127")); // the same page
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].size(), 64);

    // The new row goes in front and shifts the others by one, so w3 is found at 4. It arrives
    // complete, so reading row 0 asks for nothing.
    saved.prepend({"neu", "new", {}, {}, 500});
    QCOMPARE(saved.remove("w3"), 4);
    QCOMPARE(saved[0].m, QStringLiteral("new"));
    QCOMPARE(asked.size(), 1);

    const QList<SavedWord>& all = saved.list();
    QCOMPARE(all.size(), 200);
    qsizetype read = 0;
    for (const QStringList& some : asked)
        read += some.size();
    // The first page brought 64 rows and the full list the other 135, in one request. The
    // prepended row was never asked for, and w3 was removed before its page was read.
    QCOMPARE(read, 199); // every stored row once, but the removed one
    QCOMPARE(all[1].w, QStringLiteral("w0"));
    QCOMPARE(all[199].m, QStringLiteral("meaning of w199"));
    // Sorting needs the times of the rows, which are loaded by now. "neu" with 500 stays first,
    // w199 with 199 follows, and no third request is made.
    saved.sortNewestFirst();
    QCOMPARE(saved[1].w, QStringLiteral("w199"));
    QCOMPARE(asked.size(), 2);
}

void TestRecords::watchEntryHasAllKeys()
{
    const WatchEntry e = WatchEntry::fromJson(parse(R"({"k":"tt1","p":1000,"d":2000})"));
    QCOMPARE(e.kind, QStringLiteral("video"));
    // Missing texts are written as empty strings, while missing numbers and next-episode fields
    // become null and ts becomes 0. No key is left out.
    QCOMPARE(
        dump(e.toJson()),
        QStringLiteral(
            R"({"k":"tt1","kind":"video","t":"","s":"","i":null,"st":null,"ty":"","v":"","n":null,"nl":null,"tr":null,"p":1000,"d":2000,"ts":0})"));
}

void TestRecords::metaSortsEpisodesAndDropsSpecials()
{
    // The episodes arrive as 2:1, 0:1, 1:3, 1:1. Season 0 is dropped and the rest sorted by
    // season, then episode. A season of 1.0 counts as 1, and the type in the text wins over the
    // "movie" passed in.
    const Meta m = Meta::fromJson(parse(R"({"id":"tt5","type":"series","name":"S","videos":[
        {"id":"tt5:2:1","season":2,"episode":1},{"id":"tt5:0:1","season":0,"episode":1},
        {"id":"tt5:1:3","season":1,"episode":3},{"id":"tt5:1:1","season":1.0,"episode":1}]})"),
                                  "movie");
    QStringList ids;
    for (const Episode& e : m.videos)
        ids << e.id;
    QCOMPARE(ids, (QStringList{"tt5:1:1", "tt5:1:3", "tt5:2:1"}));
    QCOMPARE(m.videos[1].label(), QStringLiteral("S1 E3"));
}

void TestRecords::episodeAlternateKeys()
{
    const Episode a = Episode::fromJson(
        parse(R"({"id":"x","season":1,"episode":4,"name":"Pilot","overview":"o"})"));
    // The second spelling uses number, title and description. The fraction is cut, so 4.7 equals
    // the 4 of the first.
    const Episode b = Episode::fromJson(
        parse(R"({"id":"x","season":1,"number":4.7,"title":"Pilot","description":"o"})"));
    QCOMPARE(b.number, a.number);
    QCOMPARE(b.name, a.name);
    QCOMPARE(b.overview, a.overview);
    QVERIFY(!b.thumbnail);
}

void TestRecords::metaScoreIdAndStorageForm()
{
    const Meta film =
        Meta::fromJson(parse(R"({"id":"tt1","type":"movie","background":"b.jpg"})"), "series");
    // A film is scored under its own id, a series under the id of its first episode, tt2:1:1
    // below.
    QCOMPARE(film.scoreId(), QStringLiteral("tt1"));
    const Meta series = Meta::fromJson(
        parse(
            R"({"imdb_id":"tt2","name":"N","background":"b.jpg","videos":[{"id":"tt2:1:1","season":1,"episode":1}]})"),
        "series");
    QCOMPARE(series.type, QStringLiteral("series"));
    QCOMPARE(series.scoreId(), QStringLiteral("tt2:1:1"));
    const Json stored = series.toJson();
    // The stored form leaves out background and videos, though both were read. A Meta read back
    // from storage therefore has no episodes.
    QCOMPARE(
        dump(stored),
        QStringLiteral(
            R"({"id":"tt2","type":"series","name":"N","poster":null,"description":null,"releaseInfo":null,"genres":[]})"));
    const Meta back = Meta::fromJson(stored, "movie");
    QVERIFY(!back.background);
    QVERIFY(back.videos.isEmpty());
    QCOMPARE(back.type, QStringLiteral("series"));
}

void TestRecords::metaLooseConversions()
{
    // The year is turned into text for releaseInfo, the key genre fills genres, and the number 7
    // becomes "7".
    const Meta m =
        Meta::fromJson(parse(R"({"id":"tt3","year":1999,"genre":["Drama",7]})"), "movie");
    QCOMPARE(m.releaseInfo, std::optional<QString>("1999"));
    QCOMPARE(m.genres, (QStringList{"Drama", "7"}));
    QCOMPARE(m.name, QString());
}

void TestRecords::nestingIsBounded_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("close");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("readable");
    for (const auto& [kind, open, close] :
         {std::tuple{"arrays", "[", "]"}, std::tuple{"objects", "{\"a\":", "}"}}) {
        QTest::addRow("%s: 1", kind) << QByteArray(open) << QByteArray(close) << 1 << true;
        QTest::addRow("%s: the bound", kind)
            << QByteArray(open) << QByteArray(close) << jsonr::maxDepth << true;
        QTest::addRow("%s: one past the bound", kind)
            << QByteArray(open) << QByteArray(close) << jsonr::maxDepth + 1 << false;
        // Far beyond the bound, a reader that recursed without limit could run out of stack
        // instead of refusing the text.
        QTest::addRow("%s: 100000", kind)
            << QByteArray(open) << QByteArray(close) << 100000 << false;
    }
}

void TestRecords::nestingIsBounded()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, close);
    QFETCH(int, depth);
    QFETCH(bool, readable);
    // For depth 2 this gives [[0]] or {"a":{"a":0}}. The text has no spaces, so it can be compared
    // exactly with the converted one.
    const QByteArray text = open.repeated(depth) + "0" + close.repeated(depth);
    const Json value = jsonr::parse(text);
    QCOMPARE(!value.is_discarded(), readable);
    // A readable value is walked whole by the loose conversion, and the text comes back.
    if (readable) QCOMPARE(jsonr::toText(&value)->toUtf8(), text);
    // Inside a document, the nesting counts from its top.
    const Json wrapped = jsonr::parse("[" + text + "]");
    // The outer array adds one level, so a text exactly at the bound is readable alone but not
    // when wrapped.
    QCOMPARE(!wrapped.is_discarded(), readable && depth < jsonr::maxDepth);
}

void TestRecords::progressDropsBadWordsAlone()
{
    int dropped = 0;
    const Progress p = Progress::fromJson(
        parse(
            R"({"level":"B1","known":["a",5,"b",null],"unknown":[true,"c"],)"
            R"("saved":[{"w":"gut"},{"m":"no word"},"text",{"w":"haus","t":"late"},{"w":"see"}]})"),
        &dropped);
    QCOMPARE(p.level, QStringLiteral("B1"));
    QCOMPARE(p.known.list(), (QStringList{"a", "b"}));
    QCOMPARE(p.unknown.list(), QStringList{"c"});
    QCOMPARE(p.saved.size(), 2);
    QCOMPARE(p.saved[0].w, QStringLiteral("gut"));
    QCOMPARE(p.saved[1].w, QStringLiteral("see"));
    // Two from known (5 and null), one from unknown (true) and three from saved: the row without a
    // word, the plain text and the row whose time is text.
    QCOMPARE(dropped, 6);
}

// Runs the tests without a GUI. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
