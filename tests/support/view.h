// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A view of the app's QML module in a window of its own, for tests that drive screens.

#include <QColor>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

class View {
public:
    // `qml` is a document that may use every type of the app (`import Mirsa` is added).
    explicit View(const QByteArray& qml, QSize size = {1280, 800});

    QQuickView& window() { return *_view; }
    QQuickItem* root() const { return _root; }
    void resize(QSize size);
    // The first item with this objectName, failing the test when there is none.
    QQuickItem* find(const QString& objectName) const;
    // Every item under the root whose text property is exactly `text`.
    QList<QQuickItem*> withText(const QString& text) const;
    // Whether some visible item shows exactly `text`.
    bool shows(const QString& text) const;
    // Clicks the visible item showing `text`.
    void click(const QString& text);
    // Types `text` into the item that has the keyboard focus.
    void type(const QString& text);

private:
    std::unique_ptr<QQuickView> _view;
    QQuickItem* _root = nullptr;
};

// The controller a screen names as its `controller` property; fails hard when there is none.
template <typename T> T* controllerOf(QQuickItem* screen)
{
    auto* ctl = screen->property("controller").value<T*>();
    if (!ctl) qFatal("the screen has no controller");
    return ctl;
}

// Every item under `item`, depth first.
QList<QQuickItem*> allItems(QQuickItem* item);
// Whether the item and all its ancestors are visible.
bool reallyVisible(const QQuickItem* item);
// The colour the open modal dialog dims the window with; invalid when nothing dims it.
QColor dimmingOf(QQuickWindow& window);
// The item's centre in its window, where a click on it lands.
QPoint centreOf(const QQuickItem* item);
// The first visible item under `root` (breadth first) whose property `name` is `value`.
QQuickItem* findShown(QQuickItem* root, const char* name, const QString& value);
// Clicks that item under `root` (the window's content when none); false when there is none.
bool clickShown(QQuickWindow* window, const char* name, const QString& value,
                QQuickItem* root = nullptr);
