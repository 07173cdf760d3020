// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The player page on the app's page stack, as the play flow and the Listen and Read tabs open
// it, for tests of the page.

#include "support/view.h"
#include "ui/player/player_args.h"

#include <QtTest>

inline const QByteArray playerStackQml = R"(
PageStack {
    objectName: "stack"
    initialItem: Item {}
    Component.onCompleted: Nav.stack = this
    function openPlayer(args) { Nav.openPlayer(args, false); }
    function back() { Nav.back(); }
})";

// Opens the page for `args` in a view of playerStackQml; the page, once it stands still.
inline QQuickItem* openPlayerPage(const View& view, const PlayerArgs& args)
{
    QObject* stack = view.find(QStringLiteral("stack"));
    if (!QMetaObject::invokeMethod(stack, "openPlayer", Q_ARG(QVariant, QVariant::fromValue(args))))
        return nullptr;
    if (!QTest::qWaitFor([&] {
            return stack->property("depth").toInt() == 2 && !stack->property("busy").toBool();
        }))
        return nullptr;
    return stack->property("currentItem").value<QQuickItem*>();
}
