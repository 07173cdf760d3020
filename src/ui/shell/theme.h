// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one dark colour scheme, the display text style and the level colours. QML reads them
// through the `Theme` singleton; C++ reads the same constants.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlEngine>

namespace palette {
inline constexpr QRgb background = 0xFF0E1116;
inline constexpr QRgb bar = 0xFF12161C;
inline constexpr QRgb surface = 0xFF171B22;
inline constexpr QRgb card = 0xFF1F2530;
inline constexpr QRgb line = 0xFF2A313D;
// Boundaries that carry meaning (a field's edge, a chip's, a dot that says "not set"): at least
// 3:1 against every surface colour, where `line` only divides.
inline constexpr QRgb outline = 0xFF6B7584;
inline constexpr QRgb text = 0xFFF2F4F7;
inline constexpr QRgb secondaryText = 0xFFC9D1DC;
inline constexpr QRgb mutedText = 0xFF9AA4B2;
inline constexpr QRgb accent = 0xFFF5B544;
inline constexpr QRgb error = 0xFFCF6679;
inline constexpr QRgb current = 0xFF3A3220;
inline constexpr QRgb good = 0xFF86E0A9; // also A1
inline constexpr QRgb pink = 0xFFFF9EC4; // also C1
} // namespace palette

QColor levelColor(const QString& level);

// The controls' style (Material, dark, in these colours), for the whole process and before the
// first view loads. Set for the process rather than on the window, so the first screen can do
// without the controls module, whose loading is a good part of start-up, while the pages and
// dialogs that use controls later still take the same look.
void useStyle();

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor bar READ bar CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor card READ card CONSTANT)
    Q_PROPERTY(QColor line READ line CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor secondaryText READ secondaryText CONSTANT)
    Q_PROPERTY(QColor mutedText READ mutedText CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor current READ current CONSTANT)
    Q_PROPERTY(QColor good READ good CONSTANT)
    Q_PROPERTY(QColor pink READ pink CONSTANT)
    Q_PROPERTY(QString displayFamily READ displayFamily CONSTANT)
    Q_PROPERTY(QString textFamily READ textFamily CONSTANT)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)

public:
    using QObject::QObject;

    static QColor background() { return palette::background; }
    static QColor bar() { return palette::bar; }
    static QColor surface() { return palette::surface; }
    static QColor card() { return palette::card; }
    static QColor line() { return palette::line; }
    static QColor outline() { return palette::outline; }
    static QColor text() { return palette::text; }
    static QColor secondaryText() { return palette::secondaryText; }
    static QColor mutedText() { return palette::mutedText; }
    static QColor accent() { return palette::accent; }
    static QColor error() { return palette::error; }
    static QColor current() { return palette::current; }
    static QColor good() { return palette::good; }
    static QColor pink() { return palette::pink; }
    static QString displayFamily();
    static QString textFamily();
    static QString iconFamily();

    Q_INVOKABLE static QColor levelColor(const QString& level) { return ::levelColor(level); }
    // The display style at a size: Space Grotesk, bold. Its line height (1.15) is set by
    // DisplayText, since Qt keeps line height on the text item rather than the font.
    Q_INVOKABLE static QFont display(qreal pixelSize);
    Q_INVOKABLE static QFont body(qreal pixelSize, int weight = QFont::Normal);
};
