// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Player sessions that play through FakePlayer: every session made from now on gets a new one,
// and `latest` points at the newest.

#include "support/fake_player.h"
#include "ui/player/player_session.h"

#include <memory>

inline void useFakePlayers(FakePlayer*& latest)
{
    PlayerSession::makePlayer = [&latest](bool) {
        auto made = std::make_unique<FakePlayer>();
        latest = made.get();
        return made;
    };
}
