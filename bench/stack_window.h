// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The app's page stack in a window of the app's first size, shown: for the benchmarks that open
// screens the way the app does. `first` is its first page and `functions` the QML functions the
// benchmark calls on it; `Nav` opens pages on it.

#include "ui/shell/engine.h"
#include "ui/shell/theme.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace bench {

class StackWindow {
public:
    StackWindow(const QByteArray& first, const QByteArray& functions)
    {
        useStyle();
        prepareEngine(*_view.engine());
        QQmlComponent component(_view.engine());
        component.setData("import QtQuick\nimport Mirsa\nPageStack { id: stack\n"
                          "Component.onCompleted: Nav.stack = stack\ninitialItem: " +
                              first + "\n" + functions + " }",
                          QUrl(QStringLiteral("qrc:/Mirsa/bench_view.qml")));
        _stack = qobject_cast<QQuickItem*>(component.create());
        if (!_stack) {
            _problem = component.errorString();
            return;
        }
        _stack->setParentItem(_view.contentItem());
        _view.resize(1280, 800);
        _stack->setSize(QSizeF(1280, 800));
        _view.show();
        if (!QTest::qWaitForWindowExposed(&_view))
            _problem = QStringLiteral("the window was never shown");
    }

    // What went wrong, or nothing once the stack is shown.
    const QString& problem() const { return _problem; }
    QQuickItem* stack() const { return _stack; }
    QQuickView& view() { return _view; }

private:
    QQuickView _view;
    QQuickItem* _stack = nullptr;
    QString _problem;
};

} // namespace bench
