// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// AppState: everything that outlives a screen, loaded once at start-up. Every mutating
// operation changes its fields, saves, asks for a sync where synced data changed, and emits
// changed() last.

#include "data/languages.h"
#include "services/meta.h"
#include "services/records.h"

#include <QCoroTask>
#include <QDir>
#include <QHash>
#include <QObject>
#include <QSettings>
#include <QStringList>

#include <memory>

class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(Profile profile READ profile NOTIFY changed)
    Q_PROPERTY(Lang lang READ lang NOTIFY changed)
    Q_PROPERTY(QString langCode READ langCodeValue NOTIFY changed)
    Q_PROPERTY(QStringList startupNotes READ startupNotesValue NOTIFY changed)

public:
    // The version of the score cache: raising it discards every stored score at next start.
    static constexpr int scoreCacheVersion = 3;

    // The app has exactly one, app(); tests make their own to start from a clean state.
    AppState() = default;

    QList<Profile> profiles;
    QString profileId;
    QString langCode = QStringLiteral("de");
    QHash<QString, Progress> allProgress;
    QHash<QString, Meta> metas;
    QHash<QString, QList<WatchEntry>> history;
    // One line per stored value that could not be read at start-up, to tell the learner once.
    QStringList startupNotes;

    // Loads the state from the preferences store and the support directory.
    QCoro::Task<void> init();

    const Profile& profile() const;
    const Lang& lang() const { return langById(langCode); }
    Progress& progress() { return progressFor(langCode); }
    Progress& progressFor(const QString& langId);

    QDir supportDir() const { return _dir; }
    QDir scoreDir() const;

    // Appends one line to player.log; never fails, never waits.
    void logLine(const QString& message) const;

    void notifyListeners() { emit changed(); }

signals:
    void changed();

private:
    QString langCodeValue() const { return langCode; }
    QStringList startupNotesValue() const { return startupNotes; }

    void removeOldScoreDirs() const;
    // Reads one preferences key record by record; a value or record that cannot be read is
    // kept aside in recovered/ and reported, the rest is loaded.
    template <typename ReadAll>
    void loadKey(const char* key, bool wantList, ReadAll&& readAll);
    void recover(const QString& key, const QString& raw, const QString& what);

    std::unique_ptr<QSettings> _prefs;
    QDir _dir;
    bool _hasDir = false;
};

// The one AppState of the process.
AppState& app();
