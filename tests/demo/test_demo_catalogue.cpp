// SPDX-License-Identifier: GPL-3.0-or-later
// The demo catalogue read through the app's own clients: every curated pick is found under its
// name, every shelf of the Watch tab fills a page, titles come with episodes and posters, and
// a title gets levelled from the subtitles and word list it serves; every language has podcasts
// with episodes, most with transcripts.
#include "catalogue.h"
#include "data/curated.h"
#include "services/net.h"
#include "services/podcasts.h"
#include "services/store.h"
#include "services/stremio.h"
#include "services/tmdb.h"
#include "support/test_home.h"
#include "support/wait.h"
#include "ui/watch/home_controller.h"

#include <QEventLoop>
#include <QImage>
#include <QTest>

// Sends the app's service clients to the DemoCatalogue held by this object. initTestCase() exports
// the catalogue's settings as environment variables before the other tests run, and wait() turns
// each asynchronous call into a plain result. Many rows are built from the app's own lists of
// languages and shelves, so a new entry there is tested without a change here. The catalogue is
// shared by the tests and counts the posters it serves, so a count only means something against
// one read just before.
class TestDemoCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void curatedPicksFound_data();
    void curatedPicksFound();
    void shelvesFill_data();
    void shelvesFill();
    void seriesHaveEpisodes();
    void postersArePainted();
    void titlesGetLevelled_data();
    void titlesGetLevelled();
    void podcastsInEveryLanguage_data();
    void podcastsInEveryLanguage();

private:
    TestHome home;
    DemoCatalogue catalogue;
};

void TestDemoCatalogue::initTestCase()
{
    // Each line has the form NAME=value. The second section() takes everything after the first
    // equals sign, so A=b=c sets A to b=c.
    for (const QString& line : catalogue.env())
        qputenv(line.section(u'=', 0, 0).toUtf8(), line.section(u'=', 1).toUtf8());
}

void TestDemoCatalogue::curatedPicksFound_data()
{
    QTest::addColumn<QList<Pick>>("picks");
    QTest::newRow("dubbed favourites") << familyPicks();
    for (const Lang& lang : allLangs())
        QTest::newRow(qPrintable(lang.id)) << curatedPicks(lang.id);
}

void TestDemoCatalogue::curatedPicksFound()
{
    QFETCH(QList<Pick>, picks);
    for (const Pick& pick : picks) {
        const std::optional<Meta> meta = wait(searchTitle(pick.title, pick.type));
        QVERIFY2(meta, qPrintable(pick.title));
        // The search must return this very title; a near match under another name fails.
        QCOMPARE(meta->name, pick.title);
        QCOMPARE(meta->type, pick.type);
        QVERIFY(meta->id.startsWith(QLatin1String("tt")));
        QVERIFY(meta->poster);
    }
}

void TestDemoCatalogue::shelvesFill_data()
{
    QTest::addColumn<Shelf>("shelf");
    for (const Shelf& shelf : homeShelves())
        QTest::newRow(qPrintable(shelf.key)) << shelf;
}

void TestDemoCatalogue::shelvesFill()
{
    QFETCH(Shelf, shelf);
    Tmdb tmdb(QStringLiteral("any text"));
    const QList<Meta> first = wait(tmdb.page(shelf, langById("de"), 1));
    const QList<Meta> second = wait(tmdb.page(shelf, langById("de"), 2));
    // A first page is full at 20 titles, the second may be shorter but not empty, and page 50,
    // past the end, must be an empty list.
    QCOMPARE(first.size(), 20);
    QVERIFY(!second.isEmpty());
    QVERIFY(wait(tmdb.page(shelf, langById("de"), 50)).isEmpty());
    for (const Meta& m : first) {
        QCOMPARE(m.type, shelf.type);
        // The poster's address ends in the title's own id, so a title shown with another's poster
        // is caught.
        QVERIFY(m.poster && m.poster->endsWith(m.id + ".png"));
        QVERIFY(!m.name.isEmpty());
        // No title of the first page may come back on the second, which shows that the page number
        // is honoured.
        QVERIFY(std::none_of(second.cbegin(), second.cend(),
                             [&](const Meta& n) { return n.id == m.id; }));
    }
}

