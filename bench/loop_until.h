// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waits the way the app does, in a running event loop: a queued call or a timer is served the
// moment it is due. QTest::qWaitFor sleeps 10 ms between its rounds of events, which would add
// up to 10 ms to every step that crosses into the GUI thread.

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace bench {

class LoopUntil {
public:
    explicit LoopUntil(std::function<bool()> done)
        : _done(std::move(done))
    {}

    // Call whenever `done` may have come true.
    void check()
    {
        if (_done()) _loop.quit();
    }

    // Whether `done` came true within timeoutMs.
    bool run(int timeoutMs)
    {
        if (_done()) return true;
        QTimer::singleShot(timeoutMs, &_loop, &QEventLoop::quit);
        _loop.exec();
        return _done();
    }

private:
    std::function<bool()> _done;
    QEventLoop _loop;
};

} // namespace bench
