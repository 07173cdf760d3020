// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The demo's podcast directory: made-up shows in every language, found by the language's own
// learner search terms (two terms often find the same show) and on its country's chart, each
// with a feed of a few episodes. Episodes of languages with a phrasebook have a SubRip
// transcript of its sentences; the audio of every episode is a demo film's sound, under an
// address of its own (the film's, with the episode in its query), as each is heard and levelled
// on its own.

#include "support/fake_server.h"

#include <QImage>

#include <functional>

namespace demo {

struct PodcastRoutes {
    // Where the directory lives on the server, as "/itunes".
    QString prefix;
    // Square artwork for a show's name and hue.
    std::function<QImage(const QString& name, int hue)> artwork;
    // The audio of an episode in a language (a table id).
    std::function<QString(const QString& langId)> audioUrl;
};

// Routes the directory's search, chart, lookup, feeds, artwork and transcripts on `server`.
void servePodcasts(FakeServer& server, const PodcastRoutes& routes);

} // namespace demo
