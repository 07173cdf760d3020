// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Media that a player test makes for itself with ffmpeg: test picture and tones, two audio
// tracks and a German and an English subtitle track, with the lines at known times.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testmedia {

// The lines of the two subtitle tracks (start and end in ms).
struct Line {
    qint64 start;
    qint64 end;
    const char* text;
};
inline constexpr Line german[] = {{1000, 3000, "Guten Morgen"}, {6000, 8000, "Wie geht es dir?"}};
inline constexpr Line english[] = {{1500, 3500, "Good morning"}, {6000, 8000, "How are you?"}};

inline QString srtTime(qint64 ms)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

template <std::size_t N> inline bool writeSrt(const QString& path, const Line (&lines)[N])
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QString text;
    for (std::size_t i = 0; i < N; ++i)
        text += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
                    .arg(i + 1)
                    .arg(srtTime(lines[i].start), srtTime(lines[i].end),
                         QString::fromUtf8(lines[i].text));
    return f.write(text.toUtf8()) > 0;
}

struct Made {
    QString path;  // empty on failure
    QString error; // why
};

// Writes <dir>/<name>: seconds of size (e.g. "320x240") H.264 picture, a German and an English
// AAC tone, and the two subtitle tracks.
inline Made make(const QString& dir, const QString& name = QStringLiteral("test.mkv"),
                 const QString& size = QStringLiteral("320x240"), int seconds = 10)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) return {{}, QStringLiteral("ffmpeg is not installed")};
    const QString de = QDir(dir).filePath(QStringLiteral("de.srt"));
    const QString en = QDir(dir).filePath(QStringLiteral("en.srt"));
    if (!writeSrt(de, german) || !writeSrt(en, english))
        return {{}, QStringLiteral("cannot write the subtitle files")};
    const QString out = QDir(dir).filePath(name);
    const QString len = QString::number(seconds);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ffmpeg, {"-v",
                     "error",
                     "-y",
                     "-f",
                     "lavfi",
                     "-i",
                     QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size, len),
                     "-f",
                     "lavfi",
                     "-i",
                     QStringLiteral("sine=frequency=440:duration=%1").arg(len),
                     "-f",
                     "lavfi",
                     "-i",
                     QStringLiteral("sine=frequency=660:duration=%1").arg(len),
                     "-i",
                     de,
                     "-i",
                     en,
                     "-map",
                     "0:v",
                     "-map",
                     "1:a",
                     "-map",
                     "2:a",
                     "-map",
                     "3",
                     "-map",
                     "4",
                     "-c:v",
                     "libx264",
                     "-preset",
                     "ultrafast",
                     "-pix_fmt",
                     "yuv420p",
                     "-c:a",
                     "aac",
                     "-c:s",
                     "srt",
                     "-metadata:s:a:0",
                     "language=ger",
                     "-metadata:s:a:1",
                     "language=eng",
                     "-metadata:s:s:0",
                     "language=ger",
                     "-metadata:s:s:1",
                     "language=eng",
                     out});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {{}, QStringLiteral("ffmpeg failed: ") + QString::fromUtf8(p.readAll())};
    return {out, {}};
}

// Writes <dir>/<name>: an MP3 episode of `seconds` of a spoken-range tone, as a podcast's.
inline Made makeAudio(const QString& dir, const QString& name = QStringLiteral("episode.mp3"),
                      int seconds = 60)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) return {{}, QStringLiteral("ffmpeg is not installed")};
    const QString out = QDir(dir).filePath(name);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=220:duration=%1").arg(seconds), "-ac", "1",
                     "-c:a", "libmp3lame", "-b:a", "64k", out});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {{}, QStringLiteral("ffmpeg failed: ") + QString::fromUtf8(p.readAll())};
    return {out, {}};
}

} // namespace testmedia
