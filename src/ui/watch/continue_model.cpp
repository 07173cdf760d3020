// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/watch/continue_model.h"

#include "services/store.h"
#include "services/stremio.h"
#include "ui/listen/episode_opener.h"
#include "ui/title/play_flow.h"

#include <QPointer>

// Shows a row of unfinished entries from the watch history and resumes the one chosen. refresh()
// copies the entries of the current kind from AppState into _entries, and data() turns each into
// card values through the free functions; the status, the share and what plays share the
// isUpNext() test, so they agree. open() and openPodcast() find a key in that same copy. A video
// then passes through the openEntry() coroutine, which asks for its details before handing it to
// the PlayFlow.
bool isUpNext(const WatchEntry& entry)
{
    return entry.n && entry.nearlyDone();
}

QString continueStatus(const WatchEntry& entry)
{
    if (isUpNext(entry)) return QStringLiteral("Up next · ") + entry.nl.value_or(QString());
    const QString before = entry.s.isEmpty() ? QString() : entry.s + QStringLiteral(" · ");
    // Whole minutes, rounded down: 119,999 ms left reads "1 min left", and 59,999 ms gives 0 and
    // so "Almost done".
    const qint64 minutes = entry.left() / 60000;
    return before + (minutes >= 1 ? QStringLiteral("%1 min left").arg(minutes)
                                  : QStringLiteral("Almost done"));
}

QString continuePicture(const WatchEntry& entry)
{
    const QString image = entry.i.value_or(QString());
    if (entry.kind == QLatin1String("podcast")) return image;
    const QString still = entry.st.value_or(QString());
    return still.isEmpty() ? image : still;
}

ContinuePlay continuePlay(const WatchEntry& entry)
{
    ContinuePlay play;
    if (isUpNext(entry)) {
        play.videoId = *entry.n;
        play.label = entry.nl.value_or(QStringLiteral("next episode"));
    } else {
        play.videoId = entry.v;
        play.label = entry.s;
        // Positions are in milliseconds. A stop at 3000 would give −2000, so it is held at 0; a
        // negative start would be confused with the −1 that means none.
        play.startAt = std::max<qint64>(0, entry.p - 5000);
    }
    // Keeps only what precedes the first separator, so "S1E2 · Pilot" becomes "S1E2"; a label
    // without one stays whole.
    play.label = play.label.section(QStringLiteral(" \u00b7 "), 0, 0);
    return play;
}

ContinueModel::ContinueModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // The player writes the history every 15 s: only this row follows it.
    connect(&app(), &AppState::historyChanged, this, [this](const QString& langId) {
        if (langId == app().langCode()) refresh();
    });
    connect(&app(), &AppState::activeChanged, this, &ContinueModel::refresh);
    refresh();
}

void ContinueModel::setKind(const QString& kind)
{
    if (kind == _kind) return;
    _kind = kind;
    Q_EMIT kindChanged();
    refresh();
}

QString ContinueModel::heading() const
{
    return _kind == QLatin1String("podcast") ? QStringLiteral("Continue listening")
                                             : QStringLiteral("Continue watching");
}

QString ContinueModel::subtitle() const
{
    return QStringLiteral("In %1. Hold or right-click to remove one.").arg(app().lang().name);
}

QString ContinueModel::removeQuestion() const
{
    return QStringLiteral("Remove it from %1?").arg(heading());
}

void ContinueModel::remove(const QString& key)
{
    app().removeWatch(key);
}

void ContinueModel::open(const QString& key, PlayFlow* flow)
{
    // _opening covers the wait for the details, before the flow itself has been told to play;
    // busy() covers the flow's own work.
    if (_opening || !flow || flow->busy()) return;
    for (const WatchEntry& e : std::as_const(_entries))
        if (e.k == key && e.kind == QLatin1String("video")) {
            openEntry(e, flow);
            return;
        }
}

void ContinueModel::openPodcast(const QString& key, EpisodeOpener* opener)
{
    if (!opener) return;
    for (const WatchEntry& e : std::as_const(_entries))
        if (e.k == key && e.kind == QLatin1String("podcast")) {
            opener->open(e.i.value_or(QString()), e.s, app().langCode(), e.t,
                         e.tr.value_or(QString()), e.v);
            return;
        }
}

QCoro::Task<void> ContinueModel::openEntry(WatchEntry entry, PlayFlow* flow)
{
    // The row or the screen may be destroyed while the coroutine waits, so both are held weakly
    // and checked before use. The entry is a copy because refresh() may replace _entries
    // meanwhile.
    const QPointer<ContinueModel> alive(this);
    const QPointer<PlayFlow> screen(flow);
    _opening = true;
    Meta meta;
    meta.id = entry.k;
    meta.type = entry.ty;
    meta.name = entry.t;
    meta.poster = entry.i;
    try {
        // A throw skips the assignment, which leaves meta as filled from the entry above.
        meta = co_await fetchMeta(entry.ty, entry.k);
    } catch (const std::exception&) {
        // It plays with what the card knows.
    }
    if (!alive) co_return;
    // Cleared before the screen check, or a screen closed during the wait would leave this row
    // ignoring later taps.
    _opening = false;
    if (!screen) co_return;
    const ContinuePlay play = continuePlay(entry);
    screen->play(play.label, meta, play.videoId, false, false, play.startAt);
}

void ContinueModel::refresh()
{
    auto entries = app().continueList(_kind);
    // Only keys and their order are compared. When they match, the rows stay and just their values
    // are announced; [a, b] becoming [b, a] resets the model.
    const bool sameRows =
        std::equal(entries.begin(), entries.end(), _entries.begin(), _entries.end(),
                   [](const WatchEntry& a, const WatchEntry& b) { return a.k == b.k; });
    if (sameRows) {
        _entries = std::move(entries);
        if (!_entries.isEmpty()) Q_EMIT dataChanged(index(0), index(count() - 1));
    } else {
        beginResetModel();
        _entries = std::move(entries);
        endResetModel();
        Q_EMIT countChanged();
    }
    // Sent even when the rows match, since the subtitle names the language and two languages can
    // both have an empty list.
    Q_EMIT subtitleChanged();
}

int ContinueModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ContinueModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _entries.size()) return {};
    const WatchEntry& e = _entries[index.row()];
    switch (role) {
    case TitleRole: return e.t;
    case StatusRole: return continueStatus(e);
    case PictureRole: return continuePicture(e);
    case UpNextRole: return isUpNext(e);
    // An up-next card starts another episode, so the finished one's progress is not shown on it.
    case ShareRole: return isUpNext(e) ? 0.0 : e.share();
    case KeyRole: return e.k;
    }
    return {};
}

QHash<int, QByteArray> ContinueModel::roleNames() const
{
    return {{TitleRole, "title"},   {StatusRole, "status"}, {PictureRole, "picture"},
            {UpNextRole, "upNext"}, {ShareRole, "share"},   {KeyRole, "key"}};
}
