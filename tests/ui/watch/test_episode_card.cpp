// SPDX-License-Identifier: GPL-3.0-or-later
// Episode cards: which title, synopsis and picture they show, and the season texts from TMDB.

#include "services/store.h"
#include "support/a11y.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/shell/theme.h"
#include "ui/watch/episode_list.h"

#include <QAbstractItemModelTester>
#include <QAccessibleActionInterface>
#include <QStyleHints>
#include <QtTest>
#include <QUrlQuery>

namespace {

// With a key set, seasonInfo() sends requests to the fake server;
// noKeyAsksNothingAndKeepsNothing() covers the case without one.
const QString key32 = QStringLiteral("0123456789abcdef0123456789abcdef");
// Nothing is served at this address. It is only the prefix expected in front of a still's path, so
// it must be the same value that initTestCase() puts into the environment.
const QString imageBase = QStringLiteral("http://img.test/t/p");

// The season is fixed at 1 and goes into the id, so number 2 gives "tt77:1:2". A missing overview
// or thumbnail differs from an empty one: synopsisAndPicture() passes "" on purpose to test the
// second case.
Episode episode(int number, const QString& name, std::optional<QString> overview = {},
                std::optional<QString> thumbnail = {})
{
    Episode e;
    e.id = QStringLiteral("tt77:1:%1").arg(number);
    e.season = 1;
    e.number = number;
    e.name = name;
    e.overview = std::move(overview);
    e.thumbnail = std::move(thumbnail);
    return e;
}

// Only the id and the type are filled in. The id has to be one given to serve(), whose first route
// answers the lookup for it.
Meta series(const QString& id)
{
    Meta m;
    m.id = id;
    m.type = QStringLiteral("series");
    return m;
}

// Changes two fields on a copy of the current profile and hands the whole back, so the rest stays
// as it is. The change outlasts the test, so each test that calls seasonInfo() first sets the
// profile it needs.
void setProfile(const QString& tmdbKey, bool inTarget)
{
    Profile p = app().profile();
    p.tmdb = tmdbKey;
    p.episodeInfoInTarget = inTarget;
    app().updateProfile(p);
}

// Without a still the field is left out of the JSON altogether. Empty names and overviews are sent
// as "", which is what makes the other language's text step in.
Json tmdbEpisode(int number, const char* name, const char* overview, const char* still = nullptr)
{
    Json e = {{"episode_number", number}, {"name", name}, {"overview", overview}};
    if (still) e["still_path"] = still;
    return e;
}

} // namespace

