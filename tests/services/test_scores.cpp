// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/store.h"
#include "support/fake_server.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/wait.h"
#include "word_lists.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// An SRT file of `cues` lines of eight listed words each.
QByteArray srt(int cues, int offset = 0)
{
    const QStringList words = filler(400);
    QByteArray out;
    // Word numbers wrap at 300: with offset 0, cue 37 uses words 296 to 299 and then 0 to 3. Cues
    // start 2 s apart, 30 to a minute, so i = 31 starts at 00:01:02. Each cue adds eight tokens,
    // which the token counts in the tests rely on: 60 cues make 480.
    for (int i = 0; i < cues; ++i) {
        QStringList line;
        for (int w = 0; w < 8; ++w)
            line << words[(offset + i * 8 + w) % 300];
        out += QByteArray::number(i + 1) + "\n" +
               QStringLiteral("00:%1:%2,000 --> 00:%1:%2,900\n")
                   .arg(i / 30, 2, 10, QLatin1Char('0'))
                   .arg(i % 30 * 2, 2, 10, QLatin1Char('0'))
                   .toUtf8() +
               line.join(' ').toUtf8() + "\n\n";
    }
    return out;
}

// Builds the least a title needs for the queue. It has no episodes, so a series "tt5" is scored
// under tt5:1:1, the id the tests then ask for.
Meta title(const QString& id, const QString& type = "movie")
{
    Meta m;
    m.id = id;
    m.type = type;
    m.name = id;
    return m;
}

// The marker keeps a file that is absent apart from one that is empty or holds "null", which is
// the stored form of "tried, no level".
QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}

} // namespace

// Lets a response be used as a test data column and read back with QFETCH.
Q_DECLARE_METATYPE(FakeServer::Response)

class TestScores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test and each data row, so no scores,
    // routes or requests carry over.
    void init();
    void cleanup();
    void scoreFileNames_data();
    void scoreFileNames();
    void levelsLocallyAndStores();
    void newestFirstThreeAtOnce();
    void onlyGoodFilesCount();
    void filesInAnyCodeOfTheLanguage_data();
    void filesInAnyCodeOfTheLanguage();
    void seriesFallsBackToLaterEpisodes();
    void missingFileRecordsNoLevel();
    void oversizedFileRecordsNoLevel_data();
    void oversizedFileRecordsNoLevel();
    void tooBusyPausesTheQueue();
    void queueRules();
    void sharedServerAnswers();
    void busyServerMovesUrgentTitlesHome();
    void unreachableServerLevelsHere();
    void oversizedSharedAnswerLevelsHere();
    void unreadableServerAnswerLevelsHere();
    void urgentPendingTitleIsAskedAgainSoon();
    void estimateDoesNotReplaceAScore();
    void sessionGoesToTheAppsServerOnly_data();
    void sessionGoesToTheAppsServerOnly();

private:
    void offer(const QString& type, const QString& id,
               const QList<std::pair<QString, QByteArray>>& files);
    // The state uses the other two: it keeps its files in the home and sends its requests to the
    // server. It is therefore made last and released first.
    std::unique_ptr<TestHome> home;
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<AppState> state;
};

void TestScores::init()
{
    home = std::make_unique<TestHome>();
    server = std::make_unique<FakeServer>();
    // The addresses are set before the AppState exists, so its downloads go to the fake server and
    // not to the real services.
    qputenv("MIRSA_OPENSUBTITLES_BASE", server->url("/os").toUtf8());
    qputenv("MIRSA_FREQ_BASE", server->url("/freq").toUtf8());
    // German is the language being learned in most tests. The English list is there for the
    // estimates made from English files.
    server->route("/freq/de/de_50k.txt", FakeServer::text(listText(filler(2000)).toUtf8()));
    server->route("/freq/en/en_50k.txt", FakeServer::text(listText(filler(2000)).toUtf8()));
    // A title that was not offered gets an empty subtitle list. The routes set by offer are more
    // specific and must win over this pattern.
    server->route("/os/subtitles/*", FakeServer::json({{"subtitles", Json::array()}}));
    {
        // The block releases the settings object before the AppState reads the language.
        auto prefs = home->prefs();
        prefs->setValue("lang", "de");
    }
    state = std::make_unique<AppState>();
    wait(state->init());
    // Waits run at a hundredth of their length: a pause of 180 s takes 1.8 s and a round of 12 s
    // takes 120 ms.
    StateTestSeam::scaleTimers(*state, 0.01);
}

