// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace cli {

// mirsa search QUERY: the catalogue's series, then its films, one JSON line per title.
int search(const QStringList& args);

} // namespace cli
