// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/word_table.h"

#include <QHashFunctions>

#include <bit>
#include <cstring>

namespace {

using Bucket = WordArrays::Bucket;

// The low half of the hash: it rules out most other words in a probe, and a bucket's place in
// any table of up to 2^32 buckets can be found again from it when the table grows.
quint32 tagOf(size_t hash)
{
    return quint32(hash);
}

// Inline, as words are short: an out-of-line comparison costs more than the compare itself.
bool same(const WordArrays& a, quint32 entry, QStringView word)
{
    const WordArrays::Key k = a.keys[entry - 1];
    return k.size == size_t(word.size()) &&
           std::memcmp(a.chars.data() + k.at, word.utf16(), k.size * sizeof(char16_t)) == 0;
}

// The bucket holding word, or the empty one where it would go.
size_t bucketOf(const WordArrays& a, QStringView word, size_t hash)
{
    const size_t mask = a.buckets.size() - 1;
    const quint32 tag = tagOf(hash);
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
        const Bucket& bucket = a.buckets[s];
        if (bucket.entry == 0) return s;
        if (bucket.tag == tag && same(a, bucket.entry, word)) return s;
    }
}

template <class T> quint64 load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The last 0 to 8 bytes of a word (an even number of them) in one integer, without a copy of
// variable length: two loads of four, overlapping when there are fewer than eight.
quint64 loadTail(const unsigned char* p, size_t n)
{
    if (n >= 4) return load<quint32>(p) | load<quint32>(p + n - 4) << 32;
    return n ? load<quint16>(p) : 0;
}

} // namespace

const int* WordArrays::find(QStringView word) const
{
    if (buckets.empty()) return nullptr;
    const quint32 e = buckets[bucketOf(*this, word, WordTable::hash(word, seed))].entry;
    return e ? &values[e - 1] : nullptr;
}

std::vector<const int*> WordArrays::findAll(const std::vector<QStringView>& words) const
{
    const size_t n = words.size();
    std::vector<const int*> found(n, nullptr);
    if (buckets.empty()) return found;
    std::vector<size_t> hashes(n);
    for (size_t i = 0; i < n; ++i)
        hashes[i] = WordTable::hash(words[i], seed);
    // Each look-up reads a bucket, then the key it names, then the key's text; fetch these for
    // words 24, 16 and 8 places ahead of the one being looked up.
    const size_t mask = buckets.size() - 1;
    auto bucketAt = [&](size_t i) -> const Bucket& { return buckets[hashes[i] & mask]; };
    for (size_t i = 0; i < n; ++i) {
        if (i + 24 < n) __builtin_prefetch(&bucketAt(i + 24));
        if (i + 16 < n)
            if (const quint32 e = bucketAt(i + 16).entry) __builtin_prefetch(&keys[e - 1]);
        if (i + 8 < n)
            if (const quint32 e = bucketAt(i + 8).entry)
                __builtin_prefetch(chars.data() + keys[e - 1].at);
        const quint32 e = buckets[bucketOf(*this, words[i], hashes[i])].entry;
        if (e) found[i] = &values[e - 1];
    }
    return found;
}

size_t WordTable::hash(QStringView word, quint64 seed)
{
    // Eight bytes at a time, each step a bijection of the state so no two words of one length
    // collide before the last step; then the finaliser of MurmurHash3 spreads every bit.
    constexpr quint64 k1 = 0x9E3779B97F4A7C15;
    constexpr quint64 k2 = 0xFF51AFD7ED558CCD;
    constexpr quint64 k3 = 0xC4CEB9FE1A85EC53;
    const auto* p = reinterpret_cast<const unsigned char*>(word.utf16());
    size_t n = size_t(word.size()) * sizeof(char16_t);
    quint64 h = (seed ^ n) * k1;
    for (; n > 8; p += 8, n -= 8) {
        h = (h ^ load<quint64>(p)) * k1;
        h ^= h >> 29;
    }
    h = (h ^ loadTail(p, n)) * k2;
    h ^= h >> 33;
    h *= k3;
    h ^= h >> 33;
    return size_t(h);
}

WordTable::WordTable()
    : _seed(QHashSeed::globalSeed())
{}

WordTable::WordTable(std::initializer_list<std::pair<QString, int>> entries)
    : WordTable()
{
    for (const auto& [word, value] : entries)
        insert(word, value);
}

void WordTable::reserve(qsizetype n)
{
    _keys.reserve(size_t(n));
    _values.reserve(size_t(n));
    // At most half full, so probe runs stay short.
    const size_t want = std::bit_ceil(size_t(n) * 2 + 2);
    if (want <= _buckets.size()) return;
    std::vector<Bucket> old(want, Bucket{});
    old.swap(_buckets);
    const size_t mask = want - 1;
    for (const Bucket& b : old) {
        if (!b.entry) continue;
        size_t s = b.tag & mask;
        while (_buckets[s].entry)
            s = (s + 1) & mask;
        _buckets[s] = b;
    }
}

void WordTable::grow()
{
    if ((_keys.size() + 1) * 2 <= _buckets.size()) return;
    reserve(qsizetype(std::max<size_t>(_keys.size() * 2, 16)));
}

std::pair<int*, bool> WordTable::emplace(QStringView word, int value)
{
    grow();
    return emplaceHashed(word, hash(word, _seed), value);
}

std::pair<int*, bool> WordTable::emplaceHashed(QStringView word, size_t hash, int value)
{
    Bucket& bucket = _buckets[bucketOf(arrays(), word, hash)];
    if (bucket.entry) return {&_values[bucket.entry - 1], false};
    // A piece of a key of this table would move while the characters grow.
    const char16_t* from = word.utf16();
    if (from >= _chars.data() && from < _chars.data() + _chars.size())
        return emplaceHashed(word.toString(), hash, value);
    _keys.push_back({quint32(_chars.size()), quint32(word.size())});
    _chars.insert(_chars.end(), from, from + word.size());
    _values.push_back(value);
    bucket = {tagOf(hash), quint32(_keys.size())};
    return {&_values.back(), true};
}

void WordTable::insertAll(const std::vector<QStringView>& words, int first)
{
    std::vector<size_t> hashes(words.size());
    qsizetype chars = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        hashes[i] = hash(words[i], _seed);
        chars += words[i].size();
    }
    reserve(size() + qsizetype(words.size()));
    _chars.reserve(_chars.size() + size_t(chars));
    // A big table's buckets are far apart in memory: ask for the bucket of a word a few places
    // on while this one goes in, or every insert waits for memory.
    constexpr size_t ahead = 12;
    const size_t mask = _buckets.size() - 1;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i + ahead < words.size()) __builtin_prefetch(&_buckets[hashes[i + ahead] & mask]);
        emplaceHashed(words[i], hashes[i], first + int(i));
    }
}

void WordTable::insertMin(QStringView word, int value)
{
    const auto [stored, added] = emplace(word, value);
    if (!added) *stored = std::min(*stored, value);
}

bool WordTable::operator==(const WordTable& other) const
{
    if (size() != other.size()) return false;
    for (qsizetype i = 0; i < size(); ++i) {
        const int* v = other.find(keyAt(i));
        if (!v || *v != valueAt(i)) return false;
    }
    return true;
}

FixedWordTable::FixedWordTable(WordTable table)
{
    const auto kept = std::make_shared<const WordTable>(std::move(table));
    _a = kept->arrays();
    _keeper = kept;
}

FixedWordTable::FixedWordTable(WordArrays arrays, std::shared_ptr<const void> keeper)
    : _a(arrays)
    , _keeper(std::move(keeper))
{}
