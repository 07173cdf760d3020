// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/watch/shelf_rows.h"

#include "services/net.h"
#include "services/store.h"

#include <QPointer>

// Loads a fixed table of shelves into rows, each fetching its own first page as soon as it is
// made. A rebuild drops the old rows and makes new ones in the table's order. A row starts out
// loading and ends with titles or an error, which it tells through `changed`, passed on by the
// list as `rowChanged`. An answer for a dropped row is ignored, so a rebuild need not wait for
// requests under way.
const QList<Shelf>& homeShelves()
{
    static const QList<Shelf> shelves{
        {"tv_pop", "Popular series", "series", "popularity.desc", std::nullopt},
        {"tv_kids", "Kids & animation", "series", "popularity.desc", "16|10762"},
        {"mv_pop", "Popular films", "movie", "popularity.desc", std::nullopt},
        {"tv_comedy", "Comedy series", "series", "popularity.desc", "35"},
        {"tv_drama", "Drama series", "series", "popularity.desc", "18"},
        {"tv_crime", "Crime & mystery", "series", "popularity.desc", "80|9648"},
        {"tv_reality", "Reality & talk shows", "series", "popularity.desc", "10764|10767"},
        {"tv_docs", "Documentary series", "series", "popularity.desc", "99"},
        {"mv_family", "Family & animated films", "movie", "popularity.desc", "16|10751"},
        {"mv_comedy", "Comedy films", "movie", "popularity.desc", "35"},
        {"mv_romance", "Romance", "movie", "popularity.desc", "10749"},
        {"tv_top", "Top rated series", "series", "vote_average.desc", std::nullopt},
        {"mv_top", "Top rated films", "movie", "vote_average.desc", std::nullopt},
        {"tv_new", "New series", "series", "first_air_date.desc", std::nullopt},
    };
    return shelves;
}

QString shelfError(const std::exception& failure, const Lang& lang)
{
    // The 401 test comes first because it replaces the whole message. Other failures share one
    // sentence, ending in the text of a `Failure` or, for other exceptions, in `what()`.
    const auto* http = dynamic_cast<const HttpFail*>(&failure);
    if (http && http->status == 401)
        return QStringLiteral("TMDB key not accepted. Check it in Profile.");
    const auto* known = dynamic_cast<const Failure*>(&failure);
    return QStringLiteral("Couldn’t load %1 titles: %2")
        .arg(lang.name, known ? known->text() : QString::fromUtf8(failure.what()));
}

ShelfRow::ShelfRow(Shelf shelf, Lang lang, const QString& tmdbKey, QObject* parent)
    : QObject(parent)
    , _shelf(std::move(shelf))
    , _lang(std::move(lang))
    , _items(new TitleList(this))
{
    load(tmdbKey);
}

void ShelfRow::drop()
{
    // `deleteLater` waits for the event loop, so an answer can still find the row alive. The flag
    // stops it in that gap; after the deletion the guarded pointer in `load` does.
    _dropped = true;
    deleteLater();
}

QCoro::Task<void> ShelfRow::load(QString tmdbKey)
{
    // After the wait the row may be gone, so `alive` is tested before any member is touched,
    // `_dropped` included.
    const QPointer<ShelfRow> alive(this);
    Tmdb tmdb(std::move(tmdbKey));
    QList<Meta> items;
    try {
        items = co_await tmdb.page(_shelf, _lang, 1);
    } catch (const std::exception& e) {
        if (!alive || _dropped) co_return;
        _error = shelfError(e, _lang);
    }
    if (!alive || _dropped) co_return;
    // After a failure `items` is empty but `_error` is set, so the row shows its message instead
    // of counting as hidden. The state is settled before `changed`, since views read it again on
    // that signal.
    _loading = false;
    _items->setTitles(items);
    // The queue starts the newest title first, so the first of the shelf is levelled first.
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        app().queueScore(*it);
    Q_EMIT changed();
}

void ShelfRows::rebuild(const Lang& lang, const QString& tmdbKey, const QString& level)
{
    // The last row is inclusive, so an empty list would announce rows 0 to -1, which a model must
    // not do.
    if (!_rows.isEmpty()) {
        beginRemoveRows({}, 0, int(_rows.size()) - 1);
        for (ShelfRow* row : std::as_const(_rows))
            row->drop();
        _rows.clear();
        endRemoveRows();
    }
    if (!tmdbKey.isEmpty()) {
        beginInsertRows({}, 0, int(homeShelves().size()) - 1);
        for (const Shelf& shelf : homeShelves()) {
            auto* row = new ShelfRow(shelf, lang, tmdbKey, this);
            connect(row, &ShelfRow::changed, this, &ShelfRows::rowChanged);
            row->items()->setLevel(level);
            _rows << row;
        }
        endInsertRows();
    }
}

void ShelfRows::setLevel(const QString& level)
{
    for (ShelfRow* row : std::as_const(_rows))
        row->items()->setLevel(level);
}

int ShelfRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant ShelfRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size() || role != ShelfRole) return {};
    return QVariant::fromValue(_rows[index.row()]);
}

QHash<int, QByteArray> ShelfRows::roleNames() const
{
    return {{ShelfRole, "shelf"}};
}
