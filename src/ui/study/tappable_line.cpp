// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/study/tappable_line.h"

#include "services/scoring.h"
#include "services/store.h"
#include "ui/shell/theme.h"
#include "ui/study/progress_watch.h"
#include "ui/study/word_list.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QTextLayout>

#include <cmath>

namespace {

// Pieces shaped together in one layout, so that setting a layout up is not paid per word.
constexpr int piecesPerLayout = 256;
// Padding on each side of a piece: a text 40 wide gets a box 44 wide. flow() adds it to the box
// and paintTile() takes it off again to place the text, so both must use the same values.
constexpr qreal padX = 2;
constexpr qreal padY = 1;
constexpr qreal runSpacing = 2;
constexpr qreal radius = 5;
constexpr qreal underline = 2;

QFont lineFont(qreal size, int weight)
{
    return Theme::body(size, weight);
}

} // namespace

TappableLine::TappableLine(QQuickItem* parent)
    : QQuickItem(parent)
    , _color(palette::text)
{
    // Without this flag the scene graph never calls updatePaintNode() and nothing is drawn.
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    // Progress changes often leave this line's words alone, so the textures are painted again only
    // when mark() finds a difference.
    onProgressChanged(this, [this] {
        if (mark()) repaint();
    });
}

// Defined here, where QTextLayout is a complete type; the header only declares it, and the
// unique_ptrs in _layouts need the full type to delete it.
TappableLine::~TappableLine() = default;

void TappableLine::setText(const QString& text)
{
    if (text == _text) return;
    _text = text;
    // Shaped before the signal, so that handlers already see the new pieces and implicit size.
    shape();
    Q_EMIT textChanged();
}

void TappableLine::setLang(const QString& lang)
{
    if (lang == _lang) return;
    _lang = lang;
    shape();
    Q_EMIT langChanged();
}

void TappableLine::setFreq(WordList* freq)
{
    if (freq == _freq) return;
    // Drops the old list's readyChanged, or a list no longer in use would go on triggering rank()
    // here.
    if (_freq) disconnect(_freq, nullptr, this, nullptr);
    _freq = freq;
    if (_freq)
        connect(_freq, &WordList::readyChanged, this, [this] {
            // Ranks come first because mark() decides "unknown" from them.
            rank();
            if (mark()) repaint();
        });
    rank();
    mark();
    repaint();
    Q_EMIT freqChanged();
}

void TappableLine::setFontSize(qreal size)
{
    if (qFuzzyCompare(size, _fontSize)) return;
    _fontSize = size;
    shape();
    Q_EMIT fontSizeChanged();
}

void TappableLine::setColor(const QColor& color)
{
    if (color == _color) return;
    _color = color;
    // The colour is used only while painting, so the shaped layouts and the boxes stay valid.
    repaint();
    Q_EMIT colorChanged();
}

void TappableLine::setHighlight(const QString& word)
{
    if (word == _highlight) return;
    _highlight = word;
    if (mark()) repaint();
    Q_EMIT highlightChanged();
}

void TappableLine::setAlign(Align align)
{
    if (align == _align) return;
    _align = align;
    // Alignment moves boxes but leaves the shaped widths alone, so flowing again is enough; flow()
    // also asks for the repaint.
    flow();
    Q_EMIT alignChanged();
}

