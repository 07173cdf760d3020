// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/dictionary.h"
#include "services/net.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/wait.h"

#include <QTest>
#include <QUrlQuery>

// Runs the lookup and translation calls against a local fake server and checks both what they
// return and which requests they send. A test puts ready replies into the pages, google and memory
// hashes, makes its calls, and compares the results and the server's request log. The handlers
// routed in initTestCase read the hashes when a request arrives, so a test can change a reply
// between two calls. Hashes, log and the services' memos carry over from one test to the next, so
// request counts are taken as differences or for words that belong to one test.
Q_DECLARE_METATYPE(FakeServer::Response)
Q_DECLARE_METATYPE(DictEntry)

// The three services on one fake server. The memos live for the whole run, so every test
// looks up words of its own.
namespace {

// Serves as the route's prefix, as the filter on the request log and as the length to cut off to
// get the word, so it has to end with the slash.
const QString definitionPath = QStringLiteral("/api/rest_v1/page/definition/");

Json block(const char* partOfSpeech, std::initializer_list<const char*> definitions)
{
    // Starting from an explicit array makes a block without definitions carry [] and not null; the
    // "Verb" blocks with an empty list depend on it.
    Json defs = Json::array();
    for (const char* d : definitions)
        defs.push_back({{"definition", d}});
    return {{"partOfSpeech", partOfSpeech}, {"definitions", defs}};
}

Json section(const char* lang, std::initializer_list<Json> blocks)
{
    return Json{{lang, Json(blocks)}};
}

// Each piece becomes the first element of its own segment: {"block", "head "} gives [[["block",
// "source", null, null, 3], ["head ", "source", null, null, 3]], null, "de"]. The code under test
// has to join the pieces itself.
Json googleReply(std::initializer_list<const char*> pieces)
{
    Json segments = Json::array();
    for (const char* p : pieces)
        segments.push_back({p, "source", nullptr, nullptr, 3});
    return Json::array({segments, nullptr, "de"});
}

Json myMemoryReply(const char* text)
{
    return {{"responseData", {{"translatedText", text}, {"match", 0.9}}}, {"responseStatus", 200}};
}

// Builds the expected value for a comparison. Passing {} as the lemma means no lemma, not an empty
// one.
DictEntry entry(std::optional<QString> lemma, QList<Sense> senses,
                const char* source = "Wiktionary")
{
    return DictEntry{std::move(lemma), std::move(senses), QString::fromLatin1(source)};
}

} // namespace

// QtTest runs the slots in the order declared here, after initTestCase, and a slot ending in _data
// supplies the rows of its namesake. The order matters for emptyWordAsksNothing, which expects an
// untouched request log.
class TestDictionary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void emptyWordAsksNothing();
    void caseCandidates_data();
    void caseCandidates();
    void followsAnInflectedFormToItsLemma();
    void lemmaLinks_data();
    void lemmaLinks();
    void realDefinitionBesideANoteFetchesNoLemma();
    void cleansAndCapsPages();
    void translationStandsInForAMissingPage();
    void translationEqualToTheWordIsNoEntry();
    void answeredNoneIsRemembered();
    void failuresAreNotRemembered_data();
    void failuresAreNotRemembered();
    void translateFallsBack_data();
    void translateFallsBack();
    void failedMyMemoryIsAskedAgain();
    void languageCodes();
    void shortGloss_data();
    void shortGloss();

private:
    // Counts over the whole run, so take the difference of two calls when other tests use the same
    // path.
    int requests(const QString& path) const { return server.count(path); }
    // The word is given unescaped, as in "Zürich" or "ice cream". The count is absolute and means
    // something just for a word no other test asks for.
    int pageRequests(const QString& word) const { return server.count(definitionPath + word); }

    TestHome home;
    FakeServer server;
    QHash<QString, FakeServer::Response> pages;  // by word
    QHash<QString, FakeServer::Response> google; // by text
    QHash<QString, FakeServer::Response> memory; // by text
    const Lang de = langById("de");
    const Lang es = langById("es");
};

