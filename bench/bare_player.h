// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The floor for the player's first picture: the least a libmpv client does to show one with the
// options the player gives its core (MpvPlayer::startOptions: the same video and audio outputs,
// decoder threads and hardware interop). A plain OpenGL window of its own (no Qt Quick), and its
// render context made and settled before the file opens; each update of mpv is drawn at once on
// the GUI thread, and the window's buffers swapped.

#include "platform/mpv_player.h"

#include <QSize>
#include <QString>

#include <optional>

namespace bench {

// Makes such a client with a window of `size` and the options of a player made with `options`,
// lets it settle, opens `file` and gives the milliseconds from loadfile until the first picture
// is on screen (its buffers swapped); none when no picture came within 20 s.
std::optional<double> barePlayerFirstFrame(const QString& file, QSize size,
                                           MpvPlayer::Options options);

} // namespace bench
