// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What only tests change in the app state: the pace of its timers, and the history, levels
// and progress held in memory, emptied between the cases that share the one app().

#include "services/state_sync.h"
#include "services/store.h"

#include <future>

struct StateTestSeam {
    // Scales the levelling queue's pause, retry and server timers and the wait for a sync.
    static void scaleTimers(AppState& state, double scale) { state._pace.scale = scale; }

    static void forgetHistory(AppState& state)
    {
        const auto all = state._history.all();
        for (const auto& [key, entries] : all.asKeyValueRange()) {
            const QString profileId = key.section(QLatin1Char('|'), 0, 0);
            const QString langId = key.section(QLatin1Char('|'), 1);
            for (const WatchEntry& e : entries)
                state._history.remove(profileId, langId, e.k);
        }
    }

    // Holds the reading of the words known and saved, from the next init() of `state` on, until
    // the promise is kept (or dropped).
    static std::promise<void> holdWords(AppState& state)
    {
        std::promise<void> release;
        state._file._wordsHeld = release.get_future().share();
        return release;
}

    // What a sync would send for the active profile.
    static Json syncDocumentOf(AppState& state)
    {
        return syncDocument(state.profile(), state._progress, state._history);
    }

    // Levels kept in memory only; their files stay.
    static void forgetScores(AppState& state) { state._scores._scores.clear(); }
    static void forgetProgress(AppState& state)
    {
        state._progress.loaded().clear(); // once read: words still on their way would come back
    }
};
