// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The audio screen's sleep timer: after the chosen minutes it pauses the player. It looks at
// the clock every 20 s rather than waiting once, so the minutes it shows stay fresh and a
// machine that slept through the end still pauses at the next look.

#include <QObject>
#include <QQmlEngine>
#include <QTimer>

#include <optional>

class SleepTimer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a player session has one")
    Q_PROPERTY(bool running READ isSet NOTIFY changed)
    // The minutes left, rounded up, as the button shows them ("15m"); empty when none is set.
    Q_PROPERTY(QString label READ label NOTIFY changed)

public:
    static constexpr double checkSeconds = 20;

    explicit SleepTimer(QObject* parent = nullptr);

    bool isSet() const { return _at.has_value(); }
    QString label() const;
    // Minutes from now; 0 turns it off.
    Q_INVOKABLE void set(int minutes);
    // One look at the clock, as each check makes.
    void check();

Q_SIGNALS:
    void changed();
    // The time has come: the player is to pause.
    void expired();

private:
    QTimer _timer;
    std::optional<qint64> _at; // on player_timers::clock
};