void TestDictionary::initTestCase()
{
    // All three services get the same base address; the paths routed below tell them apart. This
    // has to happen before the first lookup or translation.
    for (const char* name :
         {"MIRSA_WIKTIONARY_BASE", "MIRSA_TRANSLATE_BASE", "MIRSA_MYMEMORY_BASE"})
        qputenv(name, server.base().toUtf8());
    // The route covers every path below the prefix, and the rest of the path is the key into
    // pages. A word without an entry gets a 404, which counts as the answer "no such page" and not
    // as a failure, unlike the 429 and 503 replies used further down.
    server.route(definitionPath + "*", [this](const FakeServer::Request& r) {
        return pages.value(r.path().mid(definitionPath.size()),
                           FakeServer::json({{"title", "Not found."}}, 404));
    });
    // Unless a test says otherwise, translations give the text back, as for names.
    server.route("/translate_a/single", [this](const FakeServer::Request& r) {
        // The text arrives percent-escaped in the query; full decoding turns it back into the key
        // the tests insert, with its spaces, umlauts and question marks.
        const QString q = QUrlQuery(r.url).queryItemValue("q", QUrl::FullyDecoded);
        // The temporary bytes of q live to the end of the statement, and by then googleReply has
        // copied them into the JSON. Echoing the text makes lookup find no entry, because a
        // translation equal to the word is dropped.
        return google.value(q, FakeServer::json(googleReply({q.toUtf8().constData()})));
    });
    server.route("/get", [this](const FakeServer::Request& r) {
        const QString q = QUrlQuery(r.url).queryItemValue("q", QUrl::FullyDecoded);
        return memory.value(q, FakeServer::json(myMemoryReply("")));
    });
}

void TestDictionary::emptyWordAsksNothing()
{
    QCOMPARE(wait(lookup("", de)), std::nullopt);
    // Compares with zero and not with an earlier count, so this test has to stay ahead of those
    // that send requests.
    QCOMPARE(server.requests.size(), 0);
}

// Each row names the one page that exists and the exact pages asked for, in order. The spellings
// are the word as typed, then in lower case, then capitalised, without repeats: "GATO" gives GATO,
// gato, Gato, while "Casa" gives just Casa and casa.
void TestDictionary::caseCandidates_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("capital at a sentence start") << "Casa"
                                                 << "casa" << QStringList{"Casa", "casa"};
    QTest::newRow("capitalised noun") << "perro"
                                      << "Perro" << QStringList{"perro", "Perro"};
    QTest::newRow("shouted") << "GATO"
                             << "Gato" << QStringList{"GATO", "gato", "Gato"};
    QTest::newRow("lower case, no page: asked twice") << "mesa"
                                                      << "" << QStringList{"mesa", "Mesa"};
}

void TestDictionary::caseCandidates()
{
    QFETCH(QString, word);
    QFETCH(QString, page);
    QFETCH(QStringList, asked);
    // Entries stay in pages for later rows, so no row may use a word whose pages an earlier row
    // has added.
    if (!page.isEmpty())
        pages.insert(page, FakeServer::json(section("es", {block("Noun", {"a thing"})})));
    // The log holds the requests of earlier tests too; reading starts from this mark.
    const qsizetype before = server.requests.size();
    const auto found = wait(lookup(word, es));
    QStringList paths;
    // When no page is found, lookup goes on to the translation services on the same server. Their
    // requests are left out here, since this test is about the order of page requests.
    for (qsizetype i = before; i < server.requests.size(); ++i)
        if (server.requests[i].path().startsWith(definitionPath))
            paths << server.requests[i].path().mid(definitionPath.size());
    QCOMPARE(paths, asked);
    // The default translation echoes the word and so gives no entry; a value here therefore proves
    // that a page was read.
    QCOMPARE(found.has_value(), !page.isEmpty());
    if (found) QCOMPARE(found->shortGloss(), QStringLiteral("a thing"));
}

