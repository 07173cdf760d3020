// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The compiled form of a word list, kept beside its text: the table of ranks and the words in
// code-unit order as they lie in memory, so that a run maps one file instead of parsing 50,000
// lines and sorting them. An index answers only for the text it was made from: it names that
// text's path, size and modification time and how its words were normalised, and carries a
// checksum of itself; when anything differs, the list comes from the text again.

#include "services/freq_load.h"

#include <QString>

#include <optional>

namespace freq_index {

// What an index must have been made from.
struct Source {
    QString path;        // canonical
    qint64 size = 0;     // bytes
    qint64 modified = 0; // ms since the epoch
    bool arabic = false; // words normalised with the Arabic rules
};

// The text file as it stands now, to be read after this; none when there is no such file.
std::optional<Source> sourceOf(const QString& textPath, const Lang& lang);

// The list in the index file at `path` when that index was made from `source`; none when
// there is no such index, or it was made from anything else, or it is damaged.
std::optional<FreqList> open(const QString& path, const Source& source);

// Writes the index of `list`, read from `source`, under `path` in one step: a reader sees the
// old file or the whole new one. Not while the text is younger than two seconds: a change to it
// within the same tick of the file system's clock would keep its time and, at the same size,
// pass for the text indexed. False when nothing was written.
bool write(const QString& path, const Source& source, FreqList& list);

} // namespace freq_index
