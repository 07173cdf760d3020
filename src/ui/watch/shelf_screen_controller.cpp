// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/watch/shelf_screen_controller.h"

#include "services/store.h"

// Grows one shelf into a long list: it copies the titles a row has, then adds further pages as the
// view nears the end. A request carries the number of the shelf it was made for, and setting
// another shelf raises that number, so late answers fall away. `_loading` keeps a shelf to one
// request at a time and `_done` ends the asking.
ShelfScreenController::ShelfScreenController(QObject* parent)
    : QObject(parent)
{
    connect(&app(), &AppState::activeChanged, this, &ShelfScreenController::changed);
}

void ShelfScreenController::setShelf(ShelfRow* row)
{
    // The row going away (it becomes null) leaves the copy as it is.
    if (!row || row == _row) return;
    _row = row;
    _shelf = row->shelf();
    const QList<Meta> shown = row->items()->titles();
    _ids.clear();
    for (const Meta& meta : shown)
        _ids.insert(meta.id);
    _items.setTitles(shown);
    _page = 1;
    _done = false;
    _loading = false;
    ++_shelfNumber;
    Q_EMIT shelfChanged();
    Q_EMIT changed();
}

QString ShelfScreenController::title() const
{
    return _shelf.title + QStringLiteral(" · ") + app().lang().name;
}

void ShelfScreenController::setLevel(const QString& level)
{
    if (level == _items.level()) return;
    _items.setLevel(level);
    Q_EMIT changed();
}

void ShelfScreenController::more()
{
    if (_loading || _done) return;
    _loading = true;
    Q_EMIT changed();
    fetch(_page + 1, _shelfNumber);
}

void ShelfScreenController::nearEnd(qreal distanceToEnd)
{
    if (distanceToEnd < 800) more();
}

QCoro::Task<void> ShelfScreenController::fetch(int page, int shelfNumber)
{
    const QPointer<ShelfScreenController> alive(this);
    Tmdb tmdb(app().profile().tmdb);
    std::optional<QList<Meta>> titles;
    try {
        titles = co_await tmdb.page(_shelf, app().lang(), page);
    } catch (const std::exception&) {
        // Paging ends quietly; what was loaded stays.
    }
    // A stale answer leaves `_loading` alone: `setShelf` has already reset it, and by now it may
    // stand for a request of the newer shelf.
    if (!alive || shelfNumber != _shelfNumber) co_return;
    if (titles) {
        ++_page;
        // With 499 pages loaded, the answer for page 500 raises `_page` to 500 and ends the shelf.
        // A page of nothing but repeats adds no rows, yet leaves further pages open.
        _done = titles->isEmpty() || _page >= lastPage;
        // TMDB repeats titles across pages now and then: each is shown once.
        QList<Meta> fresh;
        for (const Meta& meta : std::as_const(*titles))
            if (!_ids.contains(meta.id)) {
                _ids.insert(meta.id);
                fresh << meta;
            }
        _items.append(fresh);
    } else {
        // `more` stays shut from here until another shelf is set.
        _done = true;
    }
    _loading = false;
    Q_EMIT changed();
}
