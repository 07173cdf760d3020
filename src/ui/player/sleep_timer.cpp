// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/sleep_timer.h"

#include "ui/player/player_timers.h"

#include <algorithm>

SleepTimer::SleepTimer(QObject* parent)
    : QObject(parent)
{
    connect(&_timer, &QTimer::timeout, this, &SleepTimer::check);
}

QString SleepTimer::label() const
{
    if (!_at) return {};
    const qint64 left = std::max<qint64>(0, *_at - player_timers::clock());
    // Adding 59999 rounds up: 60001 ms left gives 120000 / 60000 = "2m". The floor of 1 shows "1m"
    // until a check clears the timer.
    return QString::number(std::max<qint64>(1, (left + 59999) / 60000)) + QLatin1Char('m');
}

void SleepTimer::set(int minutes)
{
    _timer.stop();
    if (minutes > 0) {
        _at = player_timers::clock() + qint64(minutes) * 60000;
        _timer.start(player_timers::ms(checkSeconds));
    } else {
        _at.reset();
    }
    Q_EMIT changed();
}

void SleepTimer::check()
{
    if (!_at) return;
    if (player_timers::clock() > *_at) {
        _timer.stop();
        // Cleared before expired() goes out, so a handler that asks isSet() already sees the timer
        // off.
        _at.reset();
        Q_EMIT expired();
    }
    Q_EMIT changed();
}