void TestScores::cleanup()
{
    // The state goes first, while the server and the home folder it uses still exist.
    state.reset();
    server.reset();
    home.reset();
}

// Serves each file and then the list that names them. For tt5:1:1 the first file is
// /files/tt5-1-1-0.srt. Tests build that path themselves to replace a file or count its downloads,
// so its form must stay as it is.
void TestScores::offer(const QString& type, const QString& id,
                       const QList<std::pair<QString, QByteArray>>& files)
{
    Json list = Json::array();
    int n = 0;
    for (const auto& [lang, body] : files) {
        const QString path =
            QStringLiteral("/files/%1-%2.srt").arg(QString(id).replace(':', '-')).arg(n++);
        server->route(path, FakeServer::text(body));
        // The counter has already moved on here, so the file whose path ends in -0 has the id 1.
        list.push_back({{"id", std::to_string(n)},
                        {"url", server->url(path).toStdString()},
                        {"lang", lang.toStdString()}});
    }
    // Offering a title again replaces its earlier answer, which tooBusyPausesTheQueue uses to turn
    // a 429 into a list.
    server->route(QStringLiteral("/os/subtitles/%1/%2.json").arg(type, id),
                  FakeServer::json({{"subtitles", list}}));
}

void TestScores::scoreFileNames_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("file");
    // Colons in an id become underscores, so tt0000000:1:1 gives the name tt0000000_1_1 after the
    // language.
    QTest::newRow("series episode") << "de"
                                    << "tt0000000:1:1"
                                    << "de_tt0000000_1_1.json";
    QTest::newRow("film") << "es"
                          << "tt1"
                          << "es_tt1.json";
    QTest::newRow("podcast") << "fr"
                             << "pod_12345"
                             << "fr_pod_12345.json";
    QTest::newRow("odd characters are encoded") << "de"
                                                << "tb_4 x"
                                                << "de_tb_4%20x.json";
    // An id that could lead out of the score folder gets an empty path. This row has both slashes
    // and double dots; the next two test a backslash and double dots alone.
    QTest::newRow("slash refused") << "de"
                                   << "../../etc/passwd"
                                   << "";
    QTest::newRow("backslash refused") << "de"
                                       << "a\\b"
                                       << "";
    QTest::newRow("dots refused") << "de"
                                  << "x..y"
                                  << "";
}

void TestScores::scoreFileNames()
{
    QFETCH(QString, lang);
    QFETCH(QString, id);
    QFETCH(QString, file);
    const QString path = state->scoreFile(lang, id);
    QCOMPARE(path.isEmpty() ? QString() : QFileInfo(path).fileName(), file);
    // Besides the name, the folder is checked: an accepted id must land directly in scores4.
    if (!path.isEmpty())
        QCOMPARE(QFileInfo(path).absolutePath(),
                 QFileInfo(home->path("scores4")).absoluteFilePath());
}

void TestScores::levelsLocallyAndStores()
{
    // The English file comes first in the list, yet the German one must be used, which the source
    // "subtitles" shows below.
    offer("movie", "tt1", {{"eng", srt(60)}, {"deu", srt(60)}});
    QSignalSpy spy(state.get(), &AppState::scoreStored);
    state->queueScore(title("tt1"));
    // The title counts as being scored as soon as queueScore returns, so waiting for isScoring to
    // turn false cannot end too early.
    QVERIFY(state->isScoring("tt1"));
    QCOMPARE(state->levellingLeft("de"), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!state->isScoring("tt1"), 10000);
    const auto score = state->scoreOf("tt1");
    QVERIFY(score);
    QCOMPARE(score->source, QStringLiteral("subtitles"));
    QCOMPARE(score->tokens, 480);
    QCOMPARE(state->scoredCount(), 1);
    QVERIFY(fileText(home->path("scores4/de_tt1.json")).startsWith("{\"level\""));
    QVERIFY(fileText(home->path("player.log"))
                .contains(QRegularExpression("score tt1 de -> \\S+ \\(subtitles\\) in \\d+ ms")));
    QVERIFY(spy.count() >= 1);
    // A new run reads it back from the file.
    AppState again;
    // The second AppState shares the home folder but has scored nothing itself, so its 480 tokens
    // can only come from the stored file.
    wait(again.init());
    QCOMPARE(again.scoreOf("tt1", "de")->tokens, 480);
    QVERIFY(again.triedScore("tt1", "de"));
}

