// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listen/podcast_shelves.h"

#include <QCoroSignal>
#include <QHash>
#include <QSet>

#include <vector>

namespace {

using Shelves = QHash<QString, std::shared_ptr<PodcastShelf>>;

// The map is built on the first call and lives until the program ends. No code here removes a
// learners' shelf, because its failed searches are turned into empty lists.
Shelves& learnersFor()
{
    static Shelves shelves;
    return shelves;
}

Shelves& topFor()
{
    static Shelves shelves;
    return shelves;
}

// Turning a failure into an empty list here keeps one bad term from ending the wait in
// fillLearners and losing the other terms' results.
QCoro::Task<QList<Podcast>> searchOrNone(QString term)
{
    try {
        co_return co_await searchPodcasts(term);
    } catch (const std::exception&) {
        co_return {};
    }
}

QCoro::Task<void> fillLearners(std::shared_ptr<PodcastShelf> shelf, QStringList terms)
{
    // A QCoro task starts running when it is called, so all the searches are under way before the
    // first is awaited. Awaiting them in list order keeps the order of the terms, whichever
    // answers first.
    std::vector<QCoro::Task<QList<Podcast>>> searches;
    searches.reserve(size_t(terms.size()));
    for (const QString& term : std::as_const(terms))
        searches.push_back(searchOrNone(term));
    QList<QList<Podcast>> results;
    for (auto& search : searches)
        results.append(co_await search);
    shelf->settle(joinSearches(results), {});
}

// The shelf is held by value, so it outlives the wait even if the caller lets go of it. The map
// entry is removed only if it is still this very shelf.
QCoro::Task<void> fillTop(std::shared_ptr<PodcastShelf> shelf, QString langId, QString country)
{
    QList<Podcast> chart;
    QString error;
    try {
        chart = co_await topPodcasts(country);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // Forgotten before anyone hears of it, so a build that follows the failure asks again.
    if (!error.isEmpty() && topFor().value(langId) == shelf) topFor().remove(langId);
    shelf->settle(chart, error);
}

} // namespace

QCoro::Task<void> PodcastShelf::settled()
{
    // The check comes first because a wait begun after finished() was emitted would have nothing
    // to wake it.
    if (!_done) co_await qCoro(this, &PodcastShelf::finished);
}

void PodcastShelf::settle(QList<Podcast> podcasts, QString error)
{
    // The state is stored before the signal, so whoever wakes on finished() reads the final
    // podcasts and error.
    _done = true;
    _podcasts = std::move(podcasts);
    _error = std::move(error);
    Q_EMIT finished();
}

std::shared_ptr<PodcastShelf> learnersShelf(const Lang& lang)
{
    if (auto shelf = learnersFor().value(lang.id)) return shelf;
    auto shelf = std::make_shared<PodcastShelf>();
    // Inserted before the fetch ends, so a second caller in the meantime gets this same shelf and
    // starts no second search.
    learnersFor().insert(lang.id, shelf);
    fillLearners(shelf, lang.podcastTerms);
    return shelf;
}

std::shared_ptr<PodcastShelf> topShelf(const Lang& lang)
{
    if (auto shelf = topFor().value(lang.id)) return shelf;
    auto shelf = std::make_shared<PodcastShelf>();
    // The insertion must precede fillTop, whose failure path removes the entry: added afterwards,
    // a chart that failed at once would stay.
    topFor().insert(lang.id, shelf);
    fillTop(shelf, lang.id, lang.country);
    return shelf;
}

QList<Podcast> joinSearches(const QList<QList<Podcast>>& results)
{
    QList<Podcast> joined;
    QSet<QString> seen;
    // Searches that found [A, B] and [B, C] give A, B, C, with B keeping the details from the
    // first search.
    for (const QList<Podcast>& found : results)
        for (const Podcast& podcast : found)
            if (!seen.contains(podcast.feedUrl)) {
                seen.insert(podcast.feedUrl);
                joined.append(podcast);
            }
    return joined;
}
