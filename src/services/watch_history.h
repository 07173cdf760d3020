// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// WatchHistory: what each profile watched or listened to in each language, newest first (40 at
// most), saved a second after the last change: the player writes every 15 s.

#include "services/debounced_save.h"
#include "services/records.h"

#include <QHash>
#include <QObject>

#include <optional>

class StateFile;

class WatchHistory : public QObject {
    Q_OBJECT

public:
    explicit WatchHistory(StateFile& file);

    void load();
    // Every profile's, by "<profile id>|<language id>".
    const QHash<QString, QList<WatchEntry>>& all() const { return _all; }
    QList<WatchEntry> list(const QString& profileId, const QString& langId) const;

    void record(const QString& profileId, const QString& langId, const WatchEntry& entry);
    std::optional<WatchEntry> entry(const QString& profileId, const QString& langId,
                                    const QString& key) const;
    // The unfinished entries of one kind ("video", "podcast").
    QList<WatchEntry> continueList(const QString& profileId, const QString& langId,
                                   const QString& kind) const;
    // Saved at once.
    void remove(const QString& profileId, const QString& langId, const QString& key);
    // Takes the newer of each entry from another installation. Saved at once.
    void merge(const QString& profileId, const QString& langId, const QList<WatchEntry>& incoming);
    // Writes what is still waiting to be saved.
    void flush() { _save.flush(); }

Q_SIGNALS:
    void changed(const QString& profileId, const QString& langId);

private:
    void write();

    StateFile& _file;
    QHash<QString, QList<WatchEntry>> _all;
    DebouncedSave _save{std::chrono::milliseconds(1000), [this] { write(); }};
};
