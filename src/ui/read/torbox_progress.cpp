// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/read/torbox_progress.h"

#include "services/store.h"

#include <QPointer>

// Sends one hit to TorBox and polls until it can be opened. send() gets the download's id and
// starts the timer, whose ticks ask for the item by that id. An answer updates the progress or
// ends the polling with finished(), while fail() ends it with an error.
TorBoxProgress::TorBoxProgress(QString apiKey, NzbResult hit, QObject* parent)
    : QObject(parent)
    , _box(std::move(apiKey))
    , _hit(std::move(hit))
{
    _timer.setInterval(app().pace().ms(tickMs));
    connect(&_timer, &QTimer::timeout, this, [this] { tick(); });
}

void TorBoxProgress::start()
{
    send();
}

void TorBoxProgress::fail(const QString& text)
{
    _timer.stop();
    _error = text;
    Q_EMIT changed();
}

QCoro::Task<void> TorBoxProgress::send()
{
    const QPointer<TorBoxProgress> alive(this);
    try {
        const qint64 id = co_await _box.addNzbLink(_hit.link, _hit.title);
        if (!alive) co_return;
        _id = id;
        _status = QStringLiteral("TorBox is downloading it…");
        _timer.start();
        Q_EMIT changed();
    } catch (const std::exception& e) {
        if (alive) fail(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> TorBoxProgress::tick()
{
    const QPointer<TorBoxProgress> alive(this);
    // Counts asks, not answers: the 201st gives up, about ten minutes in at the nominal 3000 ms.
    ++_ticks;
    // Asks overlap (one may take 40 s); each acts on its own answer.
    const bool last = _ticks > maxTicks;
    if (last) fail(QStringLiteral("Still not finished. Check the My TorBox tab later."));
    std::optional<TbItem> item;
    try {
        item = co_await _box.get(_id);
        if (!alive) co_return;
        // Only failures in a row count: two failures, an answer and another failure leave the
        // count at 1.
        _failures = 0;
    } catch (const std::exception& e) {
        if (!alive || !_error.isEmpty()) co_return;
        if (++_failures >= maxFailures)
            fail(QStringLiteral("TorBox: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // A late answer must not undo an error or emit finished() twice.
    if (!item || !_error.isEmpty() || _item) co_return;
    if (item->finished && !item->files.isEmpty()) {
        _timer.stop();
        _item = item;
        Q_EMIT finished();
        co_return;
    }
    // A progress of 0 counts as unknown and becomes -1.
    _progress = item->progress > 0 ? std::clamp(item->progress, 0.0, 1.0) : -1;
    _status = QStringLiteral("TorBox: ") +
              (item->downloadState.isEmpty() ? QStringLiteral("working") : item->downloadState);
    Q_EMIT changed();
}
