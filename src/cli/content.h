// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace cli {

// mirsa book FILE [--lang ID] [--freq LISTFILE]: the paragraphs of an EPUB or .txt, counted,
// and levelled for a language when one is given; one JSON object.
int book(const QStringList& args);
// mirsa feed URL-or-FILE: the episodes of a podcast feed, one JSON line each.
int feed(const QStringList& args);

} // namespace cli
