// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/player_screen_controller.h"

#include "platform/mpv_player.h"

PlayerScreenController::PlayerScreenController(QObject* parent)
    : QObject(parent)
{}

PlayerScreenController::~PlayerScreenController()
{
    if (_player) _player->dispose();
}

void PlayerScreenController::setArgs(const PlayerArgs& args)
{
    // A page plays what it opened with; another title is another page.
    if (_opened) return;
    _args = args;
    _opened = true;
    _player = std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = !args.audio});
    _player->open(args.url, std::max<qint64>(0, args.startAt.value_or(0)));
    Q_EMIT argsChanged();
}

void PlayerScreenController::playOrPause()
{
    if (_player) _player->playOrPause();
}
