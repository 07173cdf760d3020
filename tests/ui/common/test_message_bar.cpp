// SPDX-License-Identifier: GPL-3.0-or-later
// The window's message bar: a message with an action, a text that changes while it shows, and
// closing it, from the learner's side and from the sender's.

#include "platform/block_on.h"
#include "services/store.h"
#include "support/test_home.h"
#include "support/view.h"
#include "ui/shell/engine.h"
#include "ui/shell/messages.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QtTest>

// Drives the application's own window through the life of a message. Messages are raised on the
// Messages singleton, from C++ or from QML, and the buttons are pressed with mouse clicks on the
// bar's items. initTestCase loads the window once and the tests share it, so each one waits for
// the bar to disappear before it ends and the next starts with a hidden bar.
class TestMessageBar : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QQuickItem* bar = nullptr;

    // Null when the window has no such item. The QTRY checks repeat the lookup on every try, so
    // they can also wait for an item that appears later.
    QQuickItem* item(const char* name) { return window->findChild<QQuickItem*>(name); }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        prepareEngine(engine);
        engine.load(QUrl(QStringLiteral("qrc:/Mirsa/shell/MirsaApp.qml")));
        // value(0) is null when loading produced no root object, so a QML error stops the run at
        // the check below.
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        bar = item("messageBar");
        QVERIFY(bar);
    }

    void actionRunsAndCloses()
    {
        int undone = 0;
        Messages::instance().showAction("Word removed", 0, "Undo", [&] { ++undone; });
        QTRY_VERIFY(reallyVisible(item("messageAction")));
        QCOMPARE(item("messageAction")->property("text").toString(), "Undo");
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item("messageAction")));
        // The click is delivered before mouseClick returns, so the count needs no waiting. Exactly
        // 1 also rules out a double run.
        QCOMPARE(undone, 1);
        QTRY_VERIFY(!reallyVisible(bar));
    }

    // From QML the action is a function.
    void actionFromQml()
    {
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport Mirsa\nQtObject { property int ran: 0\n"
            "Component.onCompleted: Messages.showAction('Saved', 0, 'Undo', () => ran++) }",
            QUrl(QStringLiteral("qrc:/Mirsa/test_caller.qml")));
        // The object holds `ran`, which the action increments, so it has to outlive the click.
        std::unique_ptr<QObject> caller(component.create());
        QVERIFY2(caller, qPrintable(component.errorString()));
        QTRY_VERIFY(reallyVisible(item("messageAction")));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item("messageAction")));
        QCOMPARE(caller->property("ran").toInt(), 1);
        QTRY_VERIFY(!reallyVisible(bar));
    }

    void textChangesWhileItShows()
    {
        Messages::instance().show("Downloading… 10%", 0);
        QTRY_VERIFY(reallyVisible(bar));
        QVERIFY(!reallyVisible(item("messageAction"))); // no action, no button
        Messages::instance().update("Downloading… 40%");
        QCOMPARE(bar->property("text").toString(), "Downloading… 40%");
        Messages::instance().close();
        QTRY_VERIFY(!reallyVisible(bar));
    }

    // Closed by the learner, a message's action does not run.
    void learnerCloses()
    {
        int ran = 0;
        Messages::instance().showAction("Couldn’t load", 0, "Retry", [&] { ++ran; });
        QTRY_VERIFY(reallyVisible(item("messageClose")));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item("messageClose")));
        QTRY_VERIFY(!reallyVisible(bar));
        QCOMPARE(ran, 0);
        // Asks for the action directly, without the button: closing must have dropped the
        // callback, not just hidden it.
        QMetaObject::invokeMethod(&Messages::instance(), "act");
        QCOMPARE(ran, 0);
    }
};

QTEST_MAIN(TestMessageBar)
#include "test_message_bar.moc"