// Cuts the text into pieces at white space and shapes them, a batch of pieces per layout.
void TappableLine::shape()
{
    const Lang& lang = langById(_lang);
    _pieces.clear();
    _layouts.clear();
    // Each run without white space becomes one piece, and `at` keeps its offset in the whole text:
    // "Guten  Tag", with two spaces, gives pieces at 0 and 7.
    for (qsizetype i = 0, n = _text.size(); i < n;) {
        if (_text[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && !_text[i].isSpace())
            ++i;
        Piece piece;
        piece.text = _text.mid(start, i - start);
        piece.at = int(start);
        // Only the first token makes the tap target. A piece without tokens keeps `seen` and
        // `word` empty: it is drawn, but takes no marks, taps or hand cursor.
        const QList<Token> words = tokenize(piece.text, lang);
        if (!words.isEmpty()) {
            piece.seen = words.first().seen;
            piece.word = words.first().word;
        }
        _pieces.append(std::move(piece));
    }

    const QFont plain = lineFont(_fontSize, QFont::Normal);
    // Measured in DemiBold because the pieces with a word are drawn in that weight.
    const QFontMetricsF metrics(lineFont(_fontSize, QFont::DemiBold));
    // Faces that stand in for other scripts may be taller than the line's own.
    _lineHeight = metrics.height();
    _ascent = metrics.ascent();
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(lang.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::DemiBold);
    // A batch's pieces are shaped in one layout, one piece a line (split at line separators),
    // so a piece is one line to draw, found at once.
    for (qsizetype first = 0; first < _pieces.size(); first += piecesPerLayout) {
        // With 600 pieces the batches are 0–255, 256–511 and 512–599.
        const qsizetype last = std::min(_pieces.size(), first + piecesPerLayout);
        QString joined;
        QList<QTextLayout::FormatRange> formats;
        for (qsizetype k = first; k < last; ++k) {
            // The separator goes in before the format's start is taken, so the range covers the
            // piece alone: for "ab" and "cd" the second range starts at 3 with length 2. None
            // follows the last piece, which keeps lines and pieces one to one.
            if (k > first) joined += QChar::LineSeparator;
            if (!_pieces[k].seen.isEmpty())
                formats.append({int(joined.size()), int(_pieces[k].text.size()), bold});
            joined += _pieces[k].text;
        }
        QTextLayout& layout = *_layouts.emplace_back(std::make_unique<QTextLayout>(joined, plain));
        layout.setTextOption(option);
        layout.setFormats(formats);
        layout.beginLayout();
        for (qsizetype k = first; k < last; ++k) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            // Wide enough that no piece meets the edge. Right-to-left text is set against the far
            // side of this width, which is why each piece records its `left` and paintTile()
            // subtracts it.
            line.setLineWidth(1e7);
            _lineHeight = std::max(_lineHeight, line.height());
            _ascent = std::max(_ascent, line.ascent());
        }
        layout.endLayout();
        // A piece that got no line keeps layout -1 and width 0, and paintTile() skips its text.
        for (qsizetype k = first; k < last && k - first < layout.lineCount(); ++k) {
            Piece& piece = _pieces[k];
            const QTextLine line = layout.lineAt(int(k - first));
            piece.width = line.naturalTextWidth();
            piece.left = line.naturalTextRect().left();
            piece.top = line.y();
            piece.layout = int(_layouts.size() - 1);
            piece.line = int(k - first);
        }
    }
    // The order matters: mark() reads the ranks, and flow() ends in a repaint that shows the
    // marks, so mark()'s result is not needed here.
    rank();
    mark();
    flow();
}

// Gives -1 while the list is absent or loading, for a piece without a word, and for a word the
// list does not hold. mark() never calls a piece with rank -1 unknown.
void TappableLine::rank()
{
    const bool ready = _freq && _freq->ready();
    for (Piece& piece : _pieces)
        piece.rank = ready && !piece.word.isEmpty() ? _freq->rankOf(piece.word).value_or(-1) : -1;
}

bool TappableLine::mark()
{
    const Progress& progress = app().progressFor(langById(_lang).id);
    bool changed = false;
    for (Piece& piece : _pieces) {
        if (piece.word.isEmpty()) continue;
        const bool highlighted = piece.word == _highlight;
        const bool isSaved = progress.isSaved(piece.word);
        // The highlighted word is never shown as unknown as well; its dots would be in the accent
        // colour of its own fill.
        const bool unknown =
            !highlighted && piece.rank >= 0 && !progress.knows(piece.word, piece.rank);
        // Compared before the new values are stored; the result tells callers whether the painted
        // tiles are out of date.
        changed |=
            highlighted != piece.highlighted || isSaved != piece.saved || unknown != piece.unknown;
        piece.highlighted = highlighted;
        piece.saved = isSaved;
        piece.unknown = unknown;
    }
    return changed;
}

// Places the pieces in rows as wide as the item (as the whole line when it has no width),
// from the leading edge or centred, right to left for right-to-left languages.
void TappableLine::flow()
{
    const qreal gap = 0.18 * _fontSize;
    const qreal boxHeight = _lineHeight + 2 * padY;
    // The width of everything in one row. At font size 20 the gap is 3.6, so texts 40, 30 and 50
    // wide give 44 + 34 + 54 + 7.2 = 139.2.
    qreal natural = 0;
    for (const Piece& piece : _pieces)
        natural += piece.width + 2 * padX;
    if (!_pieces.isEmpty()) natural += gap * qreal(_pieces.size() - 1);
    const qreal avail = width() > 0 ? width() : natural;
    const bool rtl = langById(_lang).rtl;

    qreal y = 0;
    for (qsizetype first = 0; first < _pieces.size();) {
        qsizetype last = first;
        qreal used = 0;
        while (last < _pieces.size()) {
            const qreal w = _pieces[last].width + 2 * padX;
            const qreal next = last == first ? w : used + gap + w;
            // With those three pieces and a width of 100, the first two use 81.6 and the third
            // starts a new row. `last > first` lets a piece wider than the item have a row to
            // itself; without it `last` would not advance and the outer loop would never end.
            if (last > first && next > avail) break;
            used = next;
            ++last;
        }
        // Centred, the row of 81.6 in 100 starts at 9.2.
        qreal x = _align == Center ? (avail - used) / 2 : 0;
        for (qsizetype k = first; k < last; ++k) {
            Piece& piece = _pieces[k];
            const qreal w = piece.width + 2 * padX;
            // Right to left, the same offsets are counted from the right edge: the first box, 44
            // wide in 100, has its left side at 56.
            piece.box = QRectF(rtl ? avail - x - w : x, y, w, boxHeight);
            x += w + gap;
        }
        y += boxHeight + runSpacing;
        first = last;
    }
    // Height first: a width bound to the implicit width flows the line again from inside
    // setImplicitWidth, and that flow's height must be the one that stays.
    setImplicitHeight(_pieces.isEmpty() ? 0 : y - runSpacing);
    // The unwrapped width, whatever the present width is, so that a layout can offer the line
    // enough room for one row.
    setImplicitWidth(natural);
    repaint();
}

