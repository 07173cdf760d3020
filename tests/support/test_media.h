// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Media that a player test makes for itself with ffmpeg: test picture and tones, audio tracks
// and subtitle tracks with the lines at known times (by default two audio tracks and a German
// and an English subtitle track).

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <iterator>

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

inline bool writeSrt(const QString& path, const QList<Line>& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i)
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

// A subtitle track of a made file: its language tag, its title (may be empty) and its lines.
struct SubTrack {
    QString lang;
    QString title;
    QList<Line> lines;
};

// Writes <dir>/<name>: seconds of size (e.g. "320x240") H.264 picture, an AAC tone for each
// audio language (440 Hz, 660 Hz, ...) and the subtitle tracks, in that order.
inline Made makeWith(const QString& dir, const QString& name, const QStringList& audioLangs,
                     const QList<SubTrack>& subs, const QString& size = QStringLiteral("320x240"),
                     int seconds = 10)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) return {{}, QStringLiteral("ffmpeg is not installed")};
    const QString len = QString::number(seconds);
    QStringList args{"-v",
                     "error",
                     "-y",
                     "-f",
                     "lavfi",
                     "-i",
                     QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size, len)};
    for (int i = 0; i < audioLangs.size(); ++i)
        args << "-f"
             << "lavfi"
             << "-i" << QStringLiteral("sine=frequency=%1:duration=%2").arg(440 + 220 * i).arg(len);
    for (int i = 0; i < subs.size(); ++i) {
        const QString srt = QDir(dir).filePath(QStringLiteral("%1-%2.srt").arg(name).arg(i));
        if (!writeSrt(srt, subs[i].lines))
            return {{}, QStringLiteral("cannot write the subtitle files")};
        args << "-i" << srt;
    }
    args << "-map"
         << "0:v";
    for (int i = 0; i < audioLangs.size(); ++i)
        args << "-map" << QStringLiteral("%1:a").arg(1 + i);
    for (int i = 0; i < subs.size(); ++i)
        args << "-map" << QString::number(1 + audioLangs.size() + i);
    args << "-c:v"
         << "libx264"
         << "-preset"
         << "ultrafast"
         << "-pix_fmt"
         << "yuv420p"
         << "-c:a"
         << "aac"
         << "-c:s"
         << "srt";
    for (int i = 0; i < audioLangs.size(); ++i)
        args << QStringLiteral("-metadata:s:a:%1").arg(i)
             << QStringLiteral("language=") + audioLangs[i];
    for (int i = 0; i < subs.size(); ++i) {
        args << QStringLiteral("-metadata:s:s:%1").arg(i)
             << QStringLiteral("language=") + subs[i].lang;
        if (!subs[i].title.isEmpty())
            args << QStringLiteral("-metadata:s:s:%1").arg(i)
                 << QStringLiteral("title=") + subs[i].title;
    }
    const QString out = QDir(dir).filePath(name);
    args << out;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ffmpeg, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {{}, QStringLiteral("ffmpeg failed: ") + QString::fromUtf8(p.readAll())};
    return {out, {}};
}

// The usual test file: a German and an English tone, then the German and English tracks.
inline Made make(const QString& dir, const QString& name = QStringLiteral("test.mkv"),
                 const QString& size = QStringLiteral("320x240"), int seconds = 10)
{
    return makeWith(dir, name, {"ger", "eng"},
                    {{"ger", {}, {std::begin(german), std::end(german)}},
                     {"eng", {}, {std::begin(english), std::end(english)}}},
                    size, seconds);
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
