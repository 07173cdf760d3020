// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The titles the player tests play: a series with three episodes and a film, what the play
// flow gives the player for them, a stored level to ask the closing question about, and lines.

#include "services/scoring.h"
#include "ui/player/player_args.h"

namespace player_titles {

inline Episode episode(int n, const QString& name)
{
    Episode e;
    e.id = QStringLiteral("tt1:1:%1").arg(n);
    e.season = 1;
    e.number = n;
    e.name = name;
    e.thumbnail = QStringLiteral("https://img.example/still%1.jpg").arg(n);
    return e;
}

inline Meta series()
{
    Meta m;
    m.id = "tt1";
    m.type = "series";
    m.name = "Dark";
    m.poster = "https://img.example/poster.jpg";
    m.background = "https://img.example/back.jpg";
    m.videos = {episode(3, "Der Anfang"), episode(4, "Der Plan"), episode(5, "")};
    return m;
}

inline Meta film(const QString& id = "tt9", const QString& name = "Lola rennt")
{
    Meta m;
    m.id = id;
    m.type = "movie";
    m.name = name;
    m.poster = "https://img.example/lola.jpg";
    return m;
}

inline PlayerArgs video(const Meta& meta, const QString& videoId, const QString& label)
{
    PlayerArgs a;
    a.title = meta.name;
    a.label = label;
    a.url = "https://cdn.example/" + videoId;
    a.lang = langById("de");
    a.type = meta.type;
    a.videoId = videoId;
    a.meta = meta;
    StreamItem s;
    s.url = a.url;
    s.filename = "Dark.S01E03.mkv";
    a.stream = s;
    return a;
}

// A level whose words add up to 100 occurrences: `common` of rank 100, the rest of rank 8000.
inline Score levelWith(int common)
{
    Score s;
    s.level = "B1";
    s.source = "subtitles";
    s.words = {{"haus", common}, {"gebirge", 100 - common}};
    s.ranks = WordTable{{"haus", 100}, {"gebirge", 8000}};
    return s;
}

// A line from `from` to `to` seconds.
inline Cue cue(double from, double to, const QString& text)
{
    return Cue{std::chrono::milliseconds(qint64(from * 1000)),
               std::chrono::milliseconds(qint64(to * 1000)), text};
}

// Lines at 0-2 s, 3-5 s, 6-8 s, ...
inline QList<Cue> cuesEvery3s(int n)
{
    QList<Cue> cues;
    for (int i = 0; i < n; ++i)
        cues << cue(i * 3, i * 3 + 2, QStringLiteral("Zeile %1").arg(i));
    return cues;
}

} // namespace player_titles
