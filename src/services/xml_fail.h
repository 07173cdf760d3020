// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/failure.h"

#include <QXmlStreamReader>

// A reply or file that should be XML and is not well-formed (not XML at all, cut short,
// an entity that expands past the reader's limit). One line: the reader's reason and where.
class XmlFail : public FormatError {
public:
    using FormatError::FormatError;
    static XmlFail of(const QXmlStreamReader& reader)
    {
        QString reason = reader.errorString();
        if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
        return XmlFail(QStringLiteral("Not valid XML: %1 (line %2, column %3)")
                           .arg(reason)
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber()));
    }
};
