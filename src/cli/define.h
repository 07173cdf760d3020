// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace cli {

// mirsa define WORD --lang ID: the dictionary entry of a word as JSON, or null.
int define(const QStringList& args);

} // namespace cli
