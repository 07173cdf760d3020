// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// AppState: everything that outlives a screen, loaded once at start-up. Every mutating
// operation changes its fields, writes the rows that changed to the record file (which writes
// them behind the UI thread), asks for a sync where synced data changed, and emits changed()
// last.

#include "data/languages.h"
#include "platform/prefs.h"
#include "services/meta.h"
#include "services/record_store.h"
#include "services/records.h"
#include "services/scoring.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(Profile profile READ profile NOTIFY changed)
    Q_PROPERTY(Lang lang READ lang NOTIFY changed)
    Q_PROPERTY(QString langCode READ langCodeValue NOTIFY changed)
    Q_PROPERTY(QStringList startupNotes READ startupNotesValue NOTIFY changed)
    Q_PROPERTY(bool secretsVolatile READ secretsVolatile NOTIFY changed)
    // "mirsa can't save your changes: <reason>" while the records cannot be saved, else empty.
    Q_PROPERTY(QString saveProblem READ saveProblem NOTIFY saveProblemChanged)
    // The active profile's languages, as QML reads them.
    Q_PROPERTY(QVariantList myLangs READ myLangList NOTIFY changed)

public:
    // The version of the score cache: raising it discards every stored score at next start.
    // 4: levels read the 85th percentile right, rank contractions through their pieces and use
    // subtitle files labelled with any code of the language.
    static constexpr int scoreCacheVersion = 4;
    static constexpr std::chrono::milliseconds keyringWait{3000};

    // The app has exactly one, app(); tests make their own to start from a clean state.
    AppState();

    QList<Profile> profiles;
    QString profileId;
    QString langCode = QStringLiteral("de");
    QHash<QString, Progress> allProgress;
    QHash<QString, Meta> metas;
    QHash<QString, QList<WatchEntry>> history;
    // One line per stored value that could not be read at start-up, to tell the learner once.
    QStringList startupNotes;
    // The account sync, registered by the account service.
    std::function<QCoro::Task<void>()> onSync;

    enum Access {
        ReadWrite,
        // Never writes the records or the keyring: for commands that only read the state.
        ReadOnly,
    };
    // Loads the state from the record file (at the first start, from the preferences file of
    // an older version, whose records move into the record file), the keyring and the support
    // directory.
    QCoro::Task<void> init(Access access = ReadWrite);
    // Writes what is still on its way to the record file, and waits (at most keyringWait) for
    // keys still on their way to the keyring; called when the app quits.
    void flush();

    const Profile& profile() const;
    const Lang& lang() const { return langById(langCode); }
    Progress& progress() { return progressFor(langCode); }
    // Keys and links could not be put in a keyring: they last for this run only.
    bool secretsVolatile() const;
    QString saveProblem() const { return _saveProblem; }

    QDir supportDir() const { return _dir; }
    QDir scoreDir() const;
    // Appends one line to player.log; never fails, never waits.
    void logLine(const QString& message) const;
    void notifyListeners() { Q_EMIT changed(); }

    // Profiles and languages.
    QList<Lang> myLangs() const;
    Profile addProfile(const QString& name, const QString& manifest, const QStringList& langs);
    Q_INVOKABLE void selectProfile(const QString& id);
    void removeProfile(const QString& id);
    // Stores a changed copy of a profile (matched by id).
    void updateProfile(const Profile& profile);
    Q_INVOKABLE void setLang(const QString& id);
    Q_INVOKABLE void toggleLang(const QString& id);
    QCoro::Task<QString> addonBase();
    QString _sharedServer() const;

    // Progress and saved words; an empty language id means the current language.
    Progress& progressFor(const QString& langId);
    void markKnown(const QString& word, const QString& langId = {});
    // Takes the word out of the known set.
    void forgetKnown(const QString& word, const QString& langId = {});
    void saveWord(const SavedWord& word, const QString& langId);
    void unsave(const QString& word, const QString& langId = {});
    void setLevel(const QString& level);
    void addMinutes(qint64 n);
    // Saves the progress record's own fields (level, base rank, checks, minutes); the words
    // are saved by the operations that change them.
    void saveProgress(const QString& langId = {});
    // The share of the title's word occurrences that the learner knows, 0 to 1.
    double knownShare(const Score& score, const QString& langId = {});
    // Up to 12 words to learn first, most frequent first, in the current language.
    QStringList newWords(const Score& score);
    // Tunes the base rank from how much of a title the learner says they followed (0 to 1).
    void recordCheck(const Score& score, const QString& langId, double followed);

    // Watch history of the active profile.
    void recordWatch(const QString& langId, const WatchEntry& entry);
    std::optional<WatchEntry> watchEntry(const QString& key, const QString& langId = {}) const;
    QList<WatchEntry> continueList(const QString& kind) const;
    void removeWatch(const QString& key);
    QString _histKey() const { return profileId + QLatin1Char('|') + langCode; }

    // Asks for an account sync 20 s after the last change (at most 2 minutes after the first
    // of a run of changes), when signed in.
    void syncSoon();
    // Levels of titles: in memory, on disk, from the queue on this device or the shared server.
    QHash<QString, std::optional<Score>> scores;
    int scoredCount = 0;
    // Scales the queue's pause, retry and server timers and the wait for a sync; tests shorten
    // them.
    double timerScale = 1.0;

    void queueScore(const Meta& meta, bool urgent = false);
    std::optional<Score> scoreOf(const QString& scoreId, const QString& langId = {});
    bool triedScore(const QString& scoreId, const QString& langId = {});
    bool isScoring(const QString& scoreId) const;
    bool scoringPaused() const;
    int levellingLeft(const QString& langId) const;
    bool levellingOnServer() const { return !_sharedServer().isEmpty(); }
    QCoro::Task<void> storeScore(QString langId, QString scoreId, std::optional<Score> score);
    // None for fewer than 10 cues or a language that cannot be levelled.
    QCoro::Task<std::optional<Score>> scoreCues(QList<Cue> cues, Lang lang, QString source);
    // None when the catalogue has no such title; throws when it could not be asked.
    QCoro::Task<std::optional<Meta>> resolvePick(QString title, QString type);
    static QString _scoreKey(const QString& langId, const QString& scoreId);
    // The score file of a key; empty when the id cannot name a file safely.
    QString _scoreFile(const QString& langId, const QString& scoreId) const;

    // Runs the account sync without waiting; a failure is logged.
    void syncInBackground();
    // The synced document of the active profile: a few settings, progress and history.
    Json exportSync() const;
    // Merges a synced document into the active profile; `first` also adopts its settings.
    void importSync(const Json& document, bool first);

