// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/seek_painter.h"

#include <QPainter>
#include <QVariantMap>

#include <algorithm>

namespace {

// The thumb's radius when the bar is active; the bar keeps this far from the item's ends.
constexpr double thumbRadius = 8;

// Thickness in item units. The rounded ends in paint() use half of it as their radius, so they
// stay half circles in both states.
double thickness(bool active)
{
    return active ? 6 : 4;
}

} // namespace

double seekFraction(double ms, double durationMs)
{
    // Without this guard 0 / 0 would give NaN, which std::clamp lets through. NaN never equals
    // itself, so seekFrameDiffers() would then ask for a new frame on every report.
    if (durationMs <= 0) return 0;
    return std::clamp(ms / durationMs, 0.0, 1.0);
}

SeekFrame seekFrame(double position, double duration, double buffered, const QVariantList& ranges,
                    double drag, bool active)
{
    SeekFrame f;
    // A drag overrides the playing position, and is limited here because fractionAt() can go past
    // 1.
    f.value = drag >= 0 ? std::clamp(drag, 0.0, 1.0) : seekFraction(position, duration);
    // Measured from the start of the bar, not from the thumb: position 60000 with 30000 buffered
    // of 120000 gives 0.75.
    f.buffered = seekFraction(position + buffered, duration);
    for (const QVariant& r : ranges) {
        const QVariantMap m = r.toMap();
        f.ranges.append({seekFraction(m.value(QStringLiteral("start")).toDouble(), duration),
                         seekFraction(m.value(QStringLiteral("end")).toDouble(), duration)});
    }
    f.active = active;
    return f;
}

bool seekFrameDiffers(const SeekFrame& shown, const SeekFrame& next)
{
    // Equal sizes and a non-empty `next` are established before last() is called, so neither list
    // is empty there.
    return shown.value != next.value || shown.buffered != next.buffered ||
           shown.active != next.active || shown.ranges.size() != next.ranges.size() ||
           (!next.ranges.isEmpty() && shown.ranges.last() != next.ranges.last());
}

QList<SeekStretch> seekStretches(const SeekFrame& frame)
{
    // Later stretches are painted over earlier ones, so the order here decides what stays visible.
    QList<SeekStretch> out{{0, 1, seek_colors::track}};
    if (frame.ranges.isEmpty()) {
        // With no ranges the buffered part takes the `ready` colour; with ranges it gets the
        // fainter one, so that they stand out from it.
        out.append({0, frame.buffered, seek_colors::ready});
    } else {
        if (frame.buffered > 0) out.append({0, frame.buffered, seek_colors::buffered});
        // A range wholly past the duration is clamped to 1 … 1 and dropped here.
        for (const auto& [from, to] : frame.ranges)
            if (to > from) out.append({from, to, seek_colors::ready});
    }
    out.append({0, frame.value, seek_colors::played});
    return out;
}

SeekPainter::SeekPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SeekPainter::refresh()
{
    SeekFrame next = seekFrame(_position, _duration, _buffered, _ranges, _drag, _active);
    // Held to whole pixels of the bar: a smaller step draws the same frame, and an audio file's
    // position reports come many times a second.
    const double length = std::max(1.0, width() - 2 * thumbRadius);
    // At width 416 the bar is 400 long: 0.50123 becomes 200 / 400 = 0.5. The minimum length of 1
    // avoids dividing by zero before the item has a size.
    next.value = std::round(next.value * length) / length;
    next.buffered = std::round(next.buffered * length) / length;
    if (!seekFrameDiffers(_frame, next)) return;
    // Stored before the signal, because value() reads it from _frame.
    _frame = next;
    Q_EMIT frameChanged();
    update();
}

void SeekPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) {
        // The old fractions were rounded to the old width. Against an empty frame, anything
        // played, buffered, active or ranged counts as a change.
        _frame = {};
        refresh();
    }
}

double SeekPainter::fractionAt(double x) const
{
    // The inverse of the mapping in paint(): at width 416, x = 208 gives 200 / 400 = 0.5. The two
    // must use the same margin, or the thumb would leave the pointer.
    const double length = width() - 2 * thumbRadius;
    return length > 0 ? (x - thumbRadius) / length : 0;
}

void SeekPainter::paint(QPainter* painter)
{
    const double t = thickness(_frame.active);
    const double length = width() - 2 * thumbRadius;
    if (length <= 0) return;
    const double y = (height() - t) / 2;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (const SeekStretch& s : seekStretches(_frame)) {
        if (s.to <= s.from) continue;
        painter->setBrush(QColor::fromRgba(s.color));
        painter->drawRoundedRect(
            QRectF(thumbRadius + s.from * length, y, (s.to - s.from) * length, t), t / 2, t / 2);
    }
    const double r = _frame.active ? thumbRadius : 6;
    painter->setBrush(QColor::fromRgba(seek_colors::played));
    painter->drawEllipse(QPointF(thumbRadius + _frame.value * length, height() / 2), r, r);
}