void TestScores::newestFirstThreeAtOnce()
{
    // The first three take 0.5, 1 and 1.5 s, so the slots they free come apart and the order
    // the others start in shows at the server, however loaded the machine.
    for (int i = 1; i <= 6; ++i) {
        offer("movie", QString("tt%1").arg(i), {{"deu", srt(60, i)}});
        // Replaces the plain file served by offer with a delayed one. Titles 4 to 6 get no delay.
        FakeServer::Response slow = FakeServer::text(srt(60, i));
        slow.delayMs = i <= 3 ? 500 * i : 0;
        server->route(QString("/files/tt%1-0.srt").arg(i), slow);
    }
    for (int i = 1; i <= 6; ++i)
        state->queueScore(title(QString("tt%1").arg(i)));
    QCOMPARE(state->levellingLeft("de"), 6);
    QTRY_COMPARE_WITH_TIMEOUT(state->levellingLeft("de"), 0, 20000);
    QStringList order;
    // The subtitle list is the first thing asked for per title, so these requests show the order
    // of starting. The base name of /os/subtitles/movie/tt1.json is tt1.
    for (const auto& r : server->requests)
        if (r.path().startsWith("/os/subtitles/")) order << QFileInfo(r.path()).baseName();
    // Started together, they may reach the server in any order.
    QStringList first = order.mid(0, 3);
    first.sort();
    QCOMPARE(first, (QStringList{"tt1", "tt2", "tt3"}));
    // The first three started at once because slots were free. Of those left waiting, the one
    // queued last goes first.
    QCOMPARE(order.mid(3), (QStringList{"tt6", "tt5", "tt4"}));
}

void TestScores::onlyGoodFilesCount()
{
    // A file of other words (unlisted: unk too high) is passed over; so is one of 5 cues.
    QByteArray foreign;
    // With 40 cues this file is as long as the good one, so only its unlisted words can rule it
    // out. The seconds run from 10 to 49 and need no padding.
    for (int i = 0; i < 40; ++i)
        foreign += QByteArray::number(i + 1) + "\n00:00:" + QByteArray::number(10 + i) +
                   ",000 --> 00:00:" + QByteArray::number(10 + i) +
                   ",900\nxylo zyxw wvut vuts tsrq srqp rqpo qpon\n\n";
    offer("movie", "tt2", {{"deu", foreign}, {"deu", srt(5)}, {"deu", srt(40)}});
    state->queueScore(title("tt2"));
    QTRY_VERIFY_WITH_TIMEOUT(!state->isScoring("tt2"), 10000);
    // 40 cues of eight words: only the third file was counted.
    QCOMPARE(state->scoreOf("tt2")->tokens, 320);
    // A film whose only good file has fewer than 300 tokens gets no level, English estimate
    // included.
    offer("movie", "tt3", {{"deu", srt(31)}, {"eng", srt(31)}});
    state->queueScore(title("tt3"));
    QTRY_VERIFY_WITH_TIMEOUT(!state->isScoring("tt3"), 10000);
    QVERIFY(!state->scoreOf("tt3"));
    // The failed attempt is stored as null, which marks the title as tried.
    QCOMPARE(fileText(home->path("scores4/de_tt3.json")), QStringLiteral("null"));
}

void TestScores::filesInAnyCodeOfTheLanguage_data()
{
    QTest::addColumn<QString>("lang");     // the learner's language
    QTest::addColumn<QString>("fileLang"); // the only file's label
    QTest::addColumn<QString>("source");   // of the level; empty: the file is not used
    // Labels may be two-letter codes or either of the three-letter forms, such as deu and ger, in
    // any case. English serves only as an estimate, and a file in another language or without a
    // label is left alone.
    const QList<std::array<const char*, 3>> rows{
        {"de", "deu", "subtitles"},
        {"de", "ger", "subtitles"},
        {"de", "de", "subtitles"},
        {"de", "GER", "subtitles"},
        {"fr", "fre", "subtitles"},
        {"nl", "dut", "subtitles"},
        {"el", "gre", "subtitles"},
        {"ro", "rum", "subtitles"},
        {"cs", "cze", "subtitles"},
        {"pt", "pob", "subtitles"},
        {"pt", "por", "subtitles"},
        {"pt", "pt", "subtitles"},
        {"de", "eng", "english"},
        {"de", "en", "english"},
        {"de", "fre", ""},
        {"fr", "ger", ""},
        {"de", "", ""},
    };
    for (const auto& [lang, file, source] : rows)
        QTest::addRow("%s, file %s", lang, file) << lang << file << source;
}

void TestScores::filesInAnyCodeOfTheLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, fileLang);
    QFETCH(QString, source);
    // The rows use languages beyond the two lists set in init, so one pattern serves a word list
    // for each of them.
    server->route("/freq/*", FakeServer::text(listText(filler(2000)).toUtf8()));
    state->setLang(lang);
    offer("movie", "tt50", {{fileLang, srt(60)}});
    state->queueScore(title("tt50"));
    QTRY_VERIFY_WITH_TIMEOUT(!state->isScoring("tt50"), 10000);
    // A file with an unusable label is not even downloaded, since the label alone decides.
    QCOMPARE(server->count("/files/tt50-0.srt"), source.isEmpty() ? 0 : 1);
    const auto score = state->scoreOf("tt50");
    QCOMPARE(score ? score->source : QString(), source);
}

void TestScores::seriesFallsBackToLaterEpisodes()
{
    // Episode 1 has too few cues. Episodes 2 and 3 have 200 tokens each, too few alone but enough
    // together. The offset gives episode 3 words 50 to 249 instead of 0 to 199.
    offer("series", "tt5:1:1", {{"deu", srt(5)}});
    offer("series", "tt5:1:2", {{"deu", srt(25)}});
    offer("series", "tt5:1:3", {{"deu", srt(25, 50)}});
    state->queueScore(title("tt5", "series"));
    // The level is kept under the first episode's id even though its tokens come from later ones.
    QTRY_VERIFY_WITH_TIMEOUT(!state->isScoring("tt5:1:1"), 15000);
    const auto score = state->scoreOf("tt5:1:1");
    QVERIFY(score);
    QCOMPARE(score->tokens, 400); // episodes 2 and 3 together
    // With no German files at all, the English ones give an estimate.
    offer("movie", "tt6", {{"eng", srt(50)}});
    state->queueScore(title("tt6"));
    QTRY_VERIFY_WITH_TIMEOUT(!state->isScoring("tt6"), 10000);
    QCOMPARE(state->scoreOf("tt6")->source, QStringLiteral("english"));
    QVERIFY(state->scoreOf("tt6")->estimated());
}

void TestScores::missingFileRecordsNoLevel()
{
    offer("movie", "tt7", {{"deu", srt(50)}});
    // The list still names the file, but fetching it now fails. A 404 is final, so null is stored,
    // whereas a 429 stores nothing.
    server->route("/files/tt7-0.srt", FakeServer::text("gone", 404));
    state->queueScore(title("tt7"));
    QTRY_VERIFY_WITH_TIMEOUT(!state->isScoring("tt7"), 10000);
    QVERIFY(state->triedScore("tt7"));
    QCOMPARE(fileText(home->path("scores4/de_tt7.json")), QStringLiteral("null"));
    QVERIFY(fileText(home->path("player.log")).contains("score tt7 de failed: HTTP 404"));
}

void TestScores::oversizedFileRecordsNoLevel_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<FakeServer::Response>("response");
    QTest::newRow("endless") << "tt50" << FakeServer::endless();
    // 20 << 20 is 20,971,520 bytes, so this answer is too large by a single byte.
    QTest::newRow("a byte over 20 MiB") << "tt51" << FakeServer::oversized((20 << 20) + 1);
}

void TestScores::oversizedFileRecordsNoLevel()
{
    QFETCH(QString, id);
    QFETCH(FakeServer::Response, response);
    offer("movie", id, {{"deu", srt(50)}});
    // This must be the path that offer gave the first file, or the normal one would be served.
    server->route("/files/" + id + "-0.srt", response);
    state->queueScore(title(id));
    QTRY_VERIFY_WITH_TIMEOUT(!state->isScoring(id), 20000);
    QVERIFY(state->triedScore(id));
    QVERIFY(!state->scoringPaused()); // a file too large is no reason to wait
    QCOMPARE(fileText(home->path("scores4/de_" + id + ".json")), QStringLiteral("null"));
    QVERIFY(fileText(home->path("player.log"))
                .contains("score " + id + " de failed: The answer is too large (over 20 MiB)"));
}

