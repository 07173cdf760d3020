// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/theme.h"

#include "ui/shell/fonts.h"

#include <QQuickStyle>

QColor levelColor(const QString& level)
{
    // A level outside this table takes palette::line. A1 and C1 repeat palette::good and
    // palette::pink, so a change to one of those needs the same change here.
    static const QHash<QString, QRgb> colors{
        {"A1", 0xFF86E0A9}, {"A2", 0xFF5FD0C5}, {"B1", 0xFF7FB2FF},
        {"B2", 0xFFB39BFF}, {"C1", 0xFFFF9EC4}, {"C2", palette::accent},
    };
    return QColor(colors.value(level, palette::line));
}

void useStyle()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Gives "#rrggbb" without the alpha, so palette::accent becomes "#f5b544". The Material style
    // reads these variables as it loads; setting them later has no effect on it.
    const auto colour = [](QRgb rgb) { return QColor(rgb).name().toLatin1(); };
    qputenv("QT_QUICK_CONTROLS_MATERIAL_THEME", "Dark");
    qputenv("QT_QUICK_CONTROLS_MATERIAL_ACCENT", colour(palette::accent));
    qputenv("QT_QUICK_CONTROLS_MATERIAL_PRIMARY", colour(palette::accent));
    qputenv("QT_QUICK_CONTROLS_MATERIAL_BACKGROUND", colour(palette::surface));
    qputenv("QT_QUICK_CONTROLS_MATERIAL_FOREGROUND", colour(palette::text));
}

QString Theme::displayFamily()
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::displayFamily();
}
QString Theme::textFamily()
{
    return ::textFamily();
}
QString Theme::iconFamily()
{
    return ::iconFamily();
}

QFont Theme::display(qreal pixelSize)
{
    QFont f(displayFamily());
    // QFont takes whole pixels only, so 18.6 becomes 19.
    f.setPixelSize(qRound(pixelSize));
    f.setWeight(QFont::Bold);
    return f;
}

QFont Theme::body(qreal pixelSize, int weight)
{
    QFont f(textFamily());
    f.setPixelSize(qRound(pixelSize));
    f.setWeight(QFont::Weight(weight));
    // Set explicitly so that controls keep sentence case instead of their style's capitals.
    f.setCapitalization(QFont::MixedCase);
    return f;
}
