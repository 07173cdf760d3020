// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The demo's films: one short film per phrasebook language, made once with ffmpeg. Each has a
// test picture, two audio tracks of speech-like tones (the language's and English) sounding
// while a line is spoken, and the language's and English subtitles inside, timed like the lines
// the demo's subtitles add-on serves.

#include <QString>
#include <QStringList>

namespace demo {

// The ids of the languages that have a film.
QStringList filmLangs();
// <dir>/<lang>.mkv.
QString filmPath(const QString& dir, const QString& lang);
// Makes the films that are missing from `dir`; false (with the reason on stderr) when ffmpeg is
// missing or fails.
bool makeFilms(const QString& dir);

} // namespace demo