void TestScores::tooBusyPausesTheQueue()
{
    // The refusal comes from the subtitle list itself, before any file is fetched.
    server->route("/os/subtitles/movie/tt8.json", FakeServer::text("slow down", 429));
    state->queueScore(title("tt8"));
    QTRY_VERIFY_WITH_TIMEOUT(state->scoringPaused(), 5000);
    // During the pause the title is neither being scored nor marked as tried, so it can be asked
    // for again later.
    QVERIFY(!state->isScoring("tt8"));
    QVERIFY(!state->triedScore("tt8")); // nothing stored
    offer("movie", "tt8", {{"deu", srt(50)}});
    offer("movie", "tt9", {{"deu", srt(50)}});
    state->queueScore(title("tt9"));
    // 300 ms of real time is well within the scaled pause of 1.8 s, so a request seen here would
    // mean the pause was ignored.
    QTest::qWait(300);
    QCOMPARE(server->count("/os/subtitles/movie/tt9.json"), 0); // paused: nothing starts
    // 180 s later (scaled) the queue runs again, and after 185 s the title is asked for again.
    QTRY_VERIFY_WITH_TIMEOUT(state->scoreOf("tt9") && state->scoreOf("tt8"), 15000);
    QVERIFY(!state->scoringPaused());
}

void TestScores::queueRules()
{
    state->setLang("ja");
    state->queueScore(title("tt10"));
    QVERIFY(!state->isScoring("tt10")); // Japanese cannot be levelled
    state->setLang("de");
    Score estimate;
    estimate.source = "other:es";
    // Storing is asynchronous. Without the wait, queueScore might not yet see the estimate it has
    // to judge.
    wait(state->storeScore("de", "tt11", estimate));
    Score english;
    english.source = "english";
    wait(state->storeScore("de", "tt12", english));
    offer("movie", "tt11", {{"deu", srt(50)}});
    state->queueScore(title("tt11"));
    state->queueScore(title("tt12"));
    QVERIFY(state->isScoring("tt11"));  // an estimate from another language is replaced
    QVERIFY(!state->isScoring("tt12")); // one from English stays
    QTRY_COMPARE_WITH_TIMEOUT(state->scoreOf("tt11")->source, QStringLiteral("subtitles"), 10000);
}

void TestScores::sharedServerAnswers()
{
    Score good;
    good.level = "B1";
    good.tokens = 999;
    good.source = "subtitles";
    Score est = good;
    est.source = "other:es";
    // The handler builds its answer from the titles asked for, with keys such as de|tt20. It gives
    // three outcomes: a score, a null for "no level to be had", and an estimate that leaves the
    // title open.
    server->route("/shared/scores", [&](const FakeServer::Request& r) {
        const Json body = Json::parse(r.body.toStdString());
        Json results = Json::object();
        Json estimates = Json::object();
        for (const Json& item : body["items"]) {
            const std::string key =
                item["lang"].get<std::string>() + "|" + item["scoreId"].get<std::string>();
            if (item["id"] == "tt20") results[key] = good.toJson();
            if (item["id"] == "tt21") results[key] = nullptr;
            if (item["id"] == "tt22") estimates[key] = est.toJson();
        }
        results["de|tt99"] = good.toJson(); // never asked for: ignored
        return FakeServer::json({{"results", results}, {"estimates", estimates}});
    });
    Profile p = state->profile();
    // The trailing slash is deliberate: the request must still arrive at /shared/scores, without a
    // doubled slash.
    p.subServer = server->url("/shared/");
    state->updateProfile(p);
    QVERIFY(state->levellingOnServer());
    state->queueScore(title("tt20"));
    state->queueScore(title("tt21"));
    state->queueScore(title("tt22", "series"));
    // tt22 is left out of this wait because an estimate does not finish a title.
    QTRY_VERIFY_WITH_TIMEOUT(!state->isScoring("tt20") && !state->isScoring("tt21"), 5000);
    QCOMPARE(server->count("/shared/scores"), 1); // one request for the burst
    const Json sent = Json::parse(server->requests.last().body.toStdString());
    QCOMPARE(sent["items"].size(), 3u);
    // The series is sent under its first episode's id, and the items keep the order of queueing.
    QCOMPARE(sent["items"][2]["scoreId"].get<std::string>(), "tt22:1:1");
    QVERIFY(!server->requests.last().headers.contains("authorization")); // own server: no token
    QCOMPARE(state->scoreOf("tt20")->tokens, 999);
    QCOMPARE(fileText(home->path("scores4/de_tt21.json")), QStringLiteral("null"));
    QVERIFY(!QFileInfo::exists(home->path("scores4/de_tt99.json")));
    QCOMPARE(state->scoreOf("tt22:1:1")->source, QStringLiteral("other:es")); // in memory only
    QVERIFY(!QFileInfo::exists(home->path("scores4/de_tt22_1_1.json")));
    QVERIFY(state->isScoring("tt22:1:1")); // still pending; asked again 12 s later
    QTRY_VERIFY_WITH_TIMEOUT(server->count("/shared/scores") >= 2, 5000);
}

