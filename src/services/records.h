// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The learner's stored records: profiles, progress with saved words, watch history.

#include "services/json_read.h"
#include "services/newznab.h"
#include "services/rank.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

struct Profile {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int color MEMBER color)
    Q_PROPERTY(QString avatar MEMBER avatar)

public:
    explicit Profile(QString id = {}, QString name = {})
        : id(std::move(id))
        , name(std::move(name))
    {}

    QString id;
    QString name;
    QString manifest;
    QStringList langs = defaultLangs();
    int color = 0;
    QString torbox;
    QString tmdb;
    QString subServer;
    QString groq;
    QList<Indexer> indexers = indexerPresets();
    bool pickSource = false;
    bool autoplayNext = true;
    bool episodeInfoInTarget = false;
    QString avatar;
    QString accountEmail;
    QString accountName;
    QString session;

    static QStringList defaultLangs() { return {"lev", "nl", "de", "es", "fr", "tr"}; }
    static Profile fromJson(const Json& j);
    Json toJson() const;
};

// A set of words that keeps the order in which they were added (it is stored as a list).
class WordSet {
public:
    WordSet() = default;
    explicit WordSet(const QStringList& words);
    bool contains(const QString& w) const { return _index.contains(w); }
    void insert(const QString& w);
    // Gives the row the word had, or -1 when it was not in the set.
    qsizetype remove(const QString& w);
    qsizetype size() const { return _order.size(); }
    const QStringList& list() const { return _order; }

private:
    QStringList _order;
    QSet<QString> _index;
};

struct SavedWord {
    QString w;    // the normalised word
    QString m;    // a short meaning
    QString c;    // the line it was met in
    QString s;    // where it was met
    qint64 t = 0; // when it was saved, ms since the epoch

    static SavedWord fromJson(const Json& j);
    Json toJson() const;
};

// The saved words in their stored order, with an index of the words for lookups. The texts of
// words read from the record file stay there until their rows are asked for.
class SavedList {
public:
    // Gives the stored texts of some of the words, in any order.
    using Reader = std::function<QList<SavedWord>(const QStringList& words)>;
    SavedList() = default;
    // Words stored earlier, in their order, whose texts `read` gives when asked.
    SavedList(const QStringList& words, Reader read);

    bool contains(const QString& w) const { return _index.contains(w); }
    // Puts the word first, in place of the same word saved earlier.
    void prepend(const SavedWord& word);
    // Puts the word last, unless it is saved already.
    void append(const SavedWord& word);
    // Gives the row the word had, or -1 when it was not saved.
    qsizetype remove(const QString& w);
    void sortNewestFirst();
    qsizetype size() const { return _words.size(); }
    bool isEmpty() const { return _words.isEmpty(); }
    // The word of a row, without its texts.
    const QString& word(qsizetype i) const { return _words[i].w; }
    // A row with its texts (read with the rows around it when they are still stored only).
    const SavedWord& operator[](qsizetype i) const;
    SavedWord value(qsizetype i) const { return i >= 0 && i < size() ? (*this)[i] : SavedWord(); }
    // Every row with its texts.
    const QList<SavedWord>& list() const;
    QList<SavedWord>::const_iterator begin() const { return list().cbegin(); }
    QList<SavedWord>::const_iterator end() const { return list().cend(); }

private:
    // Reads the texts of the rows from `from` to `to` (not included) that are not read yet.
    void read(qsizetype from, qsizetype to) const;

    mutable QList<SavedWord> _words; // the word of each row, and its texts once read
    mutable QList<bool> _unread;     // rows whose texts are still in the record file only
    mutable qsizetype _unreadCount = 0;
    QSet<QString> _index;
    Reader _read;
};

// The default base rank of each level, in order A1 to C2.
inline const QList<std::pair<QString, int>>& levelRanks()
{
    static const QList<std::pair<QString, int>> ranks{{"A1", 500},  {"A2", 1000}, {"B1", 2000},
                                                      {"B2", 4000}, {"C1", 8000}, {"C2", 16000}};
    return ranks;
}
std::optional<int> levelRank(const QString& level);

// A progress record's own fields, without its words.
struct ProgressFields {
    QString level = QStringLiteral("A1");
    qint64 minutes = 0;
    std::optional<qint64> base;
    qint64 checks = 0;

    // Every word of this rank or more frequent counts as known, unless said otherwise.
    qint64 baseRank() const { return base ? *base : levelRank(level).value_or(500); }
};

struct Progress : ProgressFields {
    WordSet known;
    WordSet unknown;
    SavedList saved;

    bool isSaved(const QString& word) const;
    // A saved word never counts as known through its rank.
    bool knows(const QString& word, qint64 rank) const;

    // Words of "known", "unknown" and "saved" that cannot be read are dropped one by one and
    // counted in `dropped`; a field of the wrong type makes the whole record unreadable.
    static Progress fromJson(const Json& j, int* dropped = nullptr);
    Json toJson() const;
};

// What the tabs show of a progress record: its own fields and how many words it holds, at
// hand before its words are read.
struct ProgressSummary : ProgressFields {
    ProgressSummary(const ProgressFields& fields, qsizetype known, qsizetype saved)
        : ProgressFields(fields)
        , known(known)
        , saved(saved)
    {}
    // Of a record whose words are read.
    ProgressSummary(const Progress& p)
        : ProgressSummary(p, p.known.size(), p.saved.size())
    {}
    qsizetype known = 0;
    qsizetype saved = 0;
};

// Past 93 %, or less than 90 s to go, of a known duration (ms).
inline bool nearlyDone(qint64 p, qint64 d)
{
    return d > 0 && (p > 0.93 * double(d) || d - p < 90000);
}

struct WatchEntry {
    QString k;
    QString kind = QStringLiteral("video");
    QString t;
    QString s;
    std::optional<QString> i;
    std::optional<QString> st;
    QString ty;
    QString v;
    std::optional<QString> n;
    std::optional<QString> nl;
    std::optional<QString> tr;
    qint64 p = 0;
    qint64 d = 0;
    qint64 ts = 0;

    // How much was watched, 0 to 1; 0 while the duration is unknown.
    double share() const { return d < 1 ? 0.0 : std::clamp(double(p) / double(d), 0.0, 1.0); }
    // What is left, in ms.
    qint64 left() const { return std::clamp(d - p, qint64(0), std::max(d, qint64(0))); }
    // Past 93 %, or less than 90 s to go, of a known duration.
    bool nearlyDone() const { return ::nearlyDone(p, d); }
    // Watched to the end with nothing to go on with.
    bool finished() const { return !n && nearlyDone(); }

    static WatchEntry fromJson(const Json& j);
    Json toJson() const;
};
