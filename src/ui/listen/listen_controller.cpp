// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listen/listen_controller.h"

#include "platform/image_cache.h"
#include "services/store.h"

#include <QPointer>
#include <QTimer>

// Shows two podcast shelves for the current language and readies those of the others. build()
// hands a shelf to each PodcastTiles, whose show() follows it and whose fill() turns its podcasts
// into rows; a change of the active language runs build() again. warmUp() gets its shelves from
// the same two functions as build().
QString PodcastTiles::error() const
{
    if (!_shelf || _shelf->error().isEmpty()) return {};
    return QStringLiteral("Couldn’t load: ") + _shelf->error();
}

void PodcastTiles::show(std::shared_ptr<PodcastShelf> shelf)
{
    if (shelf == _shelf) return;
    // Otherwise the shelf of an earlier language, finishing late, would still call fill().
    if (_shelf) _shelf->disconnect(this);
    _shelf = std::move(shelf);
    connect(_shelf.get(), &PodcastShelf::finished, this, &PodcastTiles::fill);
    // A shelf already done may not signal again, and for one under way this makes the views read
    // `busy` anew.
    fill();
}

void PodcastTiles::fill()
{
    QList<PodcastTile> tiles;
    for (const Podcast& p : _shelf->podcasts())
        tiles.append({p.name, p.artist, p.artwork.value_or(QString()), p.feedUrl});
    setRows(tiles);
    Q_EMIT stateChanged();
}

PodcastTile PodcastTiles::tileAt(int row) const
{
    // `this->` is needed because the parameter hides the method of the same name.
    return row >= 0 && row < count() ? this->row(row) : PodcastTile{};
}

ListenController::ListenController(QObject* parent)
    : QObject(parent)
{
    connect(&app(), &AppState::activeChanged, this, [this] {
        build();
        Q_EMIT changed();
    });
    build();
}

QString ListenController::learnersTitle() const
{
    return QStringLiteral("For %1 learners").arg(app().lang().name);
}

QString ListenController::topTitle() const
{
    return QStringLiteral("Top in ") + app().lang().name;
}

QString ListenController::topLine() const
{
    return QStringLiteral("What people listen to in %1. Usually B2–C2")
        .arg(app().lang().country.toUpper());
}

void ListenController::build()
{
    const Lang& lang = app().lang();
    _learners.show(learnersShelf(lang));
    _top.show(topShelf(lang));
    if (_warmUpStarted) return;
    // Set before the timer fires, so that another build() within the delay starts no second
    // warm-up.
    _warmUpStarted = true;
    QTimer::singleShot(warmUpDelayMs, this, [this] { warmUp(); });
}

QCoro::Task<void> ListenController::warmUp()
{
    const QPointer<ListenController> alive(this);
    const QString current = app().langCode();
    // A copy, so the loop is not upset if the learner's languages change during a wait.
    const QList<Lang> langs = app().myLangs();
    for (const Lang& lang : langs) {
        if (lang.id == current) continue;
        const auto learners = learnersShelf(lang);
        const auto top = topShelf(lang);
        // Both shelves were asked for before the first wait, and the local pointers keep them
        // alive through it.
        co_await learners->settled();
        co_await top->settled();
        if (!alive) co_return;
        for (const auto& shelf : {learners, top})
            for (const Podcast& p : shelf->podcasts())
                if (p.artwork) warmPoster(*p.artwork, tileWidth);
    }
}
