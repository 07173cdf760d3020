// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace cli {

// mirsa cues FILE: the timed lines of a subtitle file as JSON.
int cues(const QStringList& args);
// mirsa level --lang ID [--freq LISTFILE] FILE...: one JSON line with the level of each file.
int level(const QStringList& args);

} // namespace cli
