// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/languages.h"
#include "services/meta.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace cli {

// The application's name and version, as every program of it reports them.
void nameApplication();

// Runs a command-line request (arguments after the program name) and gives its exit
// status, or none when there is no request and the window should open.
std::optional<int> run(const QStringList& args);

// Whether the request needs a window, so that main creates a QGuiApplication for it.
bool needsGui(const QStringList& args);

// The commands that need the desktop session: play shows the video view; levelling catalogue
// titles reads the learner's profile and keyring. This library links neither; the window
// program hands them in before run(), and the command-line front gives such a request to the
// window program whole (needsDesktop).
struct DesktopCommands {
    int (*play)(const QStringList& args) = nullptr;
    int (*levelTitles)(const Lang& lang, const QList<Meta>& titles) = nullptr;
};
void setDesktopCommands(const DesktopCommands& commands);
const DesktopCommands& desktopCommands();
// Whether the request is one of those, or the window itself (no arguments).
bool needsDesktop(const QStringList& args);

} // namespace cli
