// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The full page of one TMDB shelf: what the row loaded, then page after page on demand.

#include "ui/watch/home_controller.h"

#include <QPointer>
#include <QSet>

class ShelfScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The row the page opened from; its items are copied, so the row may go away.
    Q_PROPERTY(ShelfRow* shelf READ shelf WRITE setShelf NOTIFY shelfChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(TitleList* items READ items CONSTANT)
    Q_PROPERTY(QString level READ level WRITE setLevel NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)

public:
    // TMDB serves no page past this one.
    static constexpr int lastPage = 500;

    explicit ShelfScreenController(QObject* parent = nullptr);

    ShelfRow* shelf() const { return _row; }
    void setShelf(ShelfRow* row);
    QString title() const;
    TitleList* items() { return &_items; }
    QString level() const { return _items.level(); }
    void setLevel(const QString& level);
    bool loading() const { return _loading; }
    bool done() const { return _done; }
    int pagesLoaded() const { return _page; }

    // Asks for the next page unless one is on its way or the shelf is done.
    Q_INVOKABLE void more();
    // The grid was scrolled or grew: near its end, the next page is asked for.
    Q_INVOKABLE void nearEnd(qreal distanceToEnd);

Q_SIGNALS:
    void changed();
    void shelfChanged();

private:
    QCoro::Task<void> fetch(int page, int shelfNumber);

    QPointer<ShelfRow> _row;
    Shelf _shelf;
    TitleList _items;
    QSet<QString> _ids;
    int _page = 1;
    bool _loading = false;
    bool _done = true;    // nothing to load before a shelf is set
    int _shelfNumber = 0; // counts the shelves set, so a page for an earlier one is dropped
};
