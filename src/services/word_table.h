// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text → integer, looked up by view. Probing the prefixes and splits of a word, or the words of
// a line, then costs no allocation: QHash in Qt 6.4 only looks up by QString.

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

class WordTable {
public:
    void reserve(qsizetype n);
    // The value stored under word, and whether it was just added with `value`.
    std::pair<int*, bool> emplace(QString word, int value);
    // Adds word → value unless the word is there already; gives whether it was added.
    bool insert(QString word, int value) { return emplace(std::move(word), value).second; }
    // Adds word → value, or lowers the value already stored to it.
    void insertMin(QString word, int value);
    // insert(words[i], first + i) for each word in order, for building a large table at once.
    void insertAll(std::vector<QString> words, int first);

    const int* find(QStringView word) const;
    // find() of each word, for many at once: the memory of a large table is then fetched for
    // several words together instead of one miss after another.
    std::vector<const int*> findAll(const std::vector<QStringView>& words) const;
    int value(QStringView word, int fallback) const
    {
        const int* v = find(word);
        return v ? *v : fallback;
    }
    bool contains(QStringView word) const { return find(word) != nullptr; }

    // Entries in the order they were added.
    qsizetype size() const { return qsizetype(_keys.size()); }
    const QString& keyAt(qsizetype i) const { return _keys[size_t(i)]; }
    int valueAt(qsizetype i) const { return _values[size_t(i)]; }

private:
    // One probe touches one slot: part of the hash to rule out most other words, and the entry.
    struct Slot {
        quint32 tag = 0;
        quint32 entry = 0; // index + 1; 0 is empty
    };
    size_t slotOf(QStringView word, size_t hash) const;
    void grow();
    std::pair<int*, bool> emplaceHashed(QString word, size_t hash, int value);

    std::vector<QString> _keys;
    std::vector<int> _values;
    std::vector<size_t> _hashes; // for growing only
    std::vector<Slot> _slots;
};
