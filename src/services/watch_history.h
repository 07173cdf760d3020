// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// WatchHistory: what each profile watched or listened to in each language, newest first (40 at
// most). The player records every 15 s: each record writes its one row.

#include "services/record_store.h"
#include "services/records.h"

#include <QHash>
#include <QObject>

#include <future>
#include <optional>

class StateFile;

class WatchHistory : public QObject {
    Q_OBJECT

public:
    explicit WatchHistory(StateFile& file);

    // The active profile's history at once, the others' on a thread of their own; with no
    // active profile, every profile's at once.
    void load(const QString& activeProfileId = {});
    // Writes everything loaded from the older preferences into the record file.
    void moveIn(RecordStore& records) const;
    // Every profile's, by "<profile id>|<language id>".
    const QHash<QString, QList<WatchEntry>>& all() const { return loaded(); }
    QList<WatchEntry> list(const QString& profileId, const QString& langId) const;

    void record(const QString& profileId, const QString& langId, const WatchEntry& entry);
    std::optional<WatchEntry> entry(const QString& profileId, const QString& langId,
                                    const QString& key) const;
    // The unfinished entries of one kind ("video", "podcast").
    QList<WatchEntry> continueList(const QString& profileId, const QString& langId,
                                   const QString& kind) const;
    void remove(const QString& profileId, const QString& langId, const QString& key);
    // Takes the newer of each entry from another installation.
    void merge(const QString& profileId, const QString& langId, const QList<WatchEntry>& incoming);

Q_SIGNALS:
    void changed(const QString& profileId, const QString& langId);

private:
    // Every profile's history, once the others' has been read.
    QHash<QString, QList<WatchEntry>>& loaded() const;
    // The histories of `profileId`, read.
    QHash<QString, QList<WatchEntry>>& of(const QString& profileId) const;

    StateFile& _file;
    mutable QHash<QString, QList<WatchEntry>> _all;
    // The profile whose history is read while the others' is being read.
    QString _first;
    mutable std::future<RecordStore::History> _others;
};