void TestDemoCatalogue::seriesHaveEpisodes()
{
    // The search returns films as well as series, so the first series is picked out below and
    // checked before it is dereferenced.
    const QList<Meta> found = wait(searchAll(QStringLiteral("salt")));
    const auto series = std::find_if(found.cbegin(), found.cend(),
                                     [](const Meta& m) { return m.type == "series"; });
    QVERIFY(series != found.cend());
    const Meta meta = wait(fetchMeta(series->type, series->id));
    QCOMPARE(meta.videos.size(), 16);
    // A video id is the series id, the season and the episode, joined by colons.
    QCOMPARE(meta.videos.first().id, series->id + ":1:1");
    const auto season = wait(Tmdb(QStringLiteral("key")).season(series->id, 2, langById("de")));
    QCOMPARE(season.size(), 8);
    // value(1) is the second episode; on a list that is too short it gives an empty one, so the
    // check fails without reading out of range.
    QVERIFY(season.value(1).still);
}

void TestDemoCatalogue::postersArePainted()
{
    const std::optional<Meta> meta =
        wait(searchTitle(QStringLiteral("Spirited Away"), QStringLiteral("movie")));
    QVERIFY(meta && meta->poster);
    const int before = catalogue.postersServed();
    const QImage poster = QImage::fromData(wait(net::getBytes(*meta->poster, net::cap::image)));
    // The size shows that the bytes decode to a picture; data that cannot be read would give a
    // null image of size 0 by 0.
    QCOMPARE(poster.size(), QSize(500, 750));
    QCOMPARE(catalogue.postersServed(), before + 1);
}

void TestDemoCatalogue::titlesGetLevelled_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::newRow("German series") << "de"
                                   << "series"
                                   << "Babylon Berlin";
    QTest::newRow("German film") << "de"
                                 << "movie"
                                 << "Run Lola Run";
    QTest::newRow("French film") << "fr"
                                 << "movie"
                                 << "Amélie";
}

void TestDemoCatalogue::titlesGetLevelled()
{
    QFETCH(QString, lang);
    QFETCH(QString, type);
    QFETCH(QString, title);
    const std::optional<Meta> meta = wait(searchTitle(title, type));
    QVERIFY(meta);
    AppState state;
    wait(state.init());
    state.setLang(lang);
    QEventLoop loop;
    // Connected before queueScore(), so a change signalled during that call is not missed. The
    // loop is the context object, which ends the connection when the loop is destroyed.
    connect(&state, &AppState::queueChanged, &loop, [&] {
        if (state.levellingLeft(lang) == 0) loop.quit();
    });
    state.queueScore(*meta);
    // The loop is entered only while work is left: quit() has no effect on a loop that is not
    // running yet, so entering it after the last signal would wait forever.
    if (state.levellingLeft(lang) > 0) loop.exec();
    const std::optional<Score> score = state.scoreOf(meta->scoreId(), lang);
    QVERIFY(score);
    // The source shows that the level was worked out from the subtitles.
    QCOMPARE(score->source, QStringLiteral("subtitles"));
    const QStringList levels{"A1", "A2", "B1", "B2", "C1", "C2"};
    QVERIFY2(levels.contains(score->level), qPrintable(score->level));
}

void TestDemoCatalogue::podcastsInEveryLanguage_data()
{
    QTest::addColumn<Lang>("lang");
    for (const Lang& lang : allLangs())
        QTest::newRow(qPrintable(lang.id)) << lang;
}

void TestDemoCatalogue::podcastsInEveryLanguage()
{
    QFETCH(Lang, lang);
    QStringList found;
    // Feed addresses are gathered with their repeats, which the check on removeDuplicates() below
    // needs.
    for (const QString& term : lang.podcastTerms)
        for (const Podcast& p : wait(searchPodcasts(term)))
            found << p.feedUrl;
    QVERIFY(!found.isEmpty());
    // Two terms find the same show.
    if (lang.podcastTerms.size() > 1) QVERIFY(found.removeDuplicates() > 0);
    const QList<Podcast> chart = wait(topPodcasts(lang.country));
    QCOMPARE(chart.size(), 4);
    QVERIFY(chart.first().artwork);
    const QList<PodEpisode> episodes = wait(fetchEpisodes(found.first()));
    QCOMPARE(episodes.size(), 6);
    // Episodes arrive in ascending order, numbered 1 to 6.
    QCOMPARE(episodes.first().number, 1);
    QCOMPARE(episodes.last().number, 6);
    QVERIFY(episodes.first().url != episodes.last().url);
    // Whether a transcript is expected follows from the demo's own subtitle maker: no text for
    // this osCode means no timed transcript. The address is dereferenced below only when one is
    // expected.
    const bool phrasebook = !demo::madeSubtitles(lang.osCode, {}).isEmpty();
    QCOMPARE(episodes.first().timedTranscript(), phrasebook);
    if (phrasebook)
        QCOMPARE(
            parseSubtitles(wait(net::getText(*episodes.first().transcriptUrl, net::cap::subtitles)))
                .size(),
            60);
}

QTEST_MAIN(TestDemoCatalogue)
#include "test_demo_catalogue.moc"