void TestScores::busyServerMovesUrgentTitlesHome()
{
    server->route("/shared/scores", FakeServer::json({{"busy", true}}));
    offer("movie", "tt30", {{"deu", srt(50)}});
    Profile p = state->profile();
    p.subServer = server->url("/shared");
    state->updateProfile(p);
    // Only tt30 is marked urgent. When the server is busy, an urgent title is levelled on this
    // device while the others wait.
    state->queueScore(title("tt30"), true);
    state->queueScore(title("tt31"));
    QTRY_VERIFY_WITH_TIMEOUT(state->scoreOf("tt30"), 10000); // levelled here
    QVERIFY(state->isScoring("tt31"));                       // waits for the server
    QVERIFY(state->scoringPaused());
    // No subtitle list was asked for, so tt31 is really waiting and not being levelled here.
    QCOMPARE(server->count("/os/subtitles/movie/tt31.json"), 0);
}

void TestScores::unreachableServerLevelsHere()
{
    offer("movie", "tt40", {{"deu", srt(50)}});
    Profile p = state->profile();
    // Nothing is expected to listen on this local port, so the connection fails and the title has
    // to be levelled here.
    p.subServer = "http://127.0.0.1:1";
    state->updateProfile(p);
    state->queueScore(title("tt40"));
    QTRY_VERIFY_WITH_TIMEOUT(state->scoreOf("tt40"), 10000);
    const QString log = fileText(home->path("player.log"));
    QVERIFY(log.contains(
        QRegularExpression(R"(shared levels unavailable \(.+\); scoring on this device)")));
}

void TestScores::oversizedSharedAnswerLevelsHere()
{
    offer("movie", "tt41", {{"deu", srt(50)}});
    // An answer without end must be cut off at the limit, 8 MiB here against 20 MiB for a subtitle
    // file, and then counts as an unavailable server.
    server->route("/shared/scores", FakeServer::endless());
    Profile p = state->profile();
    p.subServer = server->url("/shared");
    state->updateProfile(p);
    state->queueScore(title("tt41"));
    QTRY_VERIFY_WITH_TIMEOUT(state->scoreOf("tt41"), 20000);
    QVERIFY(fileText(home->path("player.log"))
                .contains("shared levels unavailable (The answer is too large (over 8 MiB)); "
                          "scoring on this device"));
}

// A result the app cannot read would come again at every request: it is levelled here instead.
void TestScores::unreadableServerAnswerLevelsHere()
{
    // The level is a number where a score holds text such as "B1", so the entry cannot be read
    // although the answer is valid JSON.
    server->route("/shared/scores", FakeServer::json({{"results", {{"de|tt50", {{"level", 5}}}}}}));
    offer("movie", "tt50", {{"deu", srt(50)}});
    Profile p = state->profile();
    p.subServer = server->url("/shared");
    state->updateProfile(p);
    state->queueScore(title("tt50"));
    QTRY_VERIFY_WITH_TIMEOUT(state->scoreOf("tt50"), 10000);
    QCOMPARE(state->scoreOf("tt50")->source, QStringLiteral("subtitles"));
    // One request only: the title is not sent to the server again after the unreadable result.
    QCOMPARE(server->count("/shared/scores"), 1);
    QVERIFY(!state->isScoring("tt50"));
}

