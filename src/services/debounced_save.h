// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A save that waits until changes have settled for a while, or is done at once.

#include <QTimer>

#include <chrono>
#include <functional>

class DebouncedSave {
public:
    DebouncedSave(std::chrono::milliseconds settle, std::function<void()> save)
        : _settle(settle)
        , _save(std::move(save))
    {
        _timer.setSingleShot(true);
        QObject::connect(&_timer, &QTimer::timeout, [this] { _save(); });
    }

    // Saves once no change has come for the settling time.
    void soon() { _timer.start(_settle); }
    void now()
    {
        _timer.stop();
        _save();
    }
    // Saves at once what is still waiting.
    void flush()
    {
        if (_timer.isActive()) now();
    }

private:
    std::chrono::milliseconds _settle;
    std::function<void()> _save;
    QTimer _timer;
};