Q_SIGNALS:
    void changed();
    // Saving the preferences started or stopped failing.
    void saveProblemChanged();
    // Levelling a title on this device failed in a way that pauses the queue.
    void levellingPaused(const QString& key, const QString& failure);
    // A word joined or left the known or the saved list of the progress under `key`, at `row`.
    void knownInserted(const QString& key, int row);
    void knownRemoved(const QString& key, int row);
    void savedInserted(const QString& key, int row);
    void savedRemoved(const QString& key, int row);
    // The lists of the progress under `key` changed all at once (a merged sync document).
    void wordsReset(const QString& key);

private:
    QString langCodeValue() const { return langCode; }
    QStringList startupNotesValue() const { return startupNotes; }
    QVariantList myLangList() const;

    void removeOldScoreDirs() const;
    void openRecords();
    void loadRecords();
    void loadPrefs();
    // Writes everything loaded from the preferences file into the record file, in one
    // transaction, and keeps the old file as <name>.bak once that is done.
    void moveIntoRecords();
    void retirePrefs() const;
    // The record file to write to; none when read-only or when nothing may be written.
    RecordStore* records() const { return _readOnly ? nullptr : _records.get(); }
    QString progressKey(const QString& langId) const
    {
        return profileId + QLatin1Char('|') + (langId.isEmpty() ? langCode : langId);
    }
    // Takes the word out of the saved list, telling where it was.
    void dropSaved(const QString& key, const QString& word);
    void openPrefs();
    template <typename ReadAll> void loadKey(const char* key, bool wantList, ReadAll&& readAll);
    // Keeps stored bytes that cannot be read as recovered/<name>-<time>.<suffix>; gives the
    // copy's path, or empty text when none could be kept.
    QString keepCopy(const QString& name, const QString& suffix, const QByteArray& bytes);
    void recover(const QString& key, const QString& raw, const QString& what);
    QCoro::Task<void> loadSecrets();
    bool avatarAllowed(const QString& path) const;
    void setSaveProblem(const std::optional<QString>& failure);

    void _saveProfiles();
    // Puts a credential into the keyring unless it holds it or is being given it already.
    void storeSecret(const QString& key, const QString& value);
    QList<Json> profileRecords();

    struct Job {
        Meta meta;
        Lang lang;
        QString key;
    };
    void _queueLocal(const Meta& meta, const Lang& lang, const QString& key);
    void _pump();
    QCoro::Task<void> runLocal(Job job);
    QCoro::Task<std::optional<Score>> _scoreFromSubs(Meta meta, Lang lang, QString source);
    QCoro::Task<void> _askShared();
    void startTimer(QTimer& timer, double ms);

    QSet<QString> _scoring;
    QList<Job> _queue;
    int _running = 0;
    QList<Job> _pending; // in the order they were asked for
    QSet<QString> _urgent;
    QTimer _askTimer;
    bool _serverBusy = false;
    QDateTime _pausedUntil = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    QTimer _resumeTimer;

    std::unique_ptr<prefs::Store> _prefs; // an older version's file, read once to move it
    std::unique_ptr<RecordStore> _records;
    QDir _dir;
    bool _hasDir = false;
    bool _readOnly = false;
    QString _saveProblem;
    QHash<QString, QString> _bases;
    // What the keyring is known to hold, so a save only writes what changed.
    QHash<QString, QString> _storedSecrets;
    // Writes on their way to the keyring.
    QHash<QString, QString> _writingSecrets;
    // Keys that an older version kept in the clear in the preferences: they stay there until
    // the keyring has taken them, so that where none answers they are not lost.
    QHash<QString, QString> _plainSecrets;
    // Indexer keys that an older version kept in the keyring under the indexer's name, by the
    // keyring key they move to.
    QHash<QString, QString> _movingFrom;
    QTimer _syncTimer;
    QDeadlineTimer _syncBy; // the latest moment for the sync of the changes made so far
};

// The one AppState of the process.
AppState& app();
