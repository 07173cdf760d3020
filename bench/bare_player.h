// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The floor for the player's first picture: the least a libmpv client does to show one. A plain
// OpenGL window of its own (no Qt Quick), a core with nothing set but the render API's video
// output and no audio device, and its render context made and settled before the file opens;
// each update of mpv is drawn at once on the GUI thread, and the window's buffers swapped.

#include <QSize>
#include <QString>

#include <optional>

namespace bench {

// Makes such a client with a window of `size`, lets it settle, opens `file` and gives the
// milliseconds from loadfile until the first picture is on screen (its buffers swapped); none
// when no picture came within 20 s.
std::optional<double> barePlayerFirstFrame(const QString& file, QSize size);

} // namespace bench