void TestDictionary::followsAnInflectedFormToItsLemma()
{
    pages.insert("Katzen",
                 FakeServer::json(section(
                     "de", {block("Noun", {"<span class=\"form-of\">plural of <a "
                                           "href=\"/wiki/Katze#German\">Katze</a></span>"})})));
    pages.insert("Katze", FakeServer::json(section(
                              "de", {block("Noun", {"<a href=\"/wiki/cat\">cat</a>", "female cat"}),
                                     block("Verb", {})})));
    // The sole definition on the "Katzen" page is a note about the form, so lookup follows its
    // link. The "#German" part of the link has to go before the page "Katze" can be found.
    const auto found = wait(lookup("Katzen", de));
    // The lemma's senses come first and the form's own note last, so the short gloss is "cat" and
    // not "plural of Katze". The lemma's "Verb" block has no definitions and leaves no sense.
    QCOMPARE(found,
             entry("Katze", {{"Noun", {"cat", "female cat"}}, {"Noun", {"plural of Katze"}}}));
    QCOMPARE(found->shortGloss(), QStringLiteral("cat"));
    QCOMPARE(pageRequests("Katze"), 1);
}

// The definitions are raw HTML as a page would hold them. An empty lemma column means that no link
// in the definition qualifies.
void TestDictionary::lemmaLinks_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QString>("lemma");
    // The first link names a page with a colon, "Appendix:Glossary", and is passed over; the lemma
    // comes from the next one.
    QTest::newRow("a glossary link first")
        << "Bäume"
        << QByteArray("<a href=\"/wiki/Appendix:Glossary#plural\">plural</a> of "
                      "<a href=\"/wiki/Baum#German\">Baum</a>")
        << "Baum";
    QTest::newRow("underscores and escapes")
        << "Eiscremes" << QByteArray("plural of <a href=\"/wiki/ice_cream\">ice cream</a>")
        << "ice cream";
    // %C3%9F is the UTF-8 form of ß, so the escapes have to be decoded as UTF-8 to give "Straße".
    QTest::newRow("percent-escapes")
        << "Straßen" << QByteArray("plural of <a href=\"/wiki/Stra%C3%9Fe\">Straße</a>")
        << "Straße";
    // The note starts with a blank and with "first/third-person", and still has to be recognised
    // as a note for the lemma page to be asked for.
    QTest::newRow("a grammar note without the word of")
        << "ginge"
        << QByteArray(" first/third-person singular subjunctive II of "
                      "<a href=\"/wiki/gehen\">gehen</a>")
        << "gehen";
    QTest::newRow("only colon links")
        << "Dinge" << QByteArray("plural of <a href=\"/wiki/Talk:Ding\">x</a>") << "";
}

void TestDictionary::lemmaLinks()
{
    QFETCH(QString, word);
    QFETCH(QByteArray, definition);
    QFETCH(QString, lemma);
    pages.insert(word, FakeServer::json(section("de", {block("Noun", {definition.constData()})})));
    // The lemma pages do not exist: the form's own entry is kept, its lemma still set.
    const auto found = wait(lookup(word, de));
    QVERIFY(found);
    QCOMPARE(found->lemma, lemma.isEmpty() ? std::nullopt : std::optional(lemma));
    QCOMPARE(found->senses.size(), 1);
    // The expected text comes from net::stripHtml itself, so this checks that lookup passes
    // definitions through it, not what the helper makes of them.
    QCOMPARE(found->senses[0].definitions, QStringList{net::stripHtml(definition)});
    if (!lemma.isEmpty()) QCOMPARE(pageRequests(lemma), 1);
}

