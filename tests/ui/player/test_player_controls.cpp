// SPDX-License-Identifier: GPL-3.0-or-later
// The player's controls on their own: what the seek bar draws and when it draws again, where
// a press and a drag seek, the speed as written, the volume menu and the playing bars.

#include "support/view.h"
#include "ui/player/seek_painter.h"

#include <QtTest>

namespace {

QVariantMap range(double start, double end)
{
    return {{QStringLiteral("start"), start}, {QStringLiteral("end"), end}};
}

int countOf(const QList<SeekStretch>& stretches, QRgb color)
{
    return int(std::count_if(stretches.begin(), stretches.end(),
                             [color](const SeekStretch& s) { return s.color == color; }));
}

// Presses at x of the item, moves to each of `to` and lets go at the last.
void dragAlong(QQuickWindow& window, QQuickItem* item, double fromX, QList<double> to)
{
    const int y = int(item->height() / 2);
    const auto at = [&](double x) { return item->mapToScene({x, double(y)}).toPoint(); };
    QTest::mousePress(&window, Qt::LeftButton, {}, at(fromX));
    for (double x : to)
        QTest::mouseMove(&window, at(x));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at(to.last()));
}

} // namespace

Q_DECLARE_METATYPE(SeekFrame)
Q_DECLARE_METATYPE(SeekStretch)

class TestPlayerControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the bar shows, in the order it is drawn.
    void stretches_data()
    {
        QTest::addColumn<QVariantList>("ranges");
        QTest::addColumn<QList<SeekStretch>>("expected");
        QTest::newRow("maker's ranges: buffered in white, two green stretches")
            << QVariantList{range(0, 120000), range(300000, 360000)}
            << QList<SeekStretch>{{0, 1, seek_colors::track},
                                  {0, 0.15, seek_colors::buffered},
                                  {0, 0.2, seek_colors::ready},
                                  {0.5, 0.6, seek_colors::ready},
                                  {0, 0.1, seek_colors::played}};
        QTest::newRow("no ranges: buffered in green")
            << QVariantList{}
            << QList<SeekStretch>{{0, 1, seek_colors::track},
                                  {0, 0.15, seek_colors::ready},
                                  {0, 0.1, seek_colors::played}};
        QTest::newRow("an empty range is left out; past the end it stops at the end")
            << QVariantList{range(200000, 200000), range(540000, 900000)}
            << QList<SeekStretch>{{0, 1, seek_colors::track},
                                  {0, 0.15, seek_colors::buffered},
                                  {0.9, 1, seek_colors::ready},
                                  {0, 0.1, seek_colors::played}};
    }
    void stretches()
    {
        QFETCH(QVariantList, ranges);
        QFETCH(QList<SeekStretch>, expected);
        // 60 s into 600 s, 30 s buffered ahead.
        const SeekFrame f = seekFrame(60000, 600000, 30000, ranges, -1, false);
        QCOMPARE(seekStretches(f), expected);
    }

    void fractions_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("fraction");
        QTest::newRow("half") << 300.0 << 600.0 << 0.5;
        QTest::newRow("before the start") << -20.0 << 600.0 << 0.0;
        QTest::newRow("past the end") << 700.0 << 600.0 << 1.0;
        QTest::newRow("duration unknown") << 300.0 << 0.0 << 0.0;
        QTest::newRow("negative duration") << 300.0 << -1.0 << 0.0;
    }
    void fractions()
    {
        QFETCH(double, ms);
        QFETCH(double, duration);
        QFETCH(double, fraction);
        QCOMPARE(seekFraction(ms, duration), fraction);
    }

    // A drag shows where the pointer is, not where playback is.
    void dragShowsThePointer()
    {
        QCOMPARE(seekFrame(60000, 600000, 0, {}, 0.75, true).value, 0.75);
        QCOMPARE(seekFrame(60000, 600000, 0, {}, 1.5, true).value, 1.0);
    }

    void repaints_data()
    {
        QTest::addColumn<SeekFrame>("next");
        QTest::addColumn<bool>("differs");
        QTest::newRow("the same") << SeekFrame{0.1, 0.2, {{0, 0.2}, {0.5, 0.6}}, false} << false;
        QTest::newRow("value") << SeekFrame{0.11, 0.2, {{0, 0.2}, {0.5, 0.6}}, false} << true;
        QTest::newRow("buffered") << SeekFrame{0.1, 0.3, {{0, 0.2}, {0.5, 0.6}}, false} << true;
        QTest::newRow("active") << SeekFrame{0.1, 0.2, {{0, 0.2}, {0.5, 0.6}}, true} << true;
        QTest::newRow("one range more")
            << SeekFrame{0.1, 0.2, {{0, 0.2}, {0.5, 0.6}, {0.7, 0.8}}, false} << true;
        QTest::newRow("the last range grew")
            << SeekFrame{0.1, 0.2, {{0, 0.2}, {0.5, 0.65}}, false} << true;
        QTest::newRow("only an earlier range moved")
            << SeekFrame{0.1, 0.2, {{0, 0.25}, {0.5, 0.6}}, false} << false;
    }
    void repaints()
    {
        QFETCH(SeekFrame, next);
        QFETCH(bool, differs);
        const SeekFrame shown{0.1, 0.2, {{0, 0.2}, {0.5, 0.6}}, false};
        QCOMPARE(seekFrameDiffers(shown, next), differs);
    }

    // The bar as the screen uses it: the ranges bound from QML reach the painter, a press seeks
    // where it lands, a drag past the right end seeks to the end.
    void seekBar()
    {
        // Room to the right of the bar, for a drag that goes past its end.
        View view(R"(
            Item {
                SeekBar {
                    objectName: "bar"
                    property var sought: []
                    width: 416
                    position: 60000
                    duration: 600000
                    buffered: 30000
                    ranges: [{start: 0, end: 120000}, {start: 300000, end: 360000}]
                    onSeek: ms => sought = sought.concat([ms])
                }
            })",
                  {700, 32});
        auto* bar = view.find("bar");
        auto* painter = qobject_cast<SeekPainter*>(view.find("seekPainter"));
        QVERIFY(painter);
        QCOMPARE(bar->height(), 32.0);
        QCOMPARE(countOf(seekStretches(painter->frame()), seek_colors::ready), 2);
        QCOMPARE(painter->frame().value, 0.1);

        // The bar runs from 8 to 408: a press at 208 is the middle.
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, QPoint(208, 16));
        QCOMPARE(bar->property("sought").toList(), QVariantList{300000.0});

        bar->setProperty("sought", QVariantList{});
        dragAlong(view.window(), bar, 100, {140, 200, 300, 420, 600});
        const QVariantList sought = bar->property("sought").toList();
        QVERIFY(!sought.isEmpty());
        QCOMPARE(sought.last().toDouble(), 600000.0);
        QCOMPARE(bar->property("_drag").toDouble(), -1.0);
        QCOMPARE(painter->frame().value, 0.1);
    }

    // Before the player knows the duration, neither a press nor a drag seeks.
    void nothingSeeksWithoutDuration()
    {
        View view(R"(
            SeekBar {
                property int seeks: 0
                width: 416
                duration: 0
                onSeek: seeks++
            })",
                  {416, 32});
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, QPoint(208, 16));
        dragAlong(view.window(), view.root(), 100, {140, 200, 300});
        QCOMPARE(view.root()->property("seeks").toInt(), 0);
    }

    void speedText_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1.0 << "1.0\u00d7";
        QTest::newRow("0.6") << 0.6 << "0.6\u00d7";
        QTest::newRow("0.75") << 0.75 << "0.75\u00d7";
        QTest::newRow("0.85") << 0.85 << "0.85\u00d7";
        QTest::newRow("1.25") << 1.25 << "1.25\u00d7";
        QTest::newRow("1.5") << 1.5 << "1.5\u00d7";
    }
    void speedText()
    {
        QFETCH(double, rate);
        QFETCH(QString, text);
        View view("SpeedMenu { rate: " + QByteArray::number(rate) + " }", {200, 200});
        QCOMPARE(view.find("labelText")->property("text").toString(), text);
    }

    // The menu offers the speeds it is given, and choosing one reports it.
    void speedMenu()
    {
        View view(R"(
            Item {
                property real chosen: 0
                SpeedMenu {
                    objectName: "speed"
                    y: 300
                    speeds: [0.6, 1.0, 1.5]
                    onChosen: r => parent.chosen = r
                }
            })",
                  {300, 400});
        view.click("1.0\u00d7");
        QObject* menu = view.root()->findChild<QObject*>("speedMenu");
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QCOMPARE(menu->property("count").toInt(), 3);
        view.click("1.5\u00d7");
        QCOMPARE(view.root()->property("chosen").toDouble(), 1.5);
    }

    // Resting, every bar is 4 high and nothing runs; playing, they move between 4 and 14.
    void playingBars()
    {
        View view("PlayingBars { }", {40, 40});
        QQuickItem* bars = view.root();
        auto* animation = bars->findChild<QObject*>("barsAnimation");
        QVERIFY(animation);
        QVERIFY(!animation->property("running").toBool());
        const auto heights = [&] {
            QList<double> out;
            for (QQuickItem* child : bars->childItems())
                if (child->inherits("QQuickRectangle")) out << child->height();
            return out;
        };
        QCOMPARE(heights(), (QList<double>{4, 4, 4, 4}));
        bars->setProperty("active", true);
        QVERIFY(animation->property("running").toBool());
        bars->setProperty("t", 0.25);
        // sin(π/2 + 1.7 i): 1, cos 1.7, cos 3.4, cos 5.1 → 4 + 10 × |0.5 s + 0.5|.
        const QList<double> h = heights();
        QCOMPARE(h.size(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(h[i] - (4 + 10 * std::abs(0.5 * std::cos(1.7 * i) + 0.5))) < 1e-9,
                     qPrintable(QString::number(h[i])));
        bars->setProperty("active", false);
        QVERIFY(!animation->property("running").toBool());
        QCOMPARE(heights(), (QList<double>{4, 4, 4, 4}));
    }
};

QTEST_MAIN(TestPlayerControls)
#include "test_player_controls.moc"
