// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace cli {

// `mirsa play FILE-or-URL [--start SECONDS]`: the player and the video view in a plain window,
// with the subtitle texts printed as they change. Needs a QGuiApplication.
int play(const QStringList& args);

} // namespace cli
