// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The busy indicator's picture: a ring with a quarter left open and round ends, in one colour.
// Painted once for its size and colour into a texture of its own and turned by the item's
// rotation, so turning it paints nothing again.
//
// QML: SpinnerRing { color: Theme.accent; lineWidth: 2; width: 16; height: 16 }

#include <QColor>
#include <QQuickPaintedItem>

class SpinnerRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    explicit SpinnerRing(QQuickItem* parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor& color);
    qreal lineWidth() const { return _lineWidth; }
    void setLineWidth(qreal width);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void colorChanged();
    void lineWidthChanged();

private:
    QColor _color = Qt::white;
    qreal _lineWidth = 2;
};
