// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/languages.h"
#include "services/meta.h"

#include <QList>

namespace cli {

// `mirsa level --lang ID --title ...`: levels catalogue titles through the app's own queue, as
// the window would, and prints one JSON line per title.
int levelTitles(const Lang& lang, const QList<Meta>& titles);

} // namespace cli
