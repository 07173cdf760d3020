// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving a page goes through its guard, whichever way the learner leaves: Escape, the mouse's
// back button, Nav.back() or choosing a tab. A guard may refuse, agree, or answer later.

#include "support/test_home.h"
#include "support/view.h"

#include <QtTest>

namespace {

// A page stack with a guarded page pushed over the first. The guard answers `answer` (true,
// false, or "later": a promise the test settles through settle()).
const QByteArray stack = R"(
PageStack {
    id: stack
    focus: true
    property int asked: 0
    property var answer: true
    property var _settle: null
    function settle(agreed) { _settle(agreed); }
    function back() { Nav.back(); }
    function home() { Nav.home(); }
    initialItem: Item {}
    Component.onCompleted: {
        Nav.stack = stack;
        stack.push(guarded);
    }
    Component {
        id: guarded
        Item {
            objectName: "guarded"
            function closeGuard() {
                stack.asked++;
                if (stack.answer !== "later")
                    return stack.answer;
                return new Promise(resolve => stack._settle = resolve);
            }
        }
    }
}
)";

} // namespace

class TestCloseGuard : public QObject {
    Q_OBJECT

    TestHome home;

    static void leave(View& view, const QString& how)
    {
        if (how == "Escape")
            QTest::keyClick(&view.window(), Qt::Key_Escape);
        else if (how == "mouse back button")
            QTest::mouseClick(&view.window(), Qt::BackButton, {}, {100, 100});
        else if (how == "Nav.back")
            QMetaObject::invokeMethod(view.root(), "back");
        else
            QMetaObject::invokeMethod(view.root(), "home");
    }
    static int depth(View& view) { return view.root()->property("depth").toInt(); }

private Q_SLOTS:
    void everyWayGoesThroughTheGuard_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"Escape", "mouse back button", "Nav.back", "Nav.home"})
            QTest::newRow(how) << how;
    }
    void everyWayGoesThroughTheGuard()
    {
        QFETCH(QString, how);
        View view(stack);
        QCOMPARE(depth(view), 2);
        view.root()->forceActiveFocus();

        view.root()->setProperty("answer", false);
        leave(view, how);
        QCOMPARE(view.root()->property("asked").toInt(), 1);
        QCOMPARE(depth(view), 2);

        view.root()->setProperty("answer", "later");
        leave(view, how);
        QCOMPARE(view.root()->property("asked").toInt(), 2);
        QTest::qWait(0);
        QCOMPARE(depth(view), 2); // not until it answers
        QMetaObject::invokeMethod(view.root(), "settle", Q_ARG(QVariant, true));
        QTRY_COMPARE(depth(view), 1);
    }

    void aPromisedRefusalStays()
    {
        View view(stack);
        view.root()->setProperty("answer", "later");
        leave(view, "Nav.back");
        QMetaObject::invokeMethod(view.root(), "settle", Q_ARG(QVariant, false));
        QTest::qWait(0);
        QCOMPARE(depth(view), 2);
        view.root()->setProperty("answer", true);
        leave(view, "Nav.back");
        QTRY_COMPARE(depth(view), 1);
    }
};

QTEST_MAIN(TestCloseGuard)
#include "test_close_guard.moc"
