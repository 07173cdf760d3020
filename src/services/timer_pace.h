// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How fast the state's own timers run: the levelling queue's pause, retry and server waits
// and the wait for a sync. Always 1 in the app; tests shorten them all at once.

#include <QTimer>

#include <algorithm>

struct TimerPace {
    double scale = 1.0;

    int ms(double ms) const { return int(std::max(0.0, ms * scale)); }
    void start(QTimer& timer, double ms) const { timer.start(this->ms(ms)); }
};
