// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader finds in a window: its accessible tree, walked in-process through Qt's
// own interfaces, and the keyboard's way through it.

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

// One node of the accessible tree.
struct A11yNode {
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
    QObject* object;
    QAccessibleInterface* iface;
};

// Turns accessibility on for the process, as a screen reader does; call before the first view.
void activateAccessibility();
// Every visible node under the window, depth first.
QList<A11yNode> accessibleTree(QQuickWindow& window);
// The node of the item, or a node with no interface when the tree has none.
A11yNode nodeOf(QQuickWindow& window, const QObject* item);
// The visible items under `root` that take a tap, a click or the keyboard.
QList<QQuickItem*> operableItems(QQuickItem* root);
// What is wrong with the operable items under `root`: those missing from the tree, or with a role
// outside the allowed set or no name; empty when all is well.
QStringList a11yProblems(QQuickWindow& window, QQuickItem* root);
// Presses Tab (or Shift+Tab) and gives the accessible name of what then has the keyboard.
QString tabTo(QQuickWindow& window, bool back = false);
// The accessible name of the item with the keyboard.
QString focusedName(QQuickWindow& window);
// WCAG contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b);
// The median contrast between each pixel that changed from `before` to `after` and what it was;
// 0 when nothing changed.
double changedContrast(const QImage& before, const QImage& after);
