// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where study views hear that the learner's words changed (a word saved, unsaved or marked
// known, a level set, a sync merged): the one connection they share.

#include "services/store.h"

#include <QObject>

template <typename F> QMetaObject::Connection onProgressChanged(QObject* context, F&& changed)
{
    return QObject::connect(&app(), &AppState::changed, context, std::forward<F>(changed));
}
