// SPDX-License-Identifier: GPL-3.0-or-later
// The modal bottom sheet: its promise, Escape and a tap outside, the keyboard kept inside while
// it is open and given back when it closes, and the first click after it.

#include "support/test_home.h"
#include "support/view.h"

#include <QQuickWindow>
#include <QtTest>

namespace {

const QByteArray page = R"(
Item {
    id: page
    property int clicks: 0
    property int settled: 0
    property var result
    PillButton {
        id: opener
        objectName: "opener"
        text: "Open"
        onClicked: sheet.ask().then(r => { page.settled++; page.result = r; })
    }
    PillButton {
        x: 300
        text: "Other"
        onClicked: page.clicks++
    }
    BottomSheet {
        id: sheet
        objectName: "sheet"
        opener: opener
        Column {
            PillButton { objectName: "first"; text: "First"; focus: true }
            PillButton { objectName: "second"; text: "Second"
                         onClicked: { sheet.result = "second"; sheet.close(); } }
        }
    }
}
)";

QObject* sheetOf(View& view)
{
    return view.root()->findChild<QObject*>("sheet");
}
// Opened and done with its entering.
bool isOpen(View& view)
{
    return sheetOf(view)->property("opened").toBool();
}
// Gone, its exit played out.
bool isGone(View& view)
{
    return !sheetOf(view)->property("visible").toBool();
}

} // namespace

class TestBottomSheet : public QObject {
    Q_OBJECT

    TestHome home;

    void openSheet(View& view)
    {
        view.find("opener")->forceActiveFocus();
        QTest::keyClick(&view.window(), Qt::Key_Space);
        QTRY_VERIFY(isOpen(view));
    }

    // Down 120 px from just under the sheet's top edge, where its handle is.
    static void dragDown(View& view)
    {
        auto* sheet = view.root()->findChild<QObject*>("sheet");
        auto* item = sheet->property("contentItem").value<QQuickItem*>()->parentItem();
        QPoint at = item->mapToScene({item->width() / 2, 10}).toPoint();
        QTest::mousePress(&view.window(), Qt::LeftButton, {}, at);
        for (int step = 0; step < 12; ++step) {
            at.ry() += 10;
            QTest::mouseMove(&view.window(), at);
        }
        QTest::mouseRelease(&view.window(), Qt::LeftButton, {}, at);
    }

private Q_SLOTS:
    // However it closes, the promise settles once, with what the sheet chose.
    void closesAndSettles_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("result");
        QTest::newRow("Escape") << "escape"
                                << "";
        QTest::newRow("tap outside") << "outside"
                                     << "";
        QTest::newRow("its own button") << "button"
                                        << "second";
        QTest::newRow("dragged down by its handle") << "drag"
                                                    << "";
    }
    void closesAndSettles()
    {
        QFETCH(QString, how);
        QFETCH(QString, result);
        View view(page);
        openSheet(view);
        if (how == "escape")
            QTest::keyClick(&view.window(), Qt::Key_Escape);
        else if (how == "outside") // on a button of the page, which must not take it
            QTest::mouseClick(&view.window(), Qt::LeftButton, {},
                              centreOf(view.withText("Other").first()));
        else if (how == "drag")
            dragDown(view);
        else
            view.click("Second");
        QTRY_COMPARE(view.root()->property("settled").toInt(), 1);
        QVERIFY(isGone(view));
        QCOMPARE(view.root()->property("result").toString(), result);
        QCOMPARE(view.root()->property("clicks").toInt(), 0); // the tap outside went nowhere
    }

    // The keyboard moves into the sheet, Tab goes round inside it, and comes back to the opener.
    void keyboardStaysInside()
    {
        View view(page);
        openSheet(view);
        QQuickItem* first = view.find("first");
        QQuickItem* second = view.find("second");
        QTRY_VERIFY(first->hasActiveFocus());
        for (QQuickItem* expected : {second, first, second}) {
            QTest::keyClick(&view.window(), Qt::Key_Tab);
            QVERIFY(expected->hasActiveFocus());
        }
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_VERIFY(isGone(view));
        QVERIFY(view.find("opener")->hasActiveFocus());
    }

    // The first click on the page after Escape counts, however soon it comes.
    void firstClickAfterEscape()
    {
        View view(page);
        for (int round = 1; round <= 2; ++round) {
            openSheet(view);
            QTest::keyClick(&view.window(), Qt::Key_Escape);
            view.click("Other");
            QCOMPARE(view.root()->property("clicks").toInt(), round);
        }
    }

    // Over an enlarged page, sheets and dialogs are enlarged alike: a 560 px sheet on a
    // 2560 px window is drawn 1.71 times as wide, centred at the bottom; a dialog centred.
    void followTheBigScreenScale()
    {
        View view(R"(
            BigScreen {
                BottomSheet { objectName: "sheet"; Item { implicitWidth: 100; implicitHeight: 200 } }
                ModalDialog { objectName: "dialog"; title: "Sure?" }
            })",
                  {2560, 1440});
        const qreal s = 2560 / 1500.0;
        for (const char* name : {"sheet", "dialog"}) {
            QObject* popup = view.root()->findChild<QObject*>(name);
            QMetaObject::invokeMethod(popup, "open");
            QTRY_VERIFY(popup->property("opened").toBool());
            auto* item = popup->property("contentItem").value<QQuickItem*>()->parentItem();
            const QRectF drawn = item->mapRectToScene(item->boundingRect());
            QCOMPARE(popup->property("scale").toReal(), s);
            QVERIFY(qAbs(drawn.width() - popup->property("width").toReal() * s) < 1);
            QVERIFY(qAbs(drawn.center().x() - 1280) < 1);
            if (QByteArray(name) == "sheet") {
                QCOMPARE(popup->property("width").toReal(), 560.0);
                QVERIFY(qAbs(drawn.bottom() - 1440) < 1);
            } else {
                QVERIFY(qAbs(drawn.center().y() - 720) < 1);
            }
            QMetaObject::invokeMethod(popup, "close");
            QTRY_VERIFY(!popup->property("visible").toBool());
        }
    }
};

QTEST_MAIN(TestBottomSheet)
#include "test_bottom_sheet.moc"
