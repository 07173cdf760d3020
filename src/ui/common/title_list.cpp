// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/title_list.h"

#include "services/store.h"

#include <QTimer>

#include <cmath>

// Keeps two lists, the titles it was given and those that pass the level filter, and serves the
// second to the views. New titles, another level and changes in the app's scores, queue or
// progress end in refresh(), which filters again and tells the views whether rows stayed, grew at
// the end or were replaced. Levels and status lines are not stored here: data() looks them up at
// each read, so a dataChanged is enough to renew them.
QList<Meta> filterByLevel(const QList<Meta>& titles, const QString& level)
{
    if (level == QLatin1String("All")) return titles;
    QList<Meta> kept;
    for (const auto& meta : titles) {
        // A title without a score has no level to compare, so it shows under "All" alone. An
        // estimated score counts here like a measured one.
        auto score = app().scoreOf(meta.scoreId());
        if (score && score->level == level) kept << meta;
    }
    return kept;
}

// The order of the checks matters: a score wins over anything the queue says, and the lines after
// that block are reached only while there is none.
QString tileStatus(const Meta& meta)
{
    auto& state = app();
    const auto id = meta.scoreId();
    if (auto score = state.scoreOf(id)) {
        if (score->estimated())
            return (state.isScoring(id) ? QStringLiteral("≈ from %1 subs")
                                        : QStringLiteral("Level from %1 subs"))
                .arg(score->estimatedFrom());
        // Until the learner's words are read the level alone, so no tile waits for them.
        if (!state.wordsReady()) return QStringLiteral("Level %1").arg(score->level);
        // The share is a fraction, rounded to a whole percent: 0.734 gives "You know 73%".
        return QStringLiteral("You know %1%").arg(std::lround(100 * state.knownShare(*score)));
    }
    const auto& lang = state.lang();
    if (state.triedScore(id)) return QStringLiteral("No %1 subs found").arg(lang.name);
    if (!lang.canScore) return {};
    return state.scoringPaused() ? QStringLiteral("Subtitle site busy, retrying")
                                 : QStringLiteral("Levelling…");
}

TitleList::TitleList(QObject* parent)
    : QAbstractListModel(parent)
{
    // Levels, the queue's state and the words known make the level and status of a tile.
    connect(&app(), &AppState::scoreStored, this, &TitleList::refresh);
    connect(&app(), &AppState::queueChanged, this, &TitleList::refresh);
    connect(&app(), &AppState::progressChanged, this, &TitleList::refresh);
    connect(&app(), &AppState::activeChanged, this, &TitleList::refresh);
    // The words change the text of a status but not which titles pass the filter, so this skips
    // the filtering.
    connect(&app(), &AppState::wordsRead, this, &TitleList::showShares);
}

void TitleList::showShares()
{
    // Rows without a score, or with an estimated one, have a status that does not depend on the
    // words, so they are not redrawn.
    for (int row = 0; row < _shown.size(); ++row)
        if (const auto score = app().scoreOf(_shown[row].scoreId()); score && !score->estimated())
            Q_EMIT dataChanged(index(row), index(row), {StatusRole});
}

void TitleList::setTitles(QList<Meta> titles)
{
    _all = std::move(titles);
    refresh();
}

void TitleList::append(const QList<Meta>& titles)
{
    _all << titles;
    refresh();
}

void TitleList::setLevel(const QString& level)
{
    if (level == _level) return;
    _level = level;
    refresh();
    Q_EMIT levelChanged();
}

void TitleList::refresh()
{
    auto shown = filterByLevel(_all, _level);
    // Rows are compared by id alone. A title whose other fields changed still counts as the same
    // row, and the dataChanged below makes the views read it again.
    const bool sameRows = std::equal(shown.begin(), shown.end(), _shown.begin(), _shown.end(),
                                     [](const Meta& a, const Meta& b) { return a.id == b.id; });
    if (sameRows) {
        _shown = std::move(shown);
        // An empty list has no last row: its index would be -1.
        if (!_shown.isEmpty()) Q_EMIT dataChanged(index(0), index(int(_shown.size()) - 1));
        return;
    }
    // Rows only ever grow at the end while paging; anything else is a new list.
    const bool grows = shown.size() > _shown.size() &&
                       std::equal(_shown.begin(), _shown.end(), shown.begin(),
                                  [](const Meta& a, const Meta& b) { return a.id == b.id; });
    if (grows) {
        // Going from 20 titles to 30, rows 0 to 19 are announced as changed and rows 20 to 29 as
        // inserted. From an empty list there is nothing to renew and all rows are inserted.
        const int first = int(_shown.size());
        if (first > 0) Q_EMIT dataChanged(index(0), index(first - 1));
        // Qt needs the range announced before the list changes and closed after it, or the views'
        // row count falls out of step.
        beginInsertRows({}, first, int(shown.size()) - 1);
        _shown = std::move(shown);
        endInsertRows();
    } else {
        beginResetModel();
        _shown = std::move(shown);
        endResetModel();
    }
    Q_EMIT countChanged();
}

void TitleList::requestLevel(int row)
{
    if (row < 0 || row >= _shown.size()) return;
    // A copy, since the list may be filtered or replaced before the timer fires. The lambda holds
    // nothing of this object, so the list may even be gone by then.
    const Meta meta = _shown[row];
    // Never change state while a frame is being built: the queue notifies every listener.
    QTimer::singleShot(0, &app(), [meta] {
        auto& state = app();
        // Checked when the timer fires, not when the row asked, so a score stored in between is
        // taken into account.
        if (!state.scoreOf(meta.scoreId()) && !state.triedScore(meta.scoreId()))
            state.queueScore(meta);
    });
}

int TitleList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_shown.size());
}

Meta TitleList::metaAt(int row) const
{
    return row >= 0 && row < _shown.size() ? _shown[row] : Meta();
}

QVariant TitleList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _shown.size()) return {};
    const auto& meta = _shown[index.row()];
    switch (role) {
    case NameRole: return meta.name;
    case PosterRole: return meta.poster.value_or(QString());
    case LevelRole: {
        auto score = app().scoreOf(meta.scoreId());
        return score ? score->level : QString();
    }
    case StatusRole: return tileStatus(meta);
    case IdRole: return meta.id;
    }
    return {};
}

QHash<int, QByteArray> TitleList::roleNames() const
{
    // These are the names delegates read the roles by. The id goes out as "titleId" because `id`
    // has a meaning of its own in QML.
    return {{NameRole, "name"},
            {PosterRole, "poster"},
            {LevelRole, "level"},
            {StatusRole, "status"},
            {IdRole, "titleId"}};
}