void TappableLine::repaint()
{
    // Marks the tiles for updatePaintNode() to throw away; update() alone would keep those already
    // painted.
    _stale = true;
    update();
}

void TappableLine::geometryChange(const QRectF& now, const QRectF& before)
{
    QQuickItem::geometryChange(now, before);
    // Rows depend on the width only, so a change of height needs no new flow.
    if (now.width() != before.width())
        flow();
    else if (now.height() != before.height())
        update();
}

void TappableLine::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange) return;
    // The connection belongs to the window being left; without this, that window's frames would
    // still call followWindow().
    disconnect(_frames);
    // Tall lines follow the window as it scrolls them, to paint the tiles that come near.
    if (data.window)
        _frames =
            connect(data.window, &QQuickWindow::afterAnimating, this, &TappableLine::followWindow);
}

qreal TappableLine::sceneScale() const
{
    // Device pixels per item unit, with the scaling of the items above included: a scale of 1.5 at
    // a pixel ratio of 2 gives 3. The lower bound keeps the divisions by this value away from
    // zero.
    const QRectF unit = mapRectToScene(QRectF(0, 0, 1, 1));
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
    return std::max<qreal>(unit.width(), 0.01) * dpr;
}

// The tiles that meet the window or lie within one window's height of it.
QSet<int> TappableLine::tilesNear() const
{
    QSet<int> near;
    const qreal scale = sceneScale();
    const qreal tile = tileHeight / scale;
    const int count = int(std::ceil(implicitHeight() / tile));
    // A line that fits one tile wants it wherever the window is; an empty line wants none.
    if (count <= 1 || !window()) {
        if (count >= 1) near.insert(0);
        return near;
    }
    const QRectF win(QPointF(0, 0), window()->size());
    // In a window 800 high the band runs from -800 to 1600. For an unscaled item whose top is at
    // -3000 that is 2200 to 4600 in the item, and with tiles 512 high it meets tiles 4 to 8. An
    // item far outside the band gives `from` above `to`, and so no tiles.
    const QRectF seen = mapRectFromScene(win.adjusted(0, -win.height(), 0, win.height()));
    const int from = std::max(0, int(std::floor(seen.top() / tile)));
    const int to = std::min(count - 1, int(std::floor(seen.bottom() / tile)));
    for (int i = from; i <= to; ++i)
        near.insert(i);
    return near;
}

void TappableLine::followWindow()
{
    // Runs every frame, so hidden lines and lines of a single tile leave before any set is built.
    if (!isVisible() || implicitHeight() * sceneScale() <= tileHeight) return;
    if (tilesNear() != _wanted) update();
}

void TappableLine::paintTile(QPainter& painter, const QRectF& area, qreal scale) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent(palette::accent);
    const QColor savedFill(palette::current);
    const QColor dark(palette::background);
    QPen dots(accent, underline, Qt::DotLine, Qt::FlatCap);
    for (const Piece& piece : _pieces) {
        // A piece across a tile boundary passes this test for both tiles; each image clips it to
        // its own part.
        if (piece.box.bottom() < area.top() || piece.box.top() > area.bottom()) continue;
        // Highlighted wins over saved; an invalid colour stands for no fill.
        const QColor fill = piece.highlighted ? accent : piece.saved ? savedFill : QColor();
        if (fill.isValid()) {
            QPainterPath path;
            path.addRoundedRect(piece.box, radius, radius);
            painter.fillPath(path, fill);
        }
        const qreal textX = piece.box.x() + padX;
        const qreal top = piece.box.y() + padY;
        painter.setPen(piece.highlighted ? dark : _color);
        // `left` and `top` are where the text sits inside its layout; taking them off puts its
        // corner at the padded corner of the box.
        if (piece.layout >= 0)
            _layouts[piece.layout]
                ->lineAt(piece.line)
                .draw(&painter, QPointF(textX - piece.left, top - piece.top));
        if (piece.unknown) {
            painter.setPen(dots);
            // On whole device pixels, so the dots stay crisp.
            const auto snap = [scale](qreal v) { return std::round(v * scale) / scale; };
            // At scale 2, 10.3 snaps to 10.5. Tiles start on whole device pixels of the item, so a
            // snapped position is whole inside the tile's image too.
            const qreal y = snap(top + _ascent + underline + 1);
            painter.drawLine(QPointF(snap(textX), y), QPointF(snap(textX + piece.width), y));
        }
    }
}

