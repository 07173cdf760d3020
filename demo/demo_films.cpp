// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_films.h"

#include "data/languages.h"
#include "demo_texts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cmath>
#include <numbers>

namespace demo {
namespace {

// Shared by voice, which turns seconds into sample indexes with it, and writeWav, which puts it in
// the header; if the two differed, the tones would drift away from the subtitles.
constexpr int rate = 16000;
// The films' own lines; the subtitles add-on times every title's lines the same way.
const QString filmTitle = QStringLiteral("demo-film");

struct Span {
    double start;
    double end;
};

// The spoken stretches of an SRT file, in seconds.
QList<Span> spansOf(const QByteArray& srt)
{
    // Groups 1 to 4 are the start and 5 to 8 the end. The comma before the milliseconds is
    // required, so WebVTT times, written with a dot, don't match.
    static const QRegularExpression time(
        QStringLiteral(R"((\d+):(\d+):(\d+),(\d+) --> (\d+):(\d+):(\d+),(\d+))"));
    QList<Span> spans;
    for (auto it = time.globalMatch(QString::fromUtf8(srt)); it.hasNext();) {
        const auto m = it.next();
        // Reads four groups from `first` on: "00:00:05,200" gives 5.2.
        const auto at = [&](int first) {
            return m.captured(first).toInt() * 3600.0 + m.captured(first + 1).toInt() * 60.0 +
                   m.captured(first + 2).toInt() + m.captured(first + 3).toInt() / 1000.0;
        };
        spans << Span{at(1), at(5)};
    }
    return spans;
}

// 16-bit mono PCM: a voice-like buzz, syllables of about a fifth of a second, while a line is
// spoken; silence between lines.
QByteArray voice(const QList<Span>& spans, double seconds, double pitch)
{
    // Samples, not bytes: 196 seconds make 3136000 samples in a buffer of 6272000 bytes. Its zero
    // fill is the silence, so the loop below only writes the spoken stretches.
    const qsizetype n = qsizetype(seconds * rate);
    QByteArray pcm(n * 2, '\0');
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    // The upper bound is clipped to n, so a line that ends after `seconds` is cut off instead of
    // written past the buffer.
    for (const Span& s : spans)
        for (qsizetype i = qsizetype(s.start * rate); i < std::min(n, qsizetype(s.end * rate)); ++i) {
            const double t = double(i) / rate;
            // The squared sine is 0 at the line's start and again every 0.2 s. A line of 2.6 s
            // holds 13 syllables and fades out at its end, without a click.
            const double syllable = std::pow(std::sin(std::numbers::pi * (t - s.start) * 5.0), 2);
            const double glide = pitch * (1.0 + 0.08 * std::sin(2 * std::numbers::pi * 0.7 * t));
            // The weights add up to 1, so a sample stays within 9000 either way and fits a qint16.
            const double buzz = 0.6 * std::sin(2 * std::numbers::pi * glide * t) +
                                0.3 * std::sin(4 * std::numbers::pi * glide * t) +
                                0.1 * std::sin(6 * std::numbers::pi * glide * t);
            out[i] = qint16(9000 * syllable * buzz);
        }
    return pcm;
}

bool writeWav(const QString& path, const QByteArray& pcm)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const auto le32 = [](quint32 v) {
        const char b[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        return QByteArray(b, 4);
    };
    const auto le16 = [](quint16 v) {
        const char b[] = {char(v), char(v >> 8)};
        return QByteArray(b, 2);
    };
    // 36 is what follows the size field before the samples: 4 bytes of "WAVE", 24 of the format
    // chunk and 8 of the data chunk's header. The format reads PCM, one channel, 16000 samples and
    // 32000 bytes a second, 2 bytes a sample, 16 bits.
    f.write("RIFF" + le32(quint32(36 + pcm.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
            le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(quint32(pcm.size())));
    f.write(pcm);
    // QSaveFile remembers a failed write and commit then returns false, so the writes above need
    // no check of their own.
    return f.commit();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

const Lang* langOf(const QString& id)
{
    for (const Lang& l : allLangs())
        if (l.id == id) return &l;
    return nullptr;
}

bool makeFilm(const QString& ffmpeg, const QDir& dir, const Lang& lang)
{
    const QByteArray own = madeSubtitles(lang.osCode, filmTitle);
    const QByteArray english = madeSubtitles(englishLang().osCode, filmTitle);
    const QList<Span> spans = spansOf(own);
    // Without a phrasebook there are no subtitles and no film; the check also guards last() below.
    if (spans.isEmpty()) return false;
    // Two seconds of silence after the last line, rounded up: 193.4 + 2 becomes 196.
    const double seconds = std::ceil(spans.last().end + 2);
    const QString base = dir.filePath(QStringLiteral("making-") + lang.id);
    if (!writeBytes(base + ".own.srt", own) || !writeBytes(base + ".en.srt", english) ||
        !writeWav(base + ".own.wav", voice(spans, seconds, 190)) ||
        !writeWav(base + ".en.wav", voice(spansOf(english), seconds, 130)))
        return false;
    const QString out = filmPath(dir.path(), lang.id);
    const QString tag = lang.osCode;
    QProcess p;
    // Puts ffmpeg's error output into what readAll returns, for the message below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Inputs 0 to 4 are the picture, the two sounds and the two subtitles, the language's own
    // before English. The -map order makes them output tracks 0 and 1 of their kind, which the
    // -metadata options count on. The format is named because ".part" doesn't tell it.
    p.start(ffmpeg,
            {"-v", "error", "-y", "-f", "lavfi", "-i",
             QStringLiteral("testsrc=size=480x270:rate=25:duration=%1").arg(seconds),
             "-i", base + ".own.wav", "-i", base + ".en.wav", "-i", base + ".own.srt", "-i",
             base + ".en.srt", "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3", "-map",
             "4", "-c:v", "libx264", "-preset", "ultrafast", "-g", "50", "-pix_fmt", "yuv420p",
             "-c:a", "aac", "-b:a", "48k", "-c:s", "srt", "-metadata:s:a:0",
             "language=" + tag, "-metadata:s:a:0", "title=" + lang.name, "-metadata:s:a:1",
             "language=eng", "-metadata:s:a:1", "title=English", "-metadata:s:s:0",
             "language=" + tag, "-metadata:s:s:1", "language=eng", "-f", "matroska",
             out + ".part"});
    // Blocks for up to five minutes; a process that didn't start also ends up here as a failure.
    const bool ok = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit &&
                    p.exitCode() == 0;
    if (!ok) QTextStream(stderr) << "demo: ffmpeg failed for " << lang.id << ": " << p.readAll();
    for (const char* suffix : {".own.srt", ".en.srt", ".own.wav", ".en.wav"})
        QFile::remove(base + suffix);
    // The final name appears only after a successful run. makeFilms skips a film by its name
    // alone, so a half-written one must never carry it.
    return ok && QFile::rename(out + ".part", out);
}

} // namespace

QStringList filmLangs()
{
    QStringList ids;
    for (const QString& code : madeSubtitleLangs())
        for (const Lang& l : allLangs())
            if (l.osCode == code) ids << l.id;
    return ids;
}

QString filmPath(const QString& dir, const QString& lang)
{
    return QDir(dir).filePath(lang + QStringLiteral(".mkv"));
}

bool makeFilms(const QString& dir)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        QTextStream(stderr) << "demo: ffmpeg is not installed, so the demo has no films\n";
        return false;
    }
    if (!QDir().mkpath(dir)) return false;
    bool ok = true;
    for (const QString& id : filmLangs())
        if (const Lang* lang = langOf(id); lang && !QFile::exists(filmPath(dir, id)))
            ok = makeFilm(ffmpeg, QDir(dir), *lang) && ok;
    return ok;
}

} // namespace demo
