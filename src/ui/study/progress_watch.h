// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where study views hear that the learner's words changed (a word saved, unsaved or marked
// known, a level set, a sync merged, another profile chosen): the one place they connect.

#include "services/store.h"

#include <QObject>

template <typename F> void onProgressChanged(QObject* context, const F& changed)
{
    QObject::connect(&app(), &AppState::progressChanged, context, changed);
    QObject::connect(&app(), &AppState::activeChanged, context, changed);
}