// The first tests call the plain functions that choose a title, a synopsis or a picture. The next
// group runs seasonInfo() against a fake TMDB and counts the requests, and the last ones look at
// the list model and the card itself. Season answers are kept for the whole run and nothing clears
// them between tests, so each test or row that calls seasonInfo() needs a series id and a TMDB id
// of its own; with a used one it would get the stored answer and see no requests.
class TestEpisodeCard : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    // One server for the whole run, whose request log keeps growing. Tests therefore note its
    // length before they ask and look only at what was added after that.
    FakeServer server;

    QString language(const FakeServer::Request& r) const
    {
        return QUrlQuery(r.url).queryItemValue(QStringLiteral("language"));
    }
    // Requests for a series' seasons since `from`, as "<language>" per request.
    QStringList seasonRequests(qsizetype from, const QString& tmdbId) const
    {
        // The languages come out in the order the requests arrived, so a test can check the order
        // as well as the number. The slash after the id keeps 30 from matching 300.
        QStringList out;
        for (const auto& r : server.requests.mid(from))
            if (r.path().startsWith("/tmdb/3/tv/" + tmdbId + "/season/")) out << language(r);
        return out;
    }
    // A series on TMDB whose seasons answer per language; languages not given are empty.
    void serve(const QString& imdbId, int tmdbId, const QHash<QString, Json>& byLanguage,
               int delayMs = 0)
    {
        // Two steps, as the app takes them: the first route turns the IMDb id into the TMDB id,
        // and the second answers for any season of that id.
        server.route("/tmdb/3/find/" + imdbId,
                     FakeServer::json({{"tv_results", {{{"id", tmdbId}}}}}));
        // The handler runs long after serve() has returned, so it holds the table and the delay by
        // value.
        server.route(QStringLiteral("/tmdb/3/tv/%1/season/*").arg(tmdbId),
                     [this, byLanguage, delayMs](const FakeServer::Request& r) {
                         // A number in place of the episodes is taken as the HTTP status to fail
                         // with. A language missing from the table is no failure: it gets a normal
                         // answer with no episodes.
                         const Json episodes = byLanguage.value(language(r), Json::array());
                         auto answer = episodes.is_number()
                                           ? FakeServer::text("down", episodes.get<int>())
                                           : FakeServer::json({{"episodes", episodes}});
                         answer.delayMs = delayMs;
                         return answer;
                     });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both addresses are set before the app is created and started, so that no request can go
        // to the real service.
        qputenv("MIRSA_TMDB_BASE", server.url("/tmdb").toUtf8());
        qputenv("MIRSA_TMDB_IMAGE_BASE", imageBase.toUtf8());
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
    }

    // A name is generic when it is a single number with little text around it. "Days" after the
    // number is short enough, while ": Der lange Weg" after it or "Brooklyn Nine-Nine" before it
    // is too long. A second number also makes a name descriptive.
    void genericNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("generic");
        QTest::newRow("Episode 5") << "Episode 5" << true;
        QTest::newRow("Folge 5") << "Folge 5" << true;
        QTest::newRow("Épisode 12") << "Épisode 12" << true;
        QTest::newRow("a bare number") << "7" << true;
        QTest::newRow("descriptive") << "Der Anfang" << false;
        QTest::newRow("number inside a short title") << "The 100 Days" << true;
        QTest::newRow("long text before the number") << "Brooklyn Nine-Nine 99" << false;
        QTest::newRow("long text after the number") << "Episode 5: Der lange Weg" << false;
        QTest::newRow("two numbers") << "Staffel 2, Folge 3" << false;
        // Thirteen characters stand before the digit, eight letters and five spaces. The name
        // still counts as generic, so the white space next to the number is not held fully against
        // the limit.
        QTest::newRow("12 letters, spaces, number") << "Episodio     5" << true;
        QTest::newRow("no-break spaces count as white space")
            << QString::fromUtf8("Episodio\u00A0\u00A0\u00A0\u00A0\u00A05") << true;
        // U+0665 is the Arabic-Indic digit five. Unicode calls it a digit, but here it does not
        // count as a number, so the name has none and is not generic.
        QTest::newRow("only ASCII digits are numbers")
            << QString::fromUtf8("Folge \u0665") << false;
        // A "$" in a regular expression can match before a final line break and so pass over it.
        // Here the break has to count as one more character after the number, and that makes the
        // text too long.
        QTest::newRow("a final line break is text") << "Folge 5 abcdefgh\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void genericNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, generic);
        QCOMPARE(isGenericName(name), generic);
    }

    // The order the rows pin down: a descriptive TMDB name, then the episode's own name, then a
    // generic TMDB name, and last "Episode" with the number. So "Folge 3" is used only because
    // there is no name of its own to prefer.
    void titleChoice_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("hasInfo");
        QTest::addColumn<QString>("tmdb");
        QTest::addColumn<QString>("title");
        QTest::newRow("generic TMDB name, descriptive own") << "Der Anfang" << true << "Episode 3"
                                                            << "Der Anfang";
        QTest::newRow("descriptive TMDB name wins") << "Episode 3" << true << "La llegada"
                                                    << "La llegada";
        QTest::newRow("generic TMDB name, no own name") << "" << true << "Folge 3"
                                                        << "Folge 3";
        QTest::newRow("empty TMDB name") << "Der Anfang" << true << ""
                                         << "Der Anfang";
        QTest::newRow("no info") << "Der Anfang" << false << ""
                                 << "Der Anfang";
        QTest::newRow("no name anywhere") << "" << true << ""
                                          << "Episode 3";
    }
    void titleChoice()
    {
        QFETCH(QString, own);
        QFETCH(bool, hasInfo);
        QFETCH(QString, tmdb);
        QFETCH(QString, title);
        // Keeps two cases apart: no info at all, and info whose name is empty. Both have to lead
        // to the episode's own name.
        const auto info = hasInfo ? std::make_optional(SeasonEpisode{tmdb, {}, {}}) : std::nullopt;
        QCOMPARE(episodeTitle(episode(3, own), info), title);
    }

    void synopsisAndPicture()
    {
        // The two choices run in opposite directions: TMDB's synopsis goes before the episode's
        // own, but the episode's own picture goes before TMDB's. An empty text or thumbnail counts
        // as missing and lets the other side step in.
        const SeasonEpisode full{"Eins", "TMDB synopsis", "tmdb.jpg"};
        const SeasonEpisode bare{"Eins", "", std::nullopt};
        const Episode own = episode(1, "One", "Own synopsis", "own.jpg");
        const Episode plain = episode(1, "One");
        QCOMPARE(episodeSynopsis(own, full), "TMDB synopsis");
        QCOMPARE(episodeSynopsis(own, bare), "Own synopsis");
        QCOMPARE(episodeSynopsis(plain, bare), QString());
        QCOMPARE(episodeSynopsis(plain, std::nullopt), QString());
        QCOMPARE(episodePicture(own, full), "own.jpg");
        QCOMPARE(episodePicture(episode(1, "One", {}, ""), full), "tmdb.jpg");
        QCOMPARE(episodePicture(plain, full), "tmdb.jpg");
        QCOMPARE(episodePicture(plain, bare), QString());
        QCOMPARE(episodePicture(plain, std::nullopt), QString());
    }

    void englishOnlyWhenTargetTextsAreOff()
    {
        // With target texts off, German is not asked for at all, even though it is the language
        // passed in. The server has a German answer ready, so a wrong request would show in the
        // name as well as in the log.
        setProfile(key32, false);
        serve("tt0100", 100,
              {{"de", Json::array({tmdbEpisode(1, "Der Anfang", "Deutsch")})},
               {"en", Json::array({tmdbEpisode(1, "The Beginning", "English", "/e1.jpg")})}});
        const qsizetype before = server.requests.size();
        const SeasonInfo info = wait(seasonInfo(series("tt0100"), 1, langById("de")));
        QCOMPARE(seasonRequests(before, "100"), QStringList{"en"});
        QCOMPARE(info.keys(), QList<int>{1});
        QCOMPARE(info[1].name, "The Beginning");
        // The server sends only "/e1.jpg"; the base address and the size folder "/w300" are put in
        // front of it.
        QCOMPARE(info[1].still.value_or(QString()), imageBase + "/w300/e1.jpg");
    }

    void targetTextsFallBackToEnglish()
    {
        setProfile(key32, true);
        // Each field falls back by itself. Episode 1 has a German overview but takes its name and
        // still from English; episode 2 has a German name and still but takes the English
        // overview; episode 3 exists only in English. German lists 2 before 1, yet the keys come
        // out as 1, 2, 3.
        serve("tt0200", 200,
              {{"de", Json::array({tmdbEpisode(2, "Zweiter Teil", "", "/d2.jpg"),
                                   tmdbEpisode(1, "", "Deutsch")})},
               {"en", Json::array({tmdbEpisode(1, "The Beginning", "English", "/e1.jpg"),
                                   tmdbEpisode(2, "Part Two", "Second", "/e2.jpg"),
                                   tmdbEpisode(3, "Only English", "Third")})}});
        const qsizetype before = server.requests.size();
        const SeasonInfo info = wait(seasonInfo(series("tt0200"), 1, langById("de")));
        QCOMPARE(seasonRequests(before, "200"), (QStringList{"de", "en"}));
        QCOMPARE(info.keys(), (QList<int>{1, 2, 3}));
        QCOMPARE(info[1].name, "The Beginning");
        QCOMPARE(info[1].overview, "Deutsch");
        QCOMPARE(info[1].still.value_or(QString()), imageBase + "/w300/e1.jpg");
        QCOMPARE(info[2].name, "Zweiter Teil");
        QCOMPARE(info[2].overview, "Second");
        QCOMPARE(info[2].still.value_or(QString()), imageBase + "/w300/d2.jpg");
        QCOMPARE(info[3].name, "Only English");
    }

    void callersAtOnceShareOneRequestPair()
    {
        setProfile(key32, true);
        // The delay of 200 ms keeps the first call's requests unanswered while the second call is
        // made, so the second has to join them and cannot simply read a stored answer.
        serve("tt0300", 300,
              {{"de", Json::array({tmdbEpisode(1, "Der Anfang", "Deutsch")})},
               {"en", Json::array({tmdbEpisode(1, "The Beginning", "English")})}},
              200);
        const qsizetype before = server.requests.size();
        auto first = seasonInfo(series("tt0300"), 1, langById("de"));
        auto second = seasonInfo(series("tt0300"), 1, langById("de"));
        const SeasonInfo a = wait(std::move(first));
        const SeasonInfo b = wait(std::move(second));
        QCOMPARE(a[1].name, "Der Anfang");
        QCOMPARE(b[1].name, "Der Anfang");
        QCOMPARE(b[1].overview, "Deutsch");
        // One request per language for both callers together; without the sharing there would be
        // four.
        QCOMPARE(seasonRequests(before, "300"), (QStringList{"de", "en"}));
        // Later callers get the stored answer; another season is asked for on its own.
        QCOMPARE(wait(seasonInfo(series("tt0300"), 1, langById("de")))[1].name, "Der Anfang");
        // Season 2 adds its own German and English request, 2 + 2 = 4. The total also shows that
        // the repeated call for season 1 sent nothing.
        wait(seasonInfo(series("tt0300"), 2, langById("de")));
        QCOMPARE(seasonRequests(before, "300").size(), 4);
    }

    void noKeyAsksNothingAndKeepsNothing()
    {
        setProfile(QString(), true);
        serve("tt0400", 400, {{"de", Json::array({tmdbEpisode(1, "Der Anfang", "")})}});
        const qsizetype before = server.requests.size();
        QVERIFY(wait(seasonInfo(series("tt0400"), 1, langById("de"))).isEmpty());
        // Compares the whole log, not just the season requests, so the lookup of the series must
        // not be sent either.
        QCOMPARE(server.requests.size(), before);
        // The same series and season now gives a name, so the empty result from before was not
        // stored.
        setProfile(key32, true);
        QCOMPARE(wait(seasonInfo(series("tt0400"), 1, langById("de")))[1].name, "Der Anfang");
    }

    // A status of 0 means that this language answers normally. Each row has its own ids because a
    // failure is remembered too, and a shared series would carry it into the next row.
    void failuresGiveEmptyAndStay_data()
    {
        QTest::addColumn<QString>("imdbId");
        QTest::addColumn<int>("tmdbId");
        QTest::addColumn<int>("targetStatus");
        QTest::addColumn<int>("englishStatus");
        QTest::addColumn<QString>("name"); // of episode 1, empty when there is none
        QTest::newRow("both fail") << "tt0500" << 500 << 500 << 503 << "";
        QTest::newRow("target fails, English answers")
            << "tt0501" << 501 << 500 << 0 << "The Beginning";
        QTest::newRow("English fails, target answers")
            << "tt0502" << 502 << 0 << 429 << "Der Anfang";
    }
    void failuresGiveEmptyAndStay()
    {
        QFETCH(QString, imdbId);
        QFETCH(int, tmdbId);
        QFETCH(int, targetStatus);
        QFETCH(int, englishStatus);
        QFETCH(QString, name);
        setProfile(key32, true);
        // Each language gets either its failing status or an episode list, in the two forms that
        // the handler in serve() tells apart.
        serve(imdbId, tmdbId,
              {{"de", targetStatus ? Json(targetStatus)
                                   : Json::array({tmdbEpisode(1, "Der Anfang", "")})},
               {"en", englishStatus ? Json(englishStatus)
                                    : Json::array({tmdbEpisode(1, "The Beginning", "")})}});
        const SeasonInfo info = wait(seasonInfo(series(imdbId), 1, langById("de")));
        // value(1) gives an empty entry when there is no episode 1, so the row where both
        // languages fail can be compared with "" in the same way.
        QCOMPARE(info.value(1).name, name);
        // The failed part is not asked for again in this run.
        const qsizetype before = server.requests.size();
        QCOMPARE(wait(seasonInfo(series(imdbId), 1, langById("de"))).value(1).name, name);
        QCOMPARE(server.requests.size(), before);
    }

    void listModelShowsChosenTexts()
    {
        EpisodeList list;
        QAbstractItemModelTester tester(&list);
        // Before any info has arrived the headings already have to work: the second episode has no
        // name and falls back to its number.
        list.setEpisodes({episode(1, "Der Anfang", "Own"), episode(2, "")});
        QCOMPARE(list.data(list.index(1), EpisodeList::HeadingRole).toString(), "2. Episode 2");
        // The info is keyed by episode number, not by row: key 1 belongs to row 0. "Episode 1" is
        // generic and loses to "Der Anfang", while the synopsis and the picture from the same info
        // are used.
        list.setInfo({{1, {"Episode 1", "TMDB", "s1.jpg"}}, {2, {"La llegada", "", {}}}});
        QCOMPARE(list.data(list.index(0), EpisodeList::HeadingRole).toString(), "1. Der Anfang");
        QCOMPARE(list.data(list.index(0), EpisodeList::SynopsisRole).toString(), "TMDB");
        QCOMPARE(list.data(list.index(0), EpisodeList::PictureRole).toString(), "s1.jpg");
        QCOMPARE(list.data(list.index(1), EpisodeList::HeadingRole).toString(), "2. La llegada");
        QCOMPARE(list.data(list.index(1), EpisodeList::IdRole).toString(), "tt77:1:2");
    }

    void cardLaysOutForItsWidth()
    {
        // Declared before the view, so it is destroyed after it: the view shows this model through
        // a plain pointer and must not outlive it.
        EpisodeList list;
        list.setEpisodes({episode(1, "Der Anfang", "Eine lange Geschichte")});
        View view("ListView { delegate: EpisodeCard { objectName: 'episodeCard'; "
                  "width: ListView.view.width } }",
                  {700, 400});
        view.root()->setProperty("model", QVariant::fromValue(&list));
        QTRY_VERIFY(view.shows("1. Der Anfang"));
        QVERIFY(view.shows("Eine lange Geschichte"));
        // The texts arrive while the card is already on screen, so the change has to reach a
        // delegate that exists. The empty synopsis leaves the episode's own one in place for the
        // checks below.
        list.setInfo({{1, {"Der Beginn", "", {}}}});
        QTRY_VERIFY(view.shows("1. Der Beginn"));

        auto* thumb = view.find("episodeThumb");
        auto* synopsis = view.withText("Eine lange Geschichte").first();
        // Each step is tested at its edge and one pixel below: 620 still gives the wide picture
        // and 619 the middle one, 420 the middle one and 419 the small one. Only the last step
        // also takes a line from the synopsis.
        const QList<std::tuple<int, qreal, int>> widths{
            {700, 220, 4}, {620, 220, 4}, {619, 168, 4}, {420, 168, 4}, {419, 132, 3}};
        for (const auto& [available, width, lines] : widths) {
            view.resize({available, 400});
            QCOMPARE(thumb->width(), width);
            // The width is a qreal, so the 16:9 height keeps its fraction: 220 gives 123.75, not
            // 123.
            QCOMPARE(thumb->height(), width * 9 / 16);
            QCOMPARE(synopsis->property("maximumLineCount").toInt(), lines);
        }
    }

    void cardTapHoldAndCurrent()
    {
        // The card stands alone here, without a model, and an item placed inside it has to show up
        // as part of it.
        View view("EpisodeCard { heading: '3. Die Flucht'; synopsis: ''; picture: ''; "
                  "BodyText { text: 'Watched 12 min' } }",
                  {700, 200});
        auto* card = view.root();
        QVERIFY(view.shows("3. Die Flucht"));
        QVERIFY(view.shows("Watched 12 min"));
        QCOMPARE(card->property("color").value<QColor>().alpha(), 0);
        card->setProperty("current", true);
        QCOMPARE(card->property("color").value<QColor>(), QColor(palette::current));
        QCOMPARE(view.withText("3. Die Flucht").first()->property("color").value<QColor>(),
                 QColor(palette::accent));

        // The signals are declared in QML, so there is no C++ member to point to, and the spies
        // need the SIGNAL() form.
        QSignalSpy taps(card, SIGNAL(tap()));
        QSignalSpy holds(card, SIGNAL(hold()));
        const QPoint centre = card->mapToScene({card->width() / 2, 40}).toPoint();
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(taps.size(), 1);
        QTest::mouseClick(&view.window(), Qt::RightButton, {}, centre);
        // A right click counts as a hold at once, without waiting. The tap count checked at the
        // end shows that it is not a tap as well.
        QTRY_COMPARE(holds.size(), 1);
        // The button stays down, so the second hold has to come from the time passing and not from
        // the release.
        QTest::mousePress(&view.window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(holds.size(), 2);
        // Test events carry made-up times: the release says how long the button was held.
        const int held = QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100;
        QTest::mouseRelease(&view.window(), Qt::LeftButton, {}, centre, held);
        // Still the one tap from the first click: letting go after a long press must not open the
        // episode too.
        QCOMPARE(taps.size(), 1);
    }

    // Tab reaches a card, which a screen reader calls by its heading; Enter, Space and the
    // press are taps, the Menu key a hold.
    void byKeyboardAndScreenReader()
    {
        activateAccessibility();
        // The counters sit in the QML root itself, so the signal handlers are tested the way a
        // page would use them.
        View view("EpisodeCard { property int taps: 0; property int holds: 0\n"
                  "heading: '3. Die Flucht'; synopsis: 'Sie fliehen.'; picture: ''\n"
                  "onTap: taps++; onHold: holds++ }",
                  {700, 200});
        QVERIFY(QTest::qWaitForWindowActive(&view.window()));
        QCOMPARE(tabTo(view.window()), "3. Die Flucht");
        const A11yNode node = nodeOf(view.window(), view.root());
        QCOMPARE(node.role, QAccessible::Button);
        QCOMPARE(node.iface->text(QAccessible::Description), "Sie fliehen.");
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(&view.window(), key);
        // The press as a screen reader would trigger it, without any key or mouse event. With the
        // three keys above it makes four taps.
        node.iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(view.root()->property("taps").toInt(), 4);
        QTest::keyClick(&view.window(), Qt::Key_Menu);
        QCOMPARE(view.root()->property("holds").toInt(), 1);
    }
};

// Supplies main() for this test program. The class is defined in this .cpp file, so its moc output
// has to be included here.
QTEST_MAIN(TestEpisodeCard)
#include "test_episode_card.moc"
