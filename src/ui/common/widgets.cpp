// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/widgets.h"

#include "platform/image_cache.h"

#include <QFileInfo>
#include <QHash>
#include <QQuickWindow>
#include <QTextBoundaryFinder>
#include <QUrl>

// Turns plain values into what the QML components show: durations and names into text, numbers
// into palette colours, icon names into font characters and paths into image sources. The free
// functions keep no state that changes, and the Widgets singleton passes them on to QML under
// static methods. Odd input gets a fallback instead of an error: a negative duration counts as
// zero, an empty name gives "?", and an unknown icon or absent picture gives an empty value.
QString fmtDur(std::chrono::milliseconds duration)
{
    // Part seconds are cut off, not rounded: 3,725,999 ms is 3725 s, which splits into 1 h, 62 %
    // 60 = 2 min and 5 s, so "1:02:05".
    const qint64 total = std::max<qint64>(0, duration.count() / 1000);
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const qint64 h = total / 3600, m = total / 60 % 60, s = total % 60;
    // Hours are not padded and have no upper limit. The minutes and seconds go in with one call,
    // so both are filled in together.
    if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(two(m), two(s));
    return two(m) + QLatin1Char(':') + two(s);
}

QString profileInitial(const QString& name)
{
    if (name.isEmpty()) return QStringLiteral("?");
    // A letter with a combining accent, or an emoji of several code units, stays whole, where
    // taking the first QChar could cut it in half.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const auto end = graphemes.toNextBoundary();
    // The finder returns -1 when it has no boundary to give; one code unit is taken then.
    return name.left(end > 0 ? end : 1).toUpper();
}

namespace {
// A non-negative remainder, so negative numbers still pick a colour.
int wrap(int n, int size)
{
    // C++ keeps the sign of the dividend: -1 % 7 is -1, adding 7 gives 6, and the last % brings
    // sums of 7 or more back into range. The size must be above zero.
    return ((n % size) + size) % size;
}
} // namespace

QColor placeholderColor(int index)
{
    static constexpr QRgb colors[] = {0xFF2B3A55, 0xFF3B2B4F, 0xFF24453F, 0xFF4A3426,
                                      0xFF2F3F2A, 0xFF47283A, 0xFF263F4D};
    // The 7 must stay equal to the number of colours above: a larger one would read past the
    // array, a smaller one would leave colours unused. Index 7 starts again at the first.
    return QColor(colors[wrap(index, 7)]);
}

QColor profileColor(int color)
{
    static constexpr QRgb colors[] = {0xFFF5B544, 0xFFFF9EC4, 0xFF7FB2FF, 0xFF86E0A9, 0xFFB39BFF};
    // As above, the 5 is the length of this palette.
    return QColor(colors[wrap(color, 5)]);
}

void Widgets::giveFocusBack(QQuickItem* item)
{
    if (!item || !item->isVisible() || !item->window()) return;
    // Scene coordinates start at the window's top left corner, so the window's area is a rectangle
    // from (0, 0) with the window's size.
    const QRectF box = item->mapRectToScene(item->boundingRect());
    // An item showing only in part still gets the focus; one with no width or no height never
    // intersects and is left alone.
    if (box.intersects(QRectF(QPointF(), item->window()->size())))
        item->forceActiveFocus(Qt::OtherFocusReason);
}

QUrl Widgets::pictureFile(const QString& path)
{
    // A folder at the path counts as no picture too.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    return QUrl::fromLocalFile(path);
}

QString iconGlyph(const QString& name)
{
    // Built once, on the first call. One QChar holds a glyph because these codes lie below
    // U+10000; a higher one would need a surrogate pair. Two names may share a glyph, as "next"
    // and "skip_forward" do.
    static const QHash<QString, QChar> glyphs{
        {QStringLiteral("watch"), QChar(0xe88a)},
        {QStringLiteral("listen"), QChar(0xf01f)},
        {QStringLiteral("read"), QChar(0xea19)},
        {QStringLiteral("words"), QChar(0xe41d)},
        {QStringLiteral("profile"), QChar(0xe7fd)},
        {QStringLiteral("profile_outline"), QChar(0xe7ff)},
        {QStringLiteral("search"), QChar(0xe8b6)},
        {QStringLiteral("play"), QChar(0xe037)},
        {QStringLiteral("pause"), QChar(0xe034)},
        {QStringLiteral("list"), QChar(0xe896)},
        {QStringLiteral("next"), QChar(0xe044)},
        {QStringLiteral("location"), QChar(0xe55c)},
        {QStringLiteral("film"), QChar(0xe02c)},
        {QStringLiteral("edit"), QChar(0xe3c9)},
        {QStringLiteral("add"), QChar(0xe145)},
        {QStringLiteral("sync"), QChar(0xe627)},
        {QStringLiteral("cloud_sync"), QChar(0xeb5a)},
        {QStringLiteral("verified"), QChar(0xe8e8)},
        {QStringLiteral("more"), QChar(0xe5d4)},
        {QStringLiteral("equalizer"), QChar(0xe01d)},
        {QStringLiteral("back"), QChar(0xe5c4)},
        {QStringLiteral("close"), QChar(0xe5cd)},
        {QStringLiteral("copy"), QChar(0xe14d)},
        {QStringLiteral("save"), QChar(0xe161)},
        {QStringLiteral("visibility"), QChar(0xe8f4)},
        {QStringLiteral("visibility_off"), QChar(0xe8f5)},
        {QStringLiteral("check"), QChar(0xe5ca)},
        {QStringLiteral("delete"), QChar(0xe872)},
        {QStringLiteral("book"), QChar(0xe865)},
        {QStringLiteral("chevron"), QChar(0xe5cc)},
        {QStringLiteral("folder"), QChar(0xe2c8)},
        {QStringLiteral("smaller"), QChar(0xe15b)},
        {QStringLiteral("skip_back"), QChar(0xe045)},
        {QStringLiteral("skip_forward"), QChar(0xe044)},
        {QStringLiteral("replay"), QChar(0xe042)},
        {QStringLiteral("notes"), QChar(0xe26c)},
        {QStringLiteral("collection"), QChar(0xe04a)},
        {QStringLiteral("swap"), QChar(0xe8d4)},
        {QStringLiteral("subtitles"), QChar(0xe048)},
        {QStringLiteral("volume_off"), QChar(0xe04f)},
        {QStringLiteral("volume_down"), QChar(0xe04d)},
        {QStringLiteral("volume_up"), QChar(0xe050)},
        {QStringLiteral("fullscreen"), QChar(0xe5d0)},
        {QStringLiteral("fullscreen_exit"), QChar(0xe5d1)},
        {QStringLiteral("speed"), QChar(0xe9e4)},
        {QStringLiteral("download"), QChar(0xe2c4)},
        {QStringLiteral("replay_10"), QChar(0xe059)},
        {QStringLiteral("forward_30"), QChar(0xe057)},
        {QStringLiteral("bedtime"), QChar(0xef44)},
        {QStringLiteral("sound_wave"), QChar(0xe1b8)},
    };
    const auto it = glyphs.constFind(name);
    return it == glyphs.cend() ? QString() : QString(*it);
}

QString Widgets::posterImage(const QString& url, qreal width)
{
    // The leading :: picks the free function. Without it the name would mean this method, which
    // would call itself without end.
    return ::posterImage(url, width);
}
