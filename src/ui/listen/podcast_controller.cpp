// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listen/podcast_controller.h"

#include "services/store.h"

#include <QPointer>

#include <algorithm>

// Reads a show's feed and keeps all its episodes in one list, from which the rows on screen are
// worked out. load() starts fetch(), which stores the episodes or an error and calls refresh();
// the order and transcript switches and newly stored scores call refresh() as well. refresh() and
// open() both take their list from shown(), so a row number from the view leads to the episode
// drawn there.
QString episodeDetail(const PodEpisode& episode)
{
    QStringList parts;
    if (episode.duration && !episode.duration->isEmpty()) parts.append(*episode.duration);
    if (episode.timedTranscript()) parts.append(QStringLiteral("Transcript"));
    // For a date that begins with weekday, day, month and year, this drops the time and zone.
    // Skipping empty parts keeps a double space from counting as a word.
    if (episode.pubDate && !episode.pubDate->isEmpty())
        parts.append(episode.pubDate->split(QLatin1Char(' '), Qt::SkipEmptyParts)
                         .mid(0, 4)
                         .join(QLatin1Char(' ')));
    return parts.join(QStringLiteral(" · "));
}

PodcastController::PodcastController(QObject* parent)
    : QObject(parent)
{
    // Score keys start with the language id and a bar. Comparing with the bar keeps one language
    // id from matching a longer one that begins with it.
    connect(&app(), &AppState::scoreStored, this, [this](const QString& key) {
        if (key.startsWith(_langId + QLatin1Char('|'))) refresh();
    });
    // The subtitle-maker link may change on the Profile tab, or arrive from the keyring.
    connect(&app(), &AppState::activeChanged, this, &PodcastController::changed);
    connect(&app(), &AppState::secretsPendingChanged, this, &PodcastController::changed);
}

void PodcastController::load(const PodcastTile& podcast, const QString& langId)
{
    _podcast = podcast;
    _langId = langId;
    _busy = true;
    Q_EMIT changed();
    fetch(podcast.feedUrl);
}

// The address is taken by value because the coroutine goes on after load() has returned, when a
// reference might no longer hold.
QCoro::Task<void> PodcastController::fetch(QString feedUrl)
{
    const QPointer<PodcastController> alive(this);
    QList<PodEpisode> episodes;
    QString error;
    try {
        episodes = co_await fetchEpisodes(feedUrl);
    } catch (const std::exception& e) {
        error = QStringLiteral("Couldn’t read this feed: ") + QString::fromUtf8(e.what());
    }
    // The screen may have been closed during the wait; no member may be touched after that.
    if (!alive) co_return;
    // After a failure this list is empty, so the episodes of an earlier load do not stay beside
    // the error.
    _all = std::move(episodes);
    _error = error;
    _busy = false;
    refresh();
    Q_EMIT changed();
}

QString PodcastController::countLine() const
{
    return QStringLiteral("%1 episodes · %2 with synced transcripts")
        .arg(_all.size())
        .arg(timedCount());
}

int PodcastController::timedCount() const
{
    // Counts the whole feed, so the transcript switch does not alter the number.
    return int(std::count_if(_all.cbegin(), _all.cend(),
                             [](const PodEpisode& e) { return e.timedTranscript(); }));
}

bool PodcastController::vpsLine() const
{
    return !_busy && _error.isEmpty() && timedCount() == 0 && !app().profile().subServer.isEmpty();
}

void PodcastController::setNewestFirst(bool on)
{
    if (on == _newestFirst) return;
    _newestFirst = on;
    refresh();
    Q_EMIT changed();
}

void PodcastController::setOnlyTranscripts(bool on)
{
    if (on == _onlyTranscripts) return;
    _onlyTranscripts = on;
    refresh();
    Q_EMIT changed();
}

QList<PodEpisode> PodcastController::shown() const
{
    QList<PodEpisode> list;
    for (const PodEpisode& e : _all)
        if (!_onlyTranscripts || e.timedTranscript()) list.append(e);
    // The switch only turns the feed list round, so "newest first" holds as long as that list runs
    // from oldest to newest.
    if (_newestFirst) std::reverse(list.begin(), list.end());
    return list;
}

void PodcastController::refresh()
{
    QList<EpisodeRow> rows;
    for (const PodEpisode& e : shown()) {
        // The language is the one the show was chosen in, not the app's current one, and the key
        // is made as the opener makes it when it stores a score.
        const auto score = app().scoreOf(podcastScoreKey(e.url), _langId);
        rows.append({e.number >= 1 ? QString::number(e.number) : QStringLiteral("–"), e.title,
                     episodeDetail(e), score ? score->level : QString(), e.timedTranscript(),
                     e.url});
    }
    _rows.setRows(rows);
}

void PodcastController::open(int row)
{
    // Worked out again with the same switches as the rows; the check below turns away a row that
    // is out of range.
    const QList<PodEpisode> list = shown();
    if (row < 0 || row >= list.size()) return;
    const PodEpisode& e = list[row];
    // An address of a transcript without timing is held back, so such an episode opens as plain
    // audio.
    _opener.open(_podcast.artwork, e.title, _langId, _podcast.name,
                 e.timedTranscript() ? e.transcriptUrl.value_or(QString()) : QString(), e.url);
}