// One real definition among the senses is enough to skip the second request. The lemma is still
// read from the note and set, and the short gloss passes over the note although it comes first.
void TestDictionary::realDefinitionBesideANoteFetchesNoLemma()
{
    pages.insert(
        "Schlössern",
        FakeServer::json(section(
            "de", {block("Noun", {"dative plural of <a href=\"/wiki/Schloss\">Schloss</a>"}),
                   block("Verb", {"to lock up (a castle)"})})));
    const auto found = wait(lookup("Schlössern", de));
    QVERIFY(found);
    QCOMPARE(found->lemma, std::optional<QString>("Schloss"));
    QCOMPARE(found->senses.size(), 2);
    QCOMPARE(found->shortGloss(), QStringLiteral("to lock up (a castle)"));
    QCOMPARE(pageRequests("Schloss"), 0);
}

void TestDictionary::cleansAndCapsPages()
{
    // Each piece of this page tests one rule: another language's section is ignored, tags and
    // entities are turned into plain text, and a block without a part of speech is kept with an
    // empty one.
    pages.insert(
        "Bank",
        FakeServer::json(Json{
            {"en", Json::array({block("Noun", {"not this"})})},
            {"de", Json::array({block("Noun", {"<b>bench</b>", "bank &amp; co", "  ", "c", "d"}),
                                {{"definitions", Json::array({{{"definition", "no part"}}})}},
                                block("Verb", {}),
                                block("Adverb", {"fourth block"})})}}));
    const auto found = wait(lookup("Bank", de));
    // Of the five "Noun" definitions the first two remain; the blank third one does not make room
    // for "c". In the same way the empty "Verb" block does not make room for the fourth block.
    QCOMPARE(found, entry(std::nullopt, {{"Noun", {"bench", "bank & co"}}, {"", {"no part"}}}));
}

void TestDictionary::translationStandsInForAMissingPage()
{
    // No page exists for either spelling, so the translation is used. The pieces are joined
    // without a separator and then trimmed: "block" and "head " give "blockhead".
    google.insert("Quatschkopf", FakeServer::json(googleReply({"block", "head "})));
    const auto found = wait(lookup("Quatschkopf", de));
    QCOMPARE(found, entry(std::nullopt, {{"translation", {"blockhead"}}}, "MyMemory"));
}

void TestDictionary::translationEqualToTheWordIsNoEntry()
{
    // Neither page has a German section, and the translation differs only in case.
    pages.insert("Zürich", FakeServer::json(section("en", {block("Proper noun", {"a city"})})));
    google.insert("Zürich", FakeServer::json(googleReply({"zürich"})));
    QCOMPARE(wait(lookup("Zürich", de)), std::nullopt);
    QCOMPARE(pageRequests("Zürich"), 1);
    QCOMPARE(pageRequests("zürich"), 1);
}

void TestDictionary::answeredNoneIsRemembered()
{
    QCOMPARE(wait(lookup("Xylofonbauer", de)), std::nullopt);
    const qsizetype asked = server.requests.size();
    // The page appears after the first answer. That the second lookup still finds nothing, and
    // sends nothing, shows that the negative answer came from the memo.
    pages.insert("Xylofonbauer", FakeServer::json(section("de", {block("Noun", {"maker"})})));
    QCOMPARE(wait(lookup("Xylofonbauer", de)), std::nullopt);
    QCOMPARE(server.requests.size(), asked);
}

void TestDictionary::failuresAreNotRemembered_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<FakeServer::Response>("fault");
    FakeServer::Response closed;
    closed.fault = FakeServer::Fault::Close;
    QTest::newRow("connection lost") << "Fenster" << closed;
    QTest::newRow("server error") << "Tisch" << FakeServer::text("busy", 503);
    QTest::newRow("rate limited") << "Stuhl" << FakeServer::text("slow down", 429);
}

