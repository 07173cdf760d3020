// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// WatchHistory: what each profile watched or listened to in each language, newest first (40 at
// most). The player records every 15 s: each record writes its one row.

#include "services/records.h"

#include <QHash>
#include <QObject>

#include <optional>

class RecordStore;
class StateFile;

class WatchHistory : public QObject {
    Q_OBJECT

public:
    explicit WatchHistory(StateFile& file);

    void load();
    // Writes everything loaded from the older preferences into the record file.
    void moveIn(RecordStore& records) const;
    // Every profile's, by "<profile id>|<language id>".
    const QHash<QString, QList<WatchEntry>>& all() const { return _all; }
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
    StateFile& _file;
    QHash<QString, QList<WatchEntry>> _all;
};
