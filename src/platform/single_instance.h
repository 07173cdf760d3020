// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One window per support directory, and so per set of preferences: the first launch holds a
// lock there and listens on a local socket beside it; a later launch asks it over the socket
// to bring its window to the front, and leaves. Command-line commands never take part.

#include <optional>

namespace single_instance {

// Makes this process the one window of its support directory; call once the application
// object exists and is named. When another process already is, asks it to bring its window
// to the front, says so on stdout and gives the exit status for this launch (0 once it has
// answered, 1 when it did not); none when this process is the one and should open its window.
std::optional<int> claim();

} // namespace single_instance
