// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The player screen's timers and its playing time in one place: tests run every timer of the
// screen faster through one scale, and set the playing time by hand.

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace player_timers {

// Multiplies every timer of the player screen (the 15 s of remembering, the 5 s of the stall
// check, the 8 s and 2 s before the subtitle maker, the 10 s countdown, the 3 s before the
// controls hide, the 20 s of the sleep timer).
inline double timerScale = 1.0;

inline int ms(double seconds)
{
    return std::max(0, int(std::lround(seconds * 1000.0 * timerScale)));
}

// Monotonic milliseconds for the playing time; tests put a clock of their own here.
inline std::function<qint64()> clock = [] {
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
};

} // namespace player_timers

// Time spent playing: runs while the player plays, stands still while it is paused.
class Stopwatch {
public:
    void start()
    {
        if (!_running) _since = player_timers::clock();
        _running = true;
    }
    void stop()
    {
        if (_running) _total += player_timers::clock() - _since;
        _running = false;
    }
    qint64 elapsedMs() const { return _total + (_running ? player_timers::clock() - _since : 0); }

private:
    bool _running = false;
    qint64 _since = 0;
    qint64 _total = 0;
};
