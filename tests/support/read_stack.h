// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Read tab under the app's page stack, as the shell holds it, for tests that open books.

#include "support/view.h"

#include <QtTest>

inline const QByteArray readStackQml = R"(
PageStack {
    id: stack
    Component.onCompleted: Nav.stack = stack
    initialItem: ReadScreen {}
    function leave() { Nav.back(); }
    function openPlayer(args) { Nav.openPlayer(args, false); }
}
)";

// The page on top of the stack.
inline QQuickItem* topPage(const View& view)
{
    return view.root()->property("currentItem").value<QQuickItem*>();
}

// Back to the Read tab, once the page on top has slid away.
inline void leavePage(const View& view)
{
    if (view.root()->property("depth").toInt() == 1) return;
    QMetaObject::invokeMethod(view.root(), "leave");
    QTRY_COMPARE(view.root()->property("depth").toInt(), 1);
    QTRY_VERIFY(!view.root()->property("busy").toBool());
}
