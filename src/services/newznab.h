// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// A Newznab indexer of a profile: its display name, base address and the learner's key.
struct Indexer {
    QString name;
    QString url;
    QString key;
    bool operator==(const Indexer&) const = default;
};

// The built-in indexers a new profile starts with, each without a key.
QList<Indexer> indexerPresets();
