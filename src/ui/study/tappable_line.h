// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A line of study text whose words can be tapped: cut into pieces at white space, each piece
// with a word a tap target (its first word), marked as highlighted, saved or not known yet.
// The pieces are shaped once and flowed in C++, and drawn as a few textures of at most
// tileHeight pixels each, painted only as they come near the window, so a paragraph of
// thousands of words costs its glyphs and no item per word.
//
// QML: TappableLine { text: …; lang: "fr"; freq: WordLists.forLang("fr"); fontSize: 18;
//                     onWordTapped: (word, seen) => … }
// `lang` is a language id (App.langCode, a Lang's id); `freq` is a WordList or null, and a
// list that is still loading counts as none until it is ready.

#include "ui/study/word_list.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSet>

#include <map>
#include <memory>
#include <vector>

class QSGSimpleTextureNode;
class QTextLayout;

class TappableLine : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString lang READ lang WRITE setLang NOTIFY langChanged)
    Q_PROPERTY(WordList* freq READ freq WRITE setFreq NOTIFY freqChanged)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)
    Q_PROPERTY(Align align READ align WRITE setAlign NOTIFY alignChanged)

public:
    enum Align { Start, Center };
    Q_ENUM(Align)

    // Device pixels of one painted tile, well under every renderer's texture limit.
    static constexpr int tileHeight = 1024;

    explicit TappableLine(QQuickItem* parent = nullptr);
    ~TappableLine() override;

    QString text() const { return _text; }
    void setText(const QString& text);
    QString lang() const { return _lang; }
    void setLang(const QString& lang);
    WordList* freq() const { return _freq; }
    void setFreq(WordList* freq);
    qreal fontSize() const { return _fontSize; }
    void setFontSize(qreal size);
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    QString highlight() const { return _highlight; }
    void setHighlight(const QString& word);
    Align align() const { return _align; }
    void setAlign(Align align);

    // What is drawn, for tests and tools: one map per piece with its text, its word and seen
    // form (empty when it has none), its box in the item, and its marks.
    Q_INVOKABLE QVariantList pieces() const;
    // The index of the piece whose box holds the point, or -1.
    Q_INVOKABLE int pieceAt(qreal x, qreal y) const;
    // Tiles painted so far (each made when it first comes near the window).
    int paintedTiles() const { return _paintedTiles; }

Q_SIGNALS:
    void textChanged();
    void langChanged();
    void freqChanged();
    void fontSizeChanged();
    void colorChanged();
    void highlightChanged();
    void alignChanged();
    // A word piece was tapped: `word` normalised, `seen` as it stands in the line, `at` where
    // its piece starts in `text` (to find the sentence around it).
    void wordTapped(const QString& word, const QString& seen, int at);

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void hoverMoveEvent(QHoverEvent* event) override;

private:
    struct Piece {
        QString text;
        int at = 0;   // where it starts in the line's text
        QString seen; // the first word as it stands; empty for a piece with no word
        QString word; // normalizeWord(seen)
        // Its line in one of the layouts, where it starts at (left, top).
        int layout = -1;
        int line = 0;
        qreal left = 0;
        qreal top = 0;
        qreal width = 0; // of the text, without padding
        int rank = -1;   // -1 until the list is there
        QRectF box;      // padding included, in the item
        bool highlighted = false;
        bool saved = false;
        bool unknown = false;
    };

    void shape();
    void flow();
    void rank();
    // Marks from the progress as it stands; true when some mark changed.
    bool mark();
    void repaint();
    // Tiles near the window that are not painted yet, or painted and now far away.
    void followWindow();
    QSet<int> tilesNear() const;
    qreal sceneScale() const;
    void paintTile(QPainter& painter, const QRectF& area, qreal scale) const;

    QString _text;
    QString _lang = QStringLiteral("de");
    QPointer<WordList> _freq;
    qreal _fontSize = 16;
    QColor _color;
    QString _highlight;
    Align _align = Start;

    QList<Piece> _pieces;
    // The pieces shaped, a batch a layout, a piece a line: kept, so that a piece is drawn
    // without shaping it again.
    std::vector<std::unique_ptr<QTextLayout>> _layouts;
    qreal _lineHeight = 0;
    qreal _ascent = 0;
    int _pressed = -1;

    // Render state, touched only while the scene graph synchronises.
    std::map<int, QSGSimpleTextureNode*> _tiles;
    QSet<int> _wanted;
    bool _stale = true; // every painted tile must be painted again
    qreal _paintedScale = 0;
    int _paintedTiles = 0;
    QMetaObject::Connection _frames;
};
