// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Input for the benchmarks: the real word lists when MIRSA_DATA_DIR points at a folder holding
// data/freq/<code>_50k.txt, otherwise lists of made-up words of the same size; subtitle lines
// drawn from the list with the skew of real speech (a few words very often, most rarely).

#include "services/subs.h"
#include "services/text_decode.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace bench {

inline QString madeUpWord(std::mt19937& rng, bool arabic)
{
    std::uniform_int_distribution<int> length(2, 12);
    std::uniform_int_distribution<int> latin(0, 25);
    std::uniform_int_distribution<int> arabicLetter(0x0627, 0x064A);
    QString w;
    for (int n = length(rng); n > 0; --n)
        w += arabic ? QChar(char16_t(arabicLetter(rng))) : QChar(char16_t(u'a' + latin(rng)));
    return w;
}

// The list file of a frequency-list code; `real` tells which one was used.
inline QString listText(const QString& code, bool* real = nullptr)
{
    const QString dir = qEnvironmentVariable("MIRSA_DATA_DIR");
    QFile file(dir + QStringLiteral("/data/freq/%1_50k.txt").arg(code));
    if (!dir.isEmpty() && file.open(QIODevice::ReadOnly)) {
        if (real) *real = true;
        return QString::fromUtf8(file.readAll());
    }
    if (real) *real = false;
    std::mt19937 rng(42);
    QString text;
    for (int i = 0; i < 50000; ++i)
        text += madeUpWord(rng, code == u"ar") + QStringLiteral(" %1\n").arg(50000 - i);
    return text;
}

// n lines of 3 to 10 words, the first capitalised, drawn with P(rank) ~ rank^-1.2: that gives
// about 2,000 distinct words in 1,500 lines, as real film subtitles have.
inline QStringList lines(const QString& listText, int n)
{
    QStringList words;
    for (const QStringView line : QStringView(listText).split(u'\n')) {
        const qsizetype space = line.indexOf(u' ');
        if (space > 0) words << line.first(space).toString();
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> count(3, 10);
    constexpr double s = 1.2;
    const double top = std::pow(double(words.size()), 1 - s) - 1;
    QStringList out;
    for (int i = 0; i < n; ++i) {
        QStringList line;
        for (int k = count(rng); k > 0; --k) {
            const double rank = std::pow(top * unit(rng) + 1, 1 / (1 - s));
            line << words[std::clamp<qsizetype>(qsizetype(rank) - 1, 0, words.size() - 1)];
        }
        line[0][0] = line[0][0].toUpper();
        out << line.join(u' ') + (i % 3 ? QStringLiteral(".") : QStringLiteral("?"));
    }
    return out;
}

// A real subtitle file of the data folder, repeated up to n cues; empty when there is none.
inline QList<Cue> realCues(const QString& name, int n)
{
    QFile file(qEnvironmentVariable("MIRSA_DATA_DIR") + QStringLiteral("/fixtures/subs/") + name);
    if (qEnvironmentVariableIsEmpty("MIRSA_DATA_DIR") || !file.open(QIODevice::ReadOnly)) return {};
    const QList<Cue> once = parseSubtitles(decodeText(file.readAll()));
    QList<Cue> out;
    while (!once.isEmpty() && out.size() < n)
        out += once;
    out.resize(std::min<qsizetype>(out.size(), n));
    return out;
}

inline QList<Cue> cues(const QStringList& texts, std::chrono::milliseconds shift = {})
{
    using namespace std::chrono;
    QList<Cue> out;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const microseconds start = milliseconds(2500 * i + 137 * (i % 5)) + shift;
        out.append({start, start + milliseconds(1800), texts[i]});
    }
    return out;
}

inline QString srt(const QList<Cue>& cues)
{
    auto stamp = [](std::chrono::microseconds t) {
        const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(t).count();
        return QStringLiteral("%1:%2:%3,%4")
            .arg(ms / 3600000, 2, 10, QChar(u'0'))
            .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
            .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
            .arg(ms % 1000, 3, 10, QChar(u'0'));
    };
    QString out;
    for (qsizetype i = 0; i < cues.size(); ++i)
        out += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
                   .arg(i + 1)
                   .arg(stamp(cues[i].start), stamp(cues[i].end), cues[i].text);
    return out;
}

} // namespace bench