void TestDictionary::failuresAreNotRemembered()
{
    QFETCH(QString, word);
    QFETCH(FakeServer::Response, fault);
    // Everything fails at once, as when the machine goes offline.
    const QString lower = word.toLower();
    // A capitalised word is looked up in these two spellings, so both have to fail. The
    // translation is asked for with the word as typed, which is why the other two hashes need one
    // entry each.
    for (const QString& w : {word, lower})
        pages.insert(w, fault);
    google.insert(word, fault);
    memory.insert(word, fault);
    QCOMPARE(wait(lookup(word, de)), std::nullopt);
    bool raised = false;
    try {
        // lookup turns a failure into "no entry", while lookupOrFail throws it. The throw also
        // shows that the lookup before left no "none" in the memo, or this call would have
        // returned quietly.
        wait(lookupOrFail(word, de));
    } catch (const Failure&) {
        raised = true;
    }
    QVERIFY(raised);

    // Back online: the word is found.
    pages.insert(word, FakeServer::json(section("de", {block("Noun", {"found again"})})));
    const auto found = wait(lookup(word, de));
    QVERIFY(found);
    QCOMPARE(found->shortGloss(), QStringLiteral("found again"));
}

void TestDictionary::translateFallsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FakeServer::Response>("googleAnswer");
    QTest::addColumn<FakeServer::Response>("memoryAnswer");
    QTest::addColumn<QString>("expected"); // "-" for none
    const auto mm = [](const char* t) { return FakeServer::json(myMemoryReply(t)); };
    // Joining gives " Good morning. How are you? "; trimming then takes the outer blanks and
    // leaves the one between the pieces. "unused" would show up if MyMemory's reply were taken
    // after a good answer from Google.
    QTest::newRow("pieces joined and trimmed")
        << "Guten Morgen. Wie geht's?"
        << FakeServer::json(googleReply({" Good morning. ", "How are you? "})) << mm("unused")
        << "Good morning. How are you?";
    QTest::newRow("Google fails: MyMemory, HTML stripped")
        << "Ich bin müde." << FakeServer::text("no", 500) << mm("I am <b>tired</b>.")
        << "I am tired.";
    // A reply that is blank after trimming counts as no translation, just like a failed request,
    // and leads on to MyMemory.
    QTest::newRow("Google empty: MyMemory")
        << "Na ja." << FakeServer::json(googleReply({" "})) << mm("Oh well.") << "Oh well.";
    QTest::newRow("Google not an array: MyMemory")
        << "Tschüss" << FakeServer::json({{"error", 1}}) << mm("Bye") << "Bye";
    // The notice comes as an ordinary reply in the place of the translated text, so it has to be
    // recognised by its wording, whatever the case, and must not be shown as a translation.
    QTest::newRow("warning in any case")
        << "Quota" << FakeServer::text("no", 429)
        << mm("MyMemory warning: YOU USED ALL AVAILABLE FREE TRANSLATIONS FOR TODAY") << "-";
    QTest::newRow("nothing from MyMemory") << "Leer" << FakeServer::text("no", 500)
                                           << FakeServer::json({{"responseData", nullptr}}) << "-";
}

void TestDictionary::translateFallsBack()
{
    QFETCH(QString, text);
    QFETCH(FakeServer::Response, googleAnswer);
    QFETCH(FakeServer::Response, memoryAnswer);
    QFETCH(QString, expected);
    google.insert(text, googleAnswer);
    memory.insert(text, memoryAnswer);
    const auto want = expected == "-" ? std::nullopt : std::optional(expected);
    QCOMPARE(wait(translate(text, de)), want);
    // An answer, even an empty one, is remembered.
    const qsizetype asked = server.requests.size();
    QCOMPARE(wait(translate(text, de)), want);
    // This holds as well for the rows where Google failed: once MyMemory has answered, neither
    // service is asked again for that text.
    QCOMPARE(server.requests.size(), asked);
}

// When both services fail, nothing is remembered. The second call therefore reaches MyMemory again
// and gets the new reply, which makes two requests to "/get".
void TestDictionary::failedMyMemoryIsAskedAgain()
{
    const int before = requests("/get");
    google.insert("Schade", FakeServer::text("no", 503));
    memory.insert("Schade", FakeServer::text("no", 503));
    QCOMPARE(wait(translate("Schade", de)), std::nullopt);
    memory.insert("Schade", FakeServer::json(myMemoryReply("Too bad")));
    QCOMPARE(wait(translate("Schade", de)), std::optional<QString>("Too bad"));
    QCOMPARE(requests("/get") - before, 2);
}

