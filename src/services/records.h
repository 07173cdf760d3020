// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The learner's stored records: profiles, progress with saved words, watch history.

#include "services/json_read.h"
#include "services/newznab.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct Profile {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int color MEMBER color)

public:
    explicit Profile(QString id = {}, QString name = {}) : id(std::move(id)), name(std::move(name)) {}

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
    void remove(const QString& w);
    qsizetype size() const { return _order.size(); }
    const QStringList& list() const { return _order; }

private:
    QStringList _order;
    QSet<QString> _index;
};

struct SavedWord {
    QString w; // the normalised word
    QString m; // a short meaning
    QString c; // the line it was met in
    QString s; // where it was met
    qint64 t = 0; // when it was saved, ms since the epoch

    static SavedWord fromJson(const Json& j);
    Json toJson() const;
};

struct Progress {
    QString level = QStringLiteral("A1");
    WordSet known;
    WordSet unknown;
    QList<SavedWord> saved;
    qint64 minutes = 0;
    std::optional<qint64> base;
    qint64 checks = 0;

    static Progress fromJson(const Json& j);
    Json toJson() const;
};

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

    static WatchEntry fromJson(const Json& j);
    Json toJson() const;
};
