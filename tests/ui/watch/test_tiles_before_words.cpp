// SPDX-License-Identifier: GPL-3.0-or-later
// The Watch tab's tiles at start-up, while the learner's words are still being read: a levelled
// title shows its level without waiting for them, and the share known once they arrive, in the
// rows that tell it alone.

#include "services/store.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/wait.h"
#include "ui/common/title_list.h"

#include <QtTest>

#include <cmath>

namespace {

Meta film(const QString& id)
{
    Meta m;
    m.id = id;
    m.type = QStringLiteral("movie");
    m.name = id;
    return m;
}

// Half of its occurrences in words the learner knows.
Score levelled(const QString& source)
{
    Score s;
    s.level = QStringLiteral("B1");
    s.source = source;
    s.words = {{QStringLiteral("haus"), 6},
               {QStringLiteral("katze"), 4},
               {QStringLiteral("zeitung"), 6},
               {QStringLiteral("gabel"), 4}};
    for (const auto& [word, count] : s.words)
        s.ranks.insert(word, 20000);
    return s;
}

QString status(const TitleList& list, int row)
{
    return list.data(list.index(row), TitleList::StatusRole).toString();
}

} // namespace

class TestTilesBeforeWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shareFollowsTheWords()
    {
        TestHome home;
        const Score scored = levelled(QStringLiteral("subtitles"));
        {
            // An earlier run: words known, a title levelled and one estimated from other subs.
            AppState before;
            wait(before.init());
            before.setLang(QStringLiteral("de"));
            before.markKnown(QStringLiteral("haus"));
            before.markKnown(QStringLiteral("katze"));
            wait(before.storeScore(QStringLiteral("de"), QStringLiteral("tt1"), scored));
            wait(before.storeScore(QStringLiteral("de"), QStringLiteral("tt2"),
                                   levelled(QStringLiteral("other:en"))));
            before.flush();
        }
        auto release = StateTestSeam::holdWords(app());
        wait(app().init());
        QCOMPARE(app().langCode(), QStringLiteral("de"));

        TitleList list;
        list.setTitles({film("tt1"), film("tt2"), film("tt3")});
        QSignalSpy changed(&list, &TitleList::dataChanged);
        QSignalSpy reset(&list, &TitleList::modelReset);
        QVERIFY(!app().wordsReady());
        // A tile that waited for the words would hang here: they are held.
        QCOMPARE(status(list, 0), QStringLiteral("Level B1"));
        const QString estimated = status(list, 1);
        const QString unscored = status(list, 2);
        QVERIFY(!app().wordsReady()); // nothing above waited for the words

        release.set_value();
        QTRY_COMPARE(changed.count(), 1);
        QVERIFY(app().wordsReady());
        QCOMPARE(changed[0][0].toModelIndex().row(), 0);
        QCOMPARE(changed[0][1].toModelIndex().row(), 0);
        QCOMPARE(changed[0][2].value<QList<int>>(), QList<int>{TitleList::StatusRole});
        QCOMPARE(reset.count(), 0);
        const long share = std::lround(100 * app().knownShare(scored));
        QCOMPARE(share, 50L);
        QCOMPARE(status(list, 0), QStringLiteral("You know %1%").arg(share));
        QCOMPARE(status(list, 1), estimated);
        QCOMPARE(status(list, 2), unscored);
    }
};

QTEST_MAIN(TestTilesBeforeWords)
#include "test_tiles_before_words.moc"
