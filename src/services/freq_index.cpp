// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/freq_index.h"

#include "services/scoring.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>

namespace freq_index {
namespace {

constexpr char magic[8] = {'m', 'i', 'r', 's', 'a', 'i', 'd', 'x'};
// Raise when the layout changes, or when parse or normalizeWord change what a list holds: an
// index of the old kind would otherwise still pass for its text. (A change to how a table files
// its words needs none: opening looks words of the index up, and they must be found.)
constexpr quint32 version = 1;
// How many of its words an index must find when it is opened.
constexpr size_t probes = 64;

struct Header {
    char magic[8];
    quint32 version;
    quint32 arabic;
    qint64 textSize;
    qint64 textModified;
    quint64 seed;
    quint32 pathChars;
    quint32 entries;
    quint32 buckets;
    quint32 chars;
    quint64 checksum; // of the header up to here and of everything after it
};
static_assert(sizeof(Header) == 64 && offsetof(Header, checksum) == 56);

// The sections that follow the header, in this order, each on a multiple of 8 bytes.
struct Layout {
    explicit Layout(const Header& h)
    {
        auto aligned = [](size_t at) { return (at + 7) & ~size_t(7); };
        path = sizeof(Header);
        buckets = aligned(path + size_t(h.pathChars) * sizeof(char16_t));
        keys = buckets + size_t(h.buckets) * sizeof(WordArrays::Bucket);
        values = keys + size_t(h.entries) * sizeof(WordArrays::Key);
        byText = aligned(values + size_t(h.entries) * sizeof(int));
        chars = aligned(byText + size_t(h.entries) * sizeof(quint32));
        end = chars + size_t(h.chars) * sizeof(char16_t);
    }
    size_t path, buckets, keys, values, byText, chars, end;
};

quint64 load(const uchar* p, size_t n)
{
    quint64 v = 0;
    std::memcpy(&v, p, n);
    return v;
}

// Every 8 bytes go through a step that is a bijection of both the state and the bytes, so any
// one changed word changes the sum. Four lanes, so that one lane's multiplication need not wait
// for another's: the whole file is summed on every open.
quint64 sum(const uchar* p, size_t n, quint64 seed)
{
    constexpr quint64 k = 0x9E3779B97F4A7C15;
    auto step = [](quint64 h, quint64 w) {
        h = (h ^ w) * k;
        return h ^ (h >> 29);
    };
    quint64 lanes[4] = {seed, seed + 1, seed + 2, seed + 3};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (size_t j = 0; j < 4; ++j)
            lanes[j] = step(lanes[j], load(p + i + 8 * j, 8));
    quint64 h = step(n, 0);
    for (const quint64 lane : lanes)
        h = step(h, lane);
    for (; i < n; i += 8)
        h = step(h, load(p + i, std::min<size_t>(8, n - i)));
    return h;
}

quint64 checksum(const uchar* file, size_t size)
{
    const quint64 header = sum(file, offsetof(Header, checksum), 0);
    return sum(file + sizeof(Header), size - sizeof(Header), header);
}

template <class T> std::span<const T> section(const uchar* file, size_t at, size_t count)
{
    return {reinterpret_cast<const T*>(file + at), count};
}

} // namespace

std::optional<Source> sourceOf(const QString& textPath, const Lang& lang)
{
    const QFileInfo info(textPath);
    if (!info.isFile()) return std::nullopt;
    return Source{info.canonicalFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch(),
                  arabicScript(lang)};
}

std::optional<FreqList> open(const QString& path, const Source& source)
{
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly) || file->size() < qint64(sizeof(Header)))
        return std::nullopt;
    const size_t size = size_t(file->size());
    const uchar* data = file->map(0, qint64(size));
    if (!data) return std::nullopt;
    Header h;
    std::memcpy(&h, data, sizeof h);
    if (std::memcmp(h.magic, magic, sizeof magic) != 0 || h.version != version ||
        h.arabic != quint32(source.arabic) || h.textSize != source.size ||
        h.textModified != source.modified || h.pathChars != quint32(source.path.size()))
        return std::nullopt;
    // Always an empty bucket for a probe to stop at.
    if (h.buckets ? !std::has_single_bit(h.buckets) || h.buckets <= h.entries : h.entries != 0)
        return std::nullopt;
    const Layout at(h);
    if (at.end != size) return std::nullopt;
    const std::span<const char16_t> textPath = section<char16_t>(data, at.path, h.pathChars);
    if (QStringView(textPath.data(), qsizetype(textPath.size())) != source.path)
        return std::nullopt;
    if (h.checksum != checksum(data, size)) return std::nullopt;
    const WordArrays arrays{h.seed, section<WordArrays::Bucket>(data, at.buckets, h.buckets),
                            section<WordArrays::Key>(data, at.keys, h.entries),
                            section<int>(data, at.values, h.entries),
                            section<char16_t>(data, at.chars, h.chars)};
    FixedWordTable ranks(arrays, file);
    // Words spread over the list, each to be found where it is kept: an index that the table
    // code of this build files differently fails here.
    for (size_t k = 0; k < probes && h.entries; ++k) {
        const size_t i = k * h.entries / probes;
        if (ranks.find(ranks.keyAt(qsizetype(i))) != &arrays.values[i]) return std::nullopt;
    }
    return FreqList(std::move(ranks), section<quint32>(data, at.byText, h.entries), file);
}

bool write(const QString& path, const Source& source, FreqList& list)
{
    if (source.modified > QDateTime::currentMSecsSinceEpoch() - 2000) return false;
    const WordArrays& a = list.ranks.arrays();
    const std::span<const quint32> byText = list.byText();
    Header h{};
    std::memcpy(h.magic, magic, sizeof magic);
    h.version = version;
    h.arabic = source.arabic;
    h.textSize = source.size;
    h.textModified = source.modified;
    h.seed = a.seed;
    h.pathChars = quint32(source.path.size());
    h.entries = quint32(a.keys.size());
    h.buckets = quint32(a.buckets.size());
    h.chars = quint32(a.chars.size());
    const Layout at(h);
    QByteArray bytes(qsizetype(at.end), '\0');
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    auto put = [&](size_t to, auto span) {
        if (!span.empty()) std::memcpy(data + to, span.data(), span.size_bytes());
    };
    put(at.path,
        std::span<const char16_t>(QStringView(source.path).utf16(), size_t(source.path.size())));
    put(at.buckets, a.buckets);
    put(at.keys, a.keys);
    put(at.values, a.values);
    put(at.byText, byText);
    put(at.chars, a.chars);
    std::memcpy(data, &h, sizeof h);
    h.checksum = checksum(data, at.end);
    std::memcpy(data, &h, sizeof h);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace freq_index
