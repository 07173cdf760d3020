// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The seek bar's picture: the track, what is buffered, the stretches the subtitle maker has
// already turned into lines, what has been played and the thumb. Positions come in
// milliseconds and are drawn as fractions of the duration; a frame is painted again only when
// something it shows has changed, since the position reports arrive many times a second.
//
// QML: SeekPainter { position: …; duration: …; buffered: …; ranges: [{start, end}, …];
//                    drag: -1; active: hovered }

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QVariantList>

#include <utility>

// One frame, in fractions of the duration (0 … 1).
struct SeekFrame {
    double value = 0;    // played
    double buffered = 0; // played and buffered ahead
    QList<std::pair<double, double>> ranges;
    bool active = false; // hovered or dragged: drawn thicker
};

// One stretch of the bar in one colour, drawn in the order given.
struct SeekStretch {
    double from;
    double to;
    QRgb color;

    bool operator==(const SeekStretch&) const = default;
};

namespace seek_colors {
inline constexpr QRgb track = 0xFF2A313D;
inline constexpr QRgb buffered = 0x40FFFFFF; // beside the maker's ranges
inline constexpr QRgb ready = 0xB33DDC84;    // green at 70 %
inline constexpr QRgb played = 0xFFF5B544;
} // namespace seek_colors

// ms / the duration, limited to 0 … 1; 0 while the duration is zero or less.
double seekFraction(double ms, double durationMs);
// The frame for a position (ms), a buffered amount ahead of it, the maker's ranges ({start, end}
// maps in ms) and the fraction under a dragging pointer (negative: none).
SeekFrame seekFrame(double position, double duration, double buffered, const QVariantList& ranges,
                    double drag, bool active);
// Whether `next` needs a new frame after `shown`: the value, the buffered part or the active
// flag changed, the number of ranges changed, or the last range differs (ranges only grow at
// their end while the maker works).
bool seekFrameDiffers(const SeekFrame& shown, const SeekFrame& next);
// The track, then the buffered part and the ranges, then the played part.
QList<SeekStretch> seekStretches(const SeekFrame& frame);

class SeekPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double position MEMBER _position WRITE setPosition NOTIFY inputChanged)
    Q_PROPERTY(double duration MEMBER _duration WRITE setDuration NOTIFY inputChanged)
    // How much is buffered ahead of the position, in ms.
    Q_PROPERTY(double buffered MEMBER _buffered WRITE setBuffered NOTIFY inputChanged)
    Q_PROPERTY(QVariantList ranges MEMBER _ranges WRITE setRanges NOTIFY inputChanged)
    // The fraction under the pointer while dragging, else negative.
    Q_PROPERTY(double drag MEMBER _drag WRITE setDrag NOTIFY inputChanged)
    Q_PROPERTY(bool active MEMBER _active WRITE setActive NOTIFY inputChanged)
    // The played fraction drawn now, where the thumb stands.
    Q_PROPERTY(double value READ value NOTIFY frameChanged)

public:
    explicit SeekPainter(QQuickItem* parent = nullptr);

    void setPosition(double ms) { set(_position, ms); }
    void setDuration(double ms) { set(_duration, ms); }
    void setBuffered(double ms) { set(_buffered, ms); }
    void setRanges(const QVariantList& ranges) { set(_ranges, ranges); }
    void setDrag(double fraction) { set(_drag, fraction); }
    void setActive(bool on) { set(_active, on); }
    double value() const { return _frame.value; }
    // The fraction of the bar at x: the bar stops short of the item's ends by the thumb's
    // radius, so that the thumb is whole at either end. Not limited to 0 … 1.
    Q_INVOKABLE double fractionAt(double x) const;
    // The frame last asked to be painted.
    const SeekFrame& frame() const { return _frame; }

    void paint(QPainter* painter) override;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

Q_SIGNALS:
    void inputChanged();
    // A new frame is to be painted.
    void frameChanged();

private:
    template <typename T> void set(T& input, const T& value)
    {
        if (input == value) return;
        input = value;
        Q_EMIT inputChanged();
        refresh();
    }
    void refresh();

    double _position = 0;
    double _duration = 0;
    double _buffered = 0;
    QVariantList _ranges;
    double _drag = -1;
    bool _active = false;
    SeekFrame _frame;
};
