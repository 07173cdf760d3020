// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/spinner_ring.h"

#include <QPainter>

SpinnerRing::SpinnerRing(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true); // the painter's, for the arc's edges
}

void SpinnerRing::setColor(const QColor& color)
{
    if (color == _color) return;
    _color = color;
    update();
    Q_EMIT colorChanged();
}

void SpinnerRing::setLineWidth(qreal width)
{
    if (qFuzzyCompare(width, _lineWidth)) return;
    _lineWidth = width;
    update();
    Q_EMIT lineWidthChanged();
}

void SpinnerRing::paint(QPainter* painter)
{
    const qreal side = std::min(width(), height()) - _lineWidth;
    if (side <= 0) return;
    QPen pen(_color, _lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    // From 12 o'clock, three quarters clockwise (Qt counts sixteenths of a degree,
    // anticlockwise from 3 o'clock).
    painter->drawArc(QRectF((width() - side) / 2, (height() - side) / 2, side, side), 90 * 16,
                     -270 * 16);
}