QSGNode* TappableLine::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // With no old node the former tree is gone together with its children, so the pointers in
    // _tiles are forgotten, not deleted.
    if (!old) {
        old = new QSGNode;
        _tiles.clear();
    }
    const qreal scale = sceneScale();
    // Another scale changes both the sharpness of the images and where tiles begin, so none can be
    // kept.
    if (!qFuzzyCompare(scale, _paintedScale)) _stale = true;
    _paintedScale = scale;
    if (_stale) {
        for (auto& [index, node] : _tiles) {
            old->removeChildNode(node);
            delete node;
        }
        _tiles.clear();
        _stale = false;
    }
    // followWindow() compares against this set to decide whether a scroll needs another paint.
    _wanted = tilesNear();
    for (auto it = _tiles.begin(); it != _tiles.end();) {
        if (_wanted.contains(it->first)) {
            ++it;
            continue;
        }
        // Taken out of the tree before it is deleted; the node owns its texture, which goes with
        // it.
        old->removeChildNode(it->second);
        delete it->second;
        it = _tiles.erase(it);
    }
    const qreal tile = tileHeight / scale;
    const qreal w = width() > 0 ? width() : implicitWidth();
    for (const int index : std::as_const(_wanted)) {
        if (_tiles.count(index)) continue;
        // The last tile covers only what is left: a height of 1300 at scale 1 gives tiles of 1024
        // and 276.
        const QRectF area(0, index * tile, w, std::min(tile, implicitHeight() - index * tile));
        if (area.width() <= 0 || area.height() <= 0) continue;
        QImage image(
            QSize(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale))),
            QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, which would show between the words.
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is made into a texture.
            QPainter painter(&image);
            painter.scale(scale, scale);
            // Moves the tile's top to the image's first row, so paintTile() can draw in item
            // coordinates for every tile.
            painter.translate(0, -area.top());
            paintTile(painter, area, scale);
        }
        auto* node = new QSGSimpleTextureNode;
        node->setTexture(
            window()->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // Sized from the image, whose pixels were rounded up, so the texture is not squeezed:
        // 100.3 at scale 2 needs 201 pixels and covers 100.5.
        node->setRect(
            QRectF(area.topLeft(), QSizeF(image.width() / scale, image.height() / scale)));
        old->appendChildNode(node);
        _tiles[index] = node;
        ++_paintedTiles;
    }
    return old;
}

QVariantList TappableLine::pieces() const
{
    QVariantList out;
    for (const Piece& piece : _pieces)
        out.append(QVariantMap{{"text", piece.text},
                               {"at", piece.at},
                               {"word", piece.word},
                               {"seen", piece.seen},
                               {"x", piece.box.x()},
                               {"y", piece.box.y()},
                               {"width", piece.box.width()},
                               {"height", piece.box.height()},
                               {"highlighted", piece.highlighted},
                               {"saved", piece.saved},
                               {"unknown", piece.unknown}});
    return out;
}

// Gaps between boxes and between rows belong to no piece and give -1.
int TappableLine::pieceAt(qreal x, qreal y) const
{
    for (qsizetype i = 0; i < _pieces.size(); ++i)
        if (_pieces[i].box.contains(x, y)) return int(i);
    return -1;
}

void TappableLine::mousePressEvent(QMouseEvent* event)
{
    const int at = pieceAt(event->position().x(), event->position().y());
    if (at < 0 || _pieces[at].seen.isEmpty()) {
        // Passes the press on to whatever lies beneath; this item then gets no release for it.
        event->ignore();
        return;
    }
    _pressed = at;
}

void TappableLine::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared on every release. A tap needs press and release on the same piece, and as pieceAt()
    // has just returned that index, it is valid even if the text changed in between.
    const int pressed = std::exchange(_pressed, -1);
    if (pressed >= 0 && pieceAt(event->position().x(), event->position().y()) == pressed)
        Q_EMIT wordTapped(_pieces[pressed].word, _pieces[pressed].seen, _pieces[pressed].at);
}

void TappableLine::mouseUngrabEvent()
{
    // Another item took the mouse over, such as a Flickable starting to scroll, so the press must
    // not end as a tap.
    _pressed = -1;
}

void TappableLine::hoverMoveEvent(QHoverEvent* event)
{
    const int at = pieceAt(event->position().x(), event->position().y());
    if (at >= 0 && !_pieces[at].seen.isEmpty())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}
