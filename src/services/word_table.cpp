// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/word_table.h"

#include <QHashFunctions>

#include <bit>
#include <cstring>

namespace {

// Seeded per process: the words come from subtitle files, which must not be able to pick
// colliding words.
size_t hashOf(QStringView word)
{
    return qHash(word, QHashSeed::globalSeed());
}

quint32 tagOf(size_t hash)
{
    return quint32(hash >> 32) | 1;
}

// Inline, as words are short: Qt's out-of-line comparison costs more than the compare itself.
bool same(const QString& key, QStringView word)
{
    return key.size() == word.size() &&
           std::memcmp(key.constData(), word.data(), size_t(word.size()) * sizeof(QChar)) == 0;
}

} // namespace

void WordTable::reserve(qsizetype n)
{
    _keys.reserve(size_t(n));
    _values.reserve(size_t(n));
    _hashes.reserve(size_t(n));
    // At most half full, so probe runs stay short.
    const size_t want = std::bit_ceil(size_t(n) * 2 + 2);
    if (want <= _slots.size()) return;
    _slots.assign(want, Slot{});
    const size_t mask = want - 1;
    for (size_t i = 0; i < _keys.size(); ++i) {
        size_t s = _hashes[i] & mask;
        while (_slots[s].entry)
            s = (s + 1) & mask;
        _slots[s] = {tagOf(_hashes[i]), quint32(i + 1)};
    }
}

size_t WordTable::slotOf(QStringView word, size_t hash) const
{
    const size_t mask = _slots.size() - 1;
    const quint32 tag = tagOf(hash);
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
        const Slot& slot = _slots[s];
        if (slot.entry == 0) return s;
        if (slot.tag == tag && same(_keys[slot.entry - 1], word)) return s;
    }
}

void WordTable::grow()
{
    if ((_keys.size() + 1) * 2 <= _slots.size()) return;
    reserve(qsizetype(std::max<size_t>(_keys.size() * 2, 16)));
}

const int* WordTable::find(QStringView word) const
{
    if (_slots.empty()) return nullptr;
    const quint32 e = _slots[slotOf(word, hashOf(word))].entry;
    return e ? &_values[e - 1] : nullptr;
}

std::vector<const int*> WordTable::findAll(const std::vector<QStringView>& words) const
{
    const size_t n = words.size();
    std::vector<const int*> found(n, nullptr);
    if (_slots.empty()) return found;
    std::vector<size_t> hashes(n);
    for (size_t i = 0; i < n; ++i)
        hashes[i] = hashOf(words[i]);
    // Each look-up reads a slot, then the key it names, then the key's text; fetch these for
    // words 24, 16 and 8 places ahead of the one being looked up.
    const size_t mask = _slots.size() - 1;
    auto slotAt = [&](size_t i) -> const Slot& { return _slots[hashes[i] & mask]; };
    for (size_t i = 0; i < n; ++i) {
        if (i + 24 < n) __builtin_prefetch(&slotAt(i + 24));
        if (i + 16 < n)
            if (const quint32 e = slotAt(i + 16).entry) __builtin_prefetch(&_keys[e - 1]);
        if (i + 8 < n)
            if (const quint32 e = slotAt(i + 8).entry) __builtin_prefetch(_keys[e - 1].constData());
        const quint32 e = _slots[slotOf(words[i], hashes[i])].entry;
        if (e) found[i] = &_values[e - 1];
    }
    return found;
}

std::pair<int*, bool> WordTable::emplace(QString word, int value)
{
    grow();
    const size_t hash = hashOf(word);
    return emplaceHashed(std::move(word), hash, value);
}

std::pair<int*, bool> WordTable::emplaceHashed(QString word, size_t hash, int value)
{
    Slot& slot = _slots[slotOf(word, hash)];
    if (slot.entry) return {&_values[slot.entry - 1], false};
    _keys.push_back(std::move(word));
    _values.push_back(value);
    _hashes.push_back(hash);
    slot = {tagOf(hash), quint32(_keys.size())};
    return {&_values.back(), true};
}

void WordTable::insertAll(std::vector<QString> words, int first)
{
    std::vector<size_t> hashes(words.size());
    for (size_t i = 0; i < words.size(); ++i)
        hashes[i] = hashOf(words[i]);
    reserve(size() + qsizetype(words.size()));
    // A big table's slots are far apart in memory: ask for the slot of a word a few places on
    // while this one goes in, or every insert waits for memory.
    constexpr size_t ahead = 12;
    const size_t mask = _slots.size() - 1;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i + ahead < words.size()) __builtin_prefetch(&_slots[hashes[i + ahead] & mask]);
        emplaceHashed(std::move(words[i]), hashes[i], first + int(i));
    }
}

void WordTable::insertMin(QString word, int value)
{
    const auto [stored, added] = emplace(std::move(word), value);
    if (!added) *stored = std::min(*stored, value);
}
