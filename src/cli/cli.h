// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <optional>

namespace cli {

// Runs a command-line request (arguments after the program name) and gives its exit
// status, or none when there is no request and the window should open.
std::optional<int> run(const QStringList& args);

// Whether the request needs a window, so that main creates a QGuiApplication for it.
bool needsGui(const QStringList& args);

// The play command lives with the video view, which this library does not link; main hands
// it in before run().
void setPlayCommand(int (*run)(const QStringList& args));

} // namespace cli
