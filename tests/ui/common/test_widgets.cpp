// SPDX-License-Identifier: GPL-3.0-or-later
// The shared view pieces: durations, initials, palettes, and what a title tile says.

#include "services/store.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/common/title_list.h"
#include "ui/common/widgets.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace std::chrono;

namespace {
Meta film(const QString& id)
{
    Meta m;
    m.id = id;
    m.type = QStringLiteral("movie");
    m.name = QStringLiteral("Film ") + id;
    return m;
}

Score scored(const QString& level, const QString& source = QStringLiteral("subtitles"))
{
    Score s;
    s.level = level;
    s.source = source;
    return s;
}
} // namespace

class TestWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<FakeServer> server;

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        server = std::make_unique<FakeServer>();
        qputenv("MIRSA_OPENSUBTITLES_BASE", server->url("/os").toUtf8());
        blockOn(app().init());
        app().setLang(QStringLiteral("de"));
    }

    void durations_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("65 s") << qint64(65000) << "01:05";
        QTest::newRow("59:59") << qint64(3599999) << "59:59";
        QTest::newRow("1:02:05") << qint64(3725000) << "1:02:05";
        QTest::newRow("10 h") << qint64(36000000) << "10:00:00";
    }
    void durations()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(fmtDur(milliseconds(ms)), text);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("plain") << "maria"
                               << "M";
        QTest::newRow("accented lower case") << "éva"
                                             << "É";
        QTest::newRow("combining accent")
            << QString::fromUtf8("e\u0301lise") << QString::fromUtf8("E\u0301");
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F600 Bob")
                               << QString::fromUtf8("\U0001F600");
        QTest::newRow("empty") << ""
                               << "?";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(profileInitial(name), initial);
    }

    void palettesWrap()
    {
        // Tiles 0 to 7: seven colours, then the first again; neighbours never match.
        QCOMPARE(placeholderColor(0), QColor(0xFF2B3A55));
        QCOMPARE(placeholderColor(6), QColor(0xFF263F4D));
        QCOMPARE(placeholderColor(7), placeholderColor(0));
        for (int i = 0; i < 20; ++i)
            QVERIFY(placeholderColor(i) != placeholderColor(i + 1));
        QCOMPARE(placeholderColor(-1), placeholderColor(6));
        QCOMPARE(profileColor(5), profileColor(0));
        QCOMPARE(profileColor(-2), QColor(0xFF86E0A9));
    }

    void tileStatusLines()
    {
        auto& s = app();
        blockOn(s.storeScore("de", "tt1", scored("B1", "english")));
        blockOn(s.storeScore("de", "tt2", scored("A2", "other:es")));
        Score known = scored("B2");
        known.words = {{"und", 834}, {"zwergpinguin", 166}};
        known.ranks = {{"und", 3}, {"zwergpinguin", 40000}};
        blockOn(s.storeScore("de", "tt3", known));
        blockOn(s.storeScore("de", "tt4", std::nullopt));
        QCOMPARE(tileStatus(film("tt1")), "Level from English subs");
        QCOMPARE(tileStatus(film("tt2")), "Level from Spanish subs");
        QCOMPARE(tileStatus(film("tt3")), "You know 83%");
        QCOMPARE(tileStatus(film("tt4")), "No German subs found");
        QCOMPARE(tileStatus(film("tt5")), "Levelling…");
        // An estimate being replaced by a real level says so.
        server->route("/os/subtitles/movie/tt2.json", [](const FakeServer::Request&) {
            auto r = FakeServer::json({{"subtitles", Json::array()}});
            r.delayMs = 3000;
            return r;
        });
        s.queueScore(film("tt2"));
        QVERIFY(s.isScoring("tt2"));
        QCOMPARE(tileStatus(film("tt2")), "≈ from Spanish subs");
        // A language whose words cannot be levelled says nothing.
        s.setLang("ja");
        QCOMPARE(tileStatus(film("tt6")), QString());
        s.setLang("de");
    }

    void filterKeepsOnlyThatLevel()
    {
        auto& s = app();
        blockOn(s.storeScore("de", "tt20", scored("B1")));
        blockOn(s.storeScore("de", "tt21", scored("A1")));
        const QList<Meta> titles{film("tt20"), film("tt21"), film("tt22"), film("tt23")};
        blockOn(s.storeScore("de", "tt23", scored("B1")));
        QCOMPARE(filterByLevel(titles, "All").size(), 4);
        const auto b1 = filterByLevel(titles, "B1");
        QCOMPARE(b1.size(), 2);
        QCOMPARE(b1[0].id, "tt20");
        QCOMPARE(b1[1].id, "tt23");
        QVERIFY(filterByLevel(titles, "C2").isEmpty());
    }

    void titleListFollowsScoresAndFilter()
    {
        TitleList list;
        QAbstractItemModelTester tester(&list);
        list.setTitles({film("tt30"), film("tt31")});
        list.setLevel("C1");
        QCOMPARE(list.count(), 0);
        blockOn(app().storeScore("de", "tt31", scored("C1")));
        // The new score reaches the list through AppState's notification.
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.data(list.index(0), TitleList::LevelRole).toString(), "C1");
        list.setLevel("All");
        QCOMPARE(list.count(), 2);
        list.append({film("tt32")});
        QCOMPARE(list.count(), 3);
    }

    void rowShowsNoteWhenFilterEmptiesIt()
    {
        View view("PosterRow { width: 600 }", {600, 300});
        TitleList list;
        list.setTitles({film("tt40")});
        list.setLevel("B1");
        view.root()->setProperty("titles", QVariant::fromValue(&list));
        QVERIFY(
            view.shows("Nothing scored at this level yet. More titles get scored as you browse."));
        list.setLevel("All");
        QTRY_VERIFY(view.shows("Film tt40"));
        QVERIFY(
            !view.shows("Nothing scored at this level yet. More titles get scored as you browse."));
    }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
