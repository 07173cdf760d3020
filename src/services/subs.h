// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Timed subtitle lines from SRT, WebVTT and JSON transcripts.

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

struct Cue {
    std::chrono::microseconds start{0};
    std::chrono::microseconds end{0};
    QString text;
};

// Real subtitle files stay under a few MB; a larger one is refused rather than read.
inline constexpr qint64 maxSubtitleFileBytes = qint64(20) << 20;

// SRT and WebVTT come back sorted by `start`; a JSON transcript ({"segments": [...]}) keeps the
// order of its file. Unreadable blocks are dropped, so any text gives a list, possibly empty.
QList<Cue> parseSubtitles(const QString& text);

// One readable line: tags and {style overrides} removed, white space collapsed, trimmed.
QString cleanCueText(const QString& text);

// Binary searches over a list sorted by `start`; -1 when nothing fits (or the list is empty).
// The cue showing at `position` (start <= position <= end).
qsizetype cueIndexAt(const QList<Cue>& cues, std::chrono::microseconds position);
// The last cue that started at or before `position`.
qsizetype cueIndexBefore(const QList<Cue>& cues, std::chrono::microseconds position);

// The shift (ms, a multiple of 200 within ±12 s) to add to the times of `other` so that its
// lines start with those of `reference`; none when the lists are short or no shift clearly helps.
std::optional<int> bestOffsetMs(const QList<Cue>& reference, const QList<Cue>& other);
