// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <optional>

namespace cli {

// Runs a command-line request (arguments after the program name) and gives its exit
// status, or none when there is no request and the window should open.
std::optional<int> run(const QStringList& args);

} // namespace cli