// A title waiting for the server is asked for again within 200 ms once a screen wants it
// urgently, not at the next round 12 s later. Real time here: 12 s against 200 ms.
void TestScores::urgentPendingTitleIsAskedAgainSoon()
{
    // Undoes the scaling from init. At a hundredth, the 12 s round would take 120 ms and could not
    // be told from the quick repeat.
    StateTestSeam::scaleTimers(*state, 1);
    server->route("/shared/scores", FakeServer::json(Json::object())); // nothing known yet
    Profile p = state->profile();
    p.subServer = server->url("/shared");
    state->updateProfile(p);
    QSignalSpy answered(state.get(), &AppState::queueChanged);
    state->queueScore(title("tt60"));
    QTRY_COMPARE_WITH_TIMEOUT(server->count("/shared/scores"), 1, 5000);
    QTRY_VERIFY(answered.count() > 0); // the answer is in; the next round is 12 s away
    QVERIFY(state->isScoring("tt60"));
    // Queueing a title that is already pending is not ignored: the urgent flag is raised and
    // brings the second request forward.
    state->queueScore(title("tt60"), true);
    QTRY_COMPARE_WITH_TIMEOUT(server->count("/shared/scores"), 2, 5000);
    const Json sent = Json::parse(server->requests.last().body.toStdString());
    // A missing flag reads as false, so the check passes only if the request carried it.
    QVERIFY(sent["items"][0].value("urgent", false));
}

void TestScores::estimateDoesNotReplaceAScore()
{
    Score mine;
    mine.level = "B1";
    mine.tokens = 111;
    mine.source = "other:es"; // an estimate of its own, so the title is asked for again
    wait(state->storeScore("de", "tt61", mine));
    // Both are estimates from other languages and differ in tokens, 111 against 222, so the last
    // check tells which one was kept.
    Score theirs = mine;
    theirs.tokens = 222;
    theirs.source = "other:fr";
    server->route("/shared/scores",
                  FakeServer::json({{"estimates", {{"de|tt61", theirs.toJson()}}}}));
    Profile p = state->profile();
    p.subServer = server->url("/shared");
    state->updateProfile(p);
    QSignalSpy answered(state.get(), &AppState::queueChanged);
    state->queueScore(title("tt61"));
    QVERIFY(state->isScoring("tt61"));
    QTRY_VERIFY_WITH_TIMEOUT(answered.count() > 0, 5000);
    QCOMPARE(server->count("/shared/scores"), 1);
    // An estimate from the server fills a gap only. The one already stored stays, even though the
    // title was sent to the server.
    QCOMPARE(state->scoreOf("tt61")->tokens, 111);
}

void TestScores::sessionGoesToTheAppsServerOnly_data()
{
    QTest::addColumn<bool>("ownServer");
    QTest::newRow("signed in: the app's server, with the session") << false;
    QTest::newRow("signed in, with a server of one's own: no session") << true;
}

void TestScores::sessionGoesToTheAppsServerOnly()
{
    QFETCH(bool, ownServer);
    // Stands in for the app's own server, which is used when there is a session and subServer is
    // empty.
    qputenv("MIRSA_ACCOUNT_BASE", server->url("/app").toUtf8());
    // The null result finishes the title with no level, so nothing is levelled here and no
    // subtitle or word list request follows.
    server->route("/app/api/scores", FakeServer::json({{"results", {{"de|tt62", nullptr}}}}));
    server->route("/own/scores", FakeServer::json({{"results", {{"de|tt62", nullptr}}}}));
    Profile p = state->profile();
    p.session = "SESSIONTOKEN";
    if (ownServer) p.subServer = server->url("/own");
    state->updateProfile(p);
    state->queueScore(title("tt62"));
    QTRY_VERIFY_WITH_TIMEOUT(!state->isScoring("tt62"), 5000);
    // Unset before the comparisons below, as a failing one returns at once and would leave the
    // address set for later tests.
    qunsetenv("MIRSA_ACCOUNT_BASE");
    QCOMPARE(server->count("/app/api/scores"), ownServer ? 0 : 1);
    QCOMPARE(server->count("/own/scores"), ownServer ? 1 : 0);
    // The loop covers each request since init, so with the app's server a single one without the
    // token fails the row. With an own server, none may carry it.
    for (const auto& r : server->requests)
        QCOMPARE(r.header("authorization"),
                 ownServer ? QByteArray() : QByteArray("Bearer SESSIONTOKEN"));
}

// Runs the tests without a GUI but with an event loop, which the requests and timers need.
QTEST_GUILESS_MAIN(TestScores)
#include "test_scores.moc"
