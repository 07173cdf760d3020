// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The state behind the player page: what it was given and the session that plays it.
// The page only draws; what the screen keeps lives here.

#include "platform/media_player.h"
#include "ui/player/player_args.h"
#include "ui/player/player_session.h"

#include <QObject>
#include <QQmlEngine>

class PlayerScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set once, when the page is made; the media opens then.
    Q_PROPERTY(PlayerArgs args READ args WRITE setArgs NOTIFY argsChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY argsChanged)
    Q_PROPERTY(MediaPlayer* player READ player NOTIFY argsChanged)
    Q_PROPERTY(PlayerSession* session READ session CONSTANT)

public:
    explicit PlayerScreenController(QObject* parent = nullptr);
    ~PlayerScreenController() override;

    const PlayerArgs& args() const { return _args; }
    void setArgs(const PlayerArgs& args);
    QString heading() const { return _args.heading(); }
    MediaPlayer* player() const { return _session.player(); }
    PlayerSession* session() { return &_session; }
    bool opened() const { return _opened; }

    Q_INVOKABLE void playOrPause();

Q_SIGNALS:
    void argsChanged();

private:
    PlayerArgs _args;
    PlayerSession _session;
    bool _opened = false;
};
