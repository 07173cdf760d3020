// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text → integer, looked up by view. Probing the prefixes and splits of a word, or the words of
// a line, then costs no allocation: QHash in Qt 6.4 only looks up by QString. The hash is our
// own, as Qt 6.4's hash of a short string is slow on some processors and most words are short.

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// The arrays of a table, wherever they are kept: a table's own, or a mapped file's.
struct WordArrays {
    // One probe touches one bucket: part of the hash (the tag) and the entry.
    struct Bucket {
        quint32 tag = 0;
        quint32 entry = 0; // index + 1; 0 is empty
    };
    // Where a key's text lies in `chars`.
    struct Key {
        quint32 at;
        quint32 size;
    };

    quint64 seed = 0;
    std::span<const Bucket> buckets; // a power of two of them, or none
    std::span<const Key> keys;       // entries in the order they were added
    std::span<const int> values;
    std::span<const char16_t> chars;

    const int* find(QStringView word) const;
    std::vector<const int*> findAll(const std::vector<QStringView>& words) const;
    QStringView keyAt(qsizetype i) const
    {
        const Key k = keys[size_t(i)];
        return QStringView(chars.data() + k.at, qsizetype(k.size));
    }
};

// Look-ups, alike for a table being built and a fixed one.
template <class Table> class WordLookups {
public:
    const int* find(QStringView word) const { return table().find(word); }
    // find() of each word, for many at once: the memory of a large table is then fetched for
    // several words together instead of one miss after another.
    std::vector<const int*> findAll(const std::vector<QStringView>& words) const
    {
        return table().findAll(words);
    }
    int value(QStringView word, int fallback) const
    {
        const int* v = find(word);
        return v ? *v : fallback;
    }
    bool contains(QStringView word) const { return find(word) != nullptr; }

    // Entries in the order they were added.
    qsizetype size() const { return qsizetype(table().keys.size()); }
    QStringView keyAt(qsizetype i) const { return table().keyAt(i); }
    int valueAt(qsizetype i) const { return table().values[size_t(i)]; }

private:
    decltype(auto) table() const { return static_cast<const Table&>(*this).arrays(); }
};

class WordTable : public WordLookups<WordTable> {
public:
    // Seeded per process: the words come from subtitle files, which must not be able to pick
    // colliding words.
    WordTable();
    WordTable(std::initializer_list<std::pair<QString, int>> entries);

    void reserve(qsizetype n);
    // The value stored under word, and whether it was just added with `value`.
    std::pair<int*, bool> emplace(QStringView word, int value);
    // Adds word → value unless the word is there already; gives whether it was added.
    bool insert(QStringView word, int value) { return emplace(word, value).second; }
    // Adds word → value, or lowers the value already stored to it.
    void insertMin(QStringView word, int value);
    // insert(words[i], first + i) for each word in order, for building a large table at once.
    void insertAll(const std::vector<QStringView>& words, int first);

    // The same words with the same values, in any order.
    bool operator==(const WordTable& other) const;

    // A key's view lasts until the next word is added.
    WordArrays arrays() const { return {_seed, _buckets, _keys, _values, _chars}; }

    // The hash a table with this seed files a word under.
    static size_t hash(QStringView word, quint64 seed);

private:
    void grow();
    std::pair<int*, bool> emplaceHashed(QStringView word, size_t hash, int value);

    quint64 _seed;
    std::vector<WordArrays::Key> _keys;
    std::vector<int> _values;
    std::vector<char16_t> _chars;
    std::vector<WordArrays::Bucket> _buckets;
};

// A table that no longer changes: the list of a language, shared by every title that is scored
// with it, over a table of its own or over a mapped file.
class FixedWordTable : public WordLookups<FixedWordTable> {
public:
    FixedWordTable() = default;
    explicit FixedWordTable(WordTable table);
    // Arrays that `keeper` keeps alive.
    FixedWordTable(WordArrays arrays, std::shared_ptr<const void> keeper);

    const WordArrays& arrays() const { return _a; }

private:
    WordArrays _a;
    std::shared_ptr<const void> _keeper;
};
