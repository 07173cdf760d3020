// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the shared view components compute: palettes, initials, durations, poster sources.

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

#include <chrono>

// "1:02:05" with a whole hour, else "01:05".
QString fmtDur(std::chrono::milliseconds duration);
// The first user-perceived character of a name, upper-cased; "?" for an empty name.
QString profileInitial(const QString& name);
QColor placeholderColor(int index);
QColor profileColor(int color);
// The bundled icon font's character for one of the app's icon names; empty for an unknown name.
QString iconGlyph(const QString& name);

class Widgets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // How much larger than its own size the interface is drawn (the big-screen enlargement), so
    // pictures are made as large as they are drawn; 1 until a BigScreen says otherwise.
    Q_PROPERTY(qreal drawScale MEMBER _drawScale NOTIFY drawScaleChanged)

public:
    using QObject::QObject;

    Q_INVOKABLE static QString fmtDur(qint64 ms) { return ::fmtDur(std::chrono::milliseconds(ms)); }
    Q_INVOKABLE static QString initial(const QString& name) { return profileInitial(name); }
    Q_INVOKABLE static QColor placeholderColor(int index) { return ::placeholderColor(index); }
    Q_INVOKABLE static QColor profileColor(int color) { return ::profileColor(color); }
    Q_INVOKABLE static QString iconGlyph(const QString& name) { return ::iconGlyph(name); }
    // A picture file to show, as a URL, or an empty URL when the file is gone.
    Q_INVOKABLE static QUrl pictureFile(const QString& path);
    // The image source of a network poster decoded for a display width.
    Q_INVOKABLE static QString posterImage(const QString& url, qreal width);
    // Puts an item before its sibling among their parent's children, which is the order Tab
    // walks them in (QML cannot pass the const sibling QQuickItem::stackBefore takes).
    Q_INVOKABLE static void stackBefore(QQuickItem* item, QQuickItem* sibling)
    {
        item->stackBefore(sibling);
    }
    // Gives the keyboard back to an item that had it, where the item is still shown on screen:
    // one scrolled away is left alone, so that the page does not jump back to it.
    Q_INVOKABLE static void giveFocusBack(QQuickItem* item);

Q_SIGNALS:
    void drawScaleChanged();

private:
    qreal _drawScale = 1;
};
