// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Listen tab's two shelves of each language: shows for learners, found by the language's
// search terms, and the country's chart. Each is fetched at most once per run and shared by the
// tab, its rebuilds and the warm-up of the other languages, so a shelf once fetched draws at
// once. A failed chart is forgotten (those who waited see the failure), so the next build asks
// again: an app started offline recovers without a restart.

#include "data/languages.h"
#include "services/podcasts.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

class PodcastShelf : public QObject {
    Q_OBJECT
public:
    bool done() const { return _done; }
    const QList<Podcast>& podcasts() const { return _podcasts; }
    // The failure's text ("HTTP 503"); empty unless it failed.
    const QString& error() const { return _error; }
    // Returns once the shelf is done, at once when it is.
    QCoro::Task<void> settled();

    void settle(QList<Podcast> podcasts, QString error);

Q_SIGNALS:
    void finished();

private:
    bool _done = false;
    QList<Podcast> _podcasts;
    QString _error;
};

// Every term of the language searched at once, joined in the order of the terms; a failed search
// counts as empty, so this shelf never fails.
std::shared_ptr<PodcastShelf> learnersShelf(const Lang& lang);
// The top chart of the language's country.
std::shared_ptr<PodcastShelf> topShelf(const Lang& lang);

// The results of the searches, in order, each show once (by its feed) at its first finding.
QList<Podcast> joinSearches(const QList<QList<Podcast>>& results);
