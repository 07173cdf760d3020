// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/search/title_search_controller.h"

#include "services/store.h"
#include "services/stremio.h"

#include <QPointer>

// Runs title searches of which only the newest may show results: search() and clear() both raise
// _ticket, and run() compares its own copy after the wait.
void TitleSearchController::search(const QString& query)
{
    const QString text = query.trimmed();
    // A blank query changes nothing, so earlier results stay.
    if (text.isEmpty()) return;
    _submitted = true;
    _busy = true;
    _query = text;
    Q_EMIT changed();
    run(text, ++_ticket);
}

void TitleSearchController::clear()
{
    ++_ticket;
    _submitted = false;
    _busy = false;
    _query.clear();
    _results.setTitles({});
    Q_EMIT changed();
}

QString TitleSearchController::emptyText() const
{
    if (!_submitted || _busy || _results.count() > 0) return {};
    return QStringLiteral("Nothing found for “%1”. Check the spelling, or try the original title.")
        .arg(_query);
}

QCoro::Task<void> TitleSearchController::run(QString query, int ticket)
{
    const QPointer<TitleSearchController> alive(this);
    const QList<Meta> found = co_await searchAll(std::move(query));
    // If search 1 answers after search 2 began, 1 differs from 2 and it leaves, with _busy still
    // set for search 2.
    if (!alive || ticket != _ticket) co_return;
    for (const Meta& meta : found.mid(0, levelFirst))
        app().queueScore(meta);
    _results.setTitles(found);
    _busy = false;
    Q_EMIT changed();
}
