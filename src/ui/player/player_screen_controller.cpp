// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/player_screen_controller.h"

PlayerScreenController::PlayerScreenController(QObject* parent)
    : QObject(parent)
{}

PlayerScreenController::~PlayerScreenController() = default;

void PlayerScreenController::setArgs(const PlayerArgs& args)
{
    // A page plays what it opened with; another title is another page.
    if (_opened) return;
    _args = args;
    _opened = true;
    _session.open(args);
    Q_EMIT argsChanged();
}

void PlayerScreenController::playOrPause()
{
    if (player()) player()->playOrPause();
}