void TestDictionary::languageCodes()
{
    // Norwegian has the id "no" here, but its definitions are read from the "nb" section; the "no"
    // section is there to catch a lookup by the plain id.
    pages.insert("hus", FakeServer::json(Json{{"no", Json::array({block("Noun", {"wrong"})})},
                                              {"nb", Json::array({block("Noun", {"house"})})}}));
    const auto found = wait(lookup("hus", langById("no")));
    QVERIFY(found);
    QCOMPARE(found->shortGloss(), QStringLiteral("house"));

    // Google has to fail so that one call sends a request to each service, and both language codes
    // can be checked below.
    google.insert("你好", FakeServer::text("no", 503));
    memory.insert("你好", FakeServer::json(myMemoryReply("Hello")));
    QCOMPARE(wait(translate("你好", langById("zh"))), std::optional<QString>("Hello"));
    // Searches from the end, because earlier tests have logged requests to the same paths with
    // other languages. If there is none, the empty query makes the comparisons fail.
    const auto lastOf = [this](const QString& path) {
        for (qsizetype i = server.requests.size() - 1; i >= 0; --i)
            if (server.requests[i].path() == path) return QUrlQuery(server.requests[i].url);
        return QUrlQuery();
    };
    QCOMPARE(lastOf("/translate_a/single").queryItemValue("sl"), QStringLiteral("zh"));
    QCOMPARE(lastOf("/translate_a/single").queryItemValue("tl"), QStringLiteral("en"));
    // Full decoding makes the bar compare as plain text, whether or not it was percent-encoded in
    // the request.
    QCOMPARE(lastOf("/get").queryItemValue("langpair", QUrl::FullyDecoded),
             QStringLiteral("zh-CN|en"));
}

void TestDictionary::shortGloss_data()
{
    QTest::addColumn<DictEntry>("entry");
    QTest::addColumn<QString>("gloss");
    QTest::newRow("first real definition")
        << entry("Hund", {{"Noun", {"plural of Hund"}}, {"Noun", {"dog", "hound"}}}) << "dog";
    // Leading blanks and capitals do not hide a note, and a note need not name a lemma: "Plural"
    // alone is one.
    QTest::newRow("grammar-only notes are passed over")
        << entry({}, {{"Verb", {"  third-person singular present", "Plural", "to go"}}}) << "to go";
    QTest::newRow("several persons")
        << entry({}, {{"Verb", {"first/third-person preterite", "went"}}}) << "went";
    // The grammar word has to match as a whole word, or "pluralism" would be taken for a note
    // beginning with "plural".
    QTest::newRow("a word that only starts like a note")
        << entry({}, {{"Noun", {"pluralism", "x"}}}) << "pluralism";
    // Both definitions count as notes, "alternative spelling of x" included; otherwise that one
    // would be the gloss. With nothing better, the first one is used.
    QTest::newRow("only notes: the first")
        << entry({}, {{"Verb", {"imperative of gehen"}}, {"Verb", {"alternative spelling of x"}}})
        << "imperative of gehen";
    QTest::newRow("no senses") << entry({}, {}) << "";
    // Falling back to the first definition has to cope with a first sense that has none.
    QTest::newRow("a first sense without definitions")
        << entry({}, {{"Noun", {}}, {"Noun", {"plural of Haus"}}}) << "";
}

void TestDictionary::shortGloss()
{
    // QFETCH names the variable after the column, so within this function entry hides the helper
    // of the same name.
    QFETCH(DictEntry, entry);
    QFETCH(QString, gloss);
    QCOMPARE(entry.shortGloss(), gloss);
}

// Runs with a QCoreApplication, which supplies the event loop for the server and the requests
// without needing a display.
QTEST_GUILESS_MAIN(TestDictionary)
#include "test_dictionary.moc"
