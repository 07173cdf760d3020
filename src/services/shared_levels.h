// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The client of the shared-levels server: one POST /scores asks for a batch of titles and
// gives back the levels it knows, estimates for the rest, and whether it is too busy to level
// more itself.

#include "services/scoring.h"

#include <QCoroTask>
#include <QHash>
#include <QStringList>

namespace shared_levels {

struct Item {
    QString key; // "<language id>|<score id>", as the server answers by it
    QString lang;
    QString type;
    QString id;
    QString scoreId;
    bool urgent = false;
};

struct Answer {
    bool busy = false;
    // Levelled by the server (none: it found no subtitles), in the order of the answer.
    QList<std::pair<QString, std::optional<Score>>> results;
    // Answered with a score that cannot be read: asking again would give the same.
    QStringList unreadable;
    QHash<QString, Score> estimates;
};

// `session`, when not empty, is sent as the bearer token. Throws when the server could not be
// asked or its answer is not a JSON object.
QCoro::Task<Answer> ask(QString server, QString session, QList<Item> items);

} // namespace shared_levels
