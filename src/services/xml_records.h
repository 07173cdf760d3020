// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QString>
#include <QXmlStreamReader>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// What to read of an XML text: its records, the elements of one full name (an entry, an item),
// numbered in the order of their start tags, and of each record the text of the first direct
// child of each field name. Namespace processing is off, so a text that uses a prefix it never
// declares still reads.
struct XmlRecords {
    QLatin1String record;
    std::span<const QLatin1String> fields;
    bool fieldsByLocalName = false; // a field's name without its prefix, else its full name
    // A record's start tag; records are numbered from 0. The child and the end tag that follow
    // are always those of the innermost open record.
    std::function<void(qsizetype record)> started;
    // The start tag of each direct child of a record, with the reader on it (its attributes);
    // may be empty.
    std::function<void(qsizetype record, const QXmlStreamReader& child)> child = {};
    // A record's end tag, with its fields' text as it stands (nullopt: no such child), in the
    // order of `fields`.
    std::function<void(qsizetype record, std::vector<std::optional<QString>>& fields)> ended;
};

// Reads the text through, calling what `how` gives; throws XmlFail where it is not well-formed.
// The text of the fields is gathered in one buffer shared by all open fields, which keeps
// pathological nesting linear.
void readXmlRecords(const QString& text, const XmlRecords& how);
