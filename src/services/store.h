// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// AppState: everything that outlives a screen, as the screens and the command line ask for it.
// It owns one room per subject (profiles and their secrets, progress, watch history, levels,
// the levelling queue, the account sync), passes each operation to its room, and re-tells
// what changed through narrow signals, so a screen listens only to what it shows.

#include "data/languages.h"
#include "services/levelling_queue.h"
#include "services/meta.h"
#include "services/profiles.h"
#include "services/progress_store.h"
#include "services/records.h"
#include "services/score_store.h"
#include "services/scoring.h"
#include "services/state_file.h"
#include "services/state_sync.h"
#include "services/timer_pace.h"
#include "services/watch_history.h"

#include <QCoroTask>
#include <QDir>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(Profile profile READ profile NOTIFY activeChanged)
    Q_PROPERTY(Lang lang READ lang NOTIFY activeChanged)
    Q_PROPERTY(QString langCode READ langCode NOTIFY activeChanged)
    Q_PROPERTY(QStringList startupNotes READ startupNotes NOTIFY activeChanged)
    Q_PROPERTY(bool secretsVolatile READ secretsVolatile NOTIFY secretsPendingChanged)
    // "mirsa can't save your changes: <reason>" while the records cannot be saved, else empty.
    Q_PROPERTY(QString saveProblem READ saveProblem NOTIFY saveProblemChanged)
    // The active profile's languages, as QML reads them.
    Q_PROPERTY(QVariantList myLangs READ myLangList NOTIFY activeChanged)

public:
    // The app has exactly one, app(); tests make their own to start from a clean state.
    AppState();

    enum Access {
        ReadWrite,
        // Never writes the preferences or the keyring: for commands that only read the state.
        ReadOnly,
    };
    enum Secrets {
        // init() returns once the keyring has answered.
        SecretsNow,
        // init() leaves them pending until loadSecrets(): the window asks after its first frame.
        SecretsLater,
    };
    // Loads the state from the record file (at the first start, from an older version's
    // preferences file, whose records move into the record file), the support directory and
    // the keyring.
    QCoro::Task<void> init(Access access = ReadWrite, Secrets secrets = SecretsNow);
    QCoro::Task<void> loadSecrets();
    // The keyring has not answered yet: whatever needs a key or link waits for it.
    bool secretsPending() const { return _profiles.secretsPending(); }
    // Returns once the keyring has answered (or was found missing).
    QCoro::Task<void> secretsReady() { return _profiles.secretsReady(); }
    // Writes what is on its way to the record file and waits (at most Profiles::keyringWait) for
    // keys still on their way to the keyring; called when the app quits.
    void flush();

    const Profile& profile() const { return _profiles.active(); }
    QString profileId() const { return _profiles.activeId(); }
    const QList<Profile>& profiles() const { return _profiles.all(); }
    QString langCode() const { return _profiles.langCode(); }
    const Lang& lang() const { return langById(langCode()); }
    Progress& progress() { return progressFor(langCode()); }
    // Keys and links could not be put in a keyring: they last for this run only.
    bool secretsVolatile() const { return _profiles.secretsVolatile(); }
    QString saveProblem() const { return _file.saveProblem(); }
    // One line per stored value that could not be read at start-up, to tell the learner once.
    QStringList startupNotes() const { return _file.startupNotes(); }

    QDir supportDir() const { return _file.dir(); }
    QDir scoreDir() const { return _scores.dir(); }
    // Appends one line to player.log; never fails, never waits.
    void logLine(const QString& message) const { _file.logLine(message); }
    // How fast timers run: always 1 in the app; tests shorten them (tests/support/state_seam.h).
    const TimerPace& pace() const { return _pace; }
    // Values kept under keys of their own, such as the reader's places.
    QString pref(const QString& key) const { return _file.value(key); }
    void setPref(const QString& key, const QString& value) { _file.setValue(key, value); }

    // Profiles and languages.
    QList<Lang> myLangs() const { return _profiles.myLangs(); }
    Profile addProfile(const QString& name, const QString& manifest, const QStringList& langs);
    Q_INVOKABLE void selectProfile(const QString& id);
    void removeProfile(const QString& id);
    // Stores a changed copy of a profile (matched by id).
    void updateProfile(const Profile& profile);
    Q_INVOKABLE void setLang(const QString& id);
    Q_INVOKABLE void toggleLang(const QString& id);
    // The active profile's add-on base URL; waits for the secrets.
    QCoro::Task<QString> addonBase() { return _profiles.addonBase(); }
    QString sharedServer() const { return _profiles.sharedServer(); }

    // Progress and saved words; an empty language id means the current language.
    Progress& progressFor(const QString& langId);
    const QHash<QString, Progress>& allProgress() const { return _progress.all(); }
    // The fields and word counts of progressFor(langId), without waiting for its words.
    ProgressSummary progressSummary(const QString& langId = {}) const
    {
        return _progress.summary(profileId(), langId.isEmpty() ? langCode() : langId);
    }
    void markKnown(const QString& word, const QString& langId = {});
    // Takes the word out of the known set.
    void forgetKnown(const QString& word, const QString& langId = {});
    void saveWord(const SavedWord& word, const QString& langId);
    void unsave(const QString& word, const QString& langId = {});
    void setLevel(const QString& level);
    // Minutes played or read, counted into `langId` (empty: the current language).
    void addMinutes(qint64 n, const QString& langId = {});
    // Saves the progress record's own fields (level, base rank, checks, minutes) and tells
    // listeners after progress() was changed in place; words are saved by their operations.
    void saveProgress();
    // The words known and saved are read (they are, on a thread, from start-up on): until then
    // everything that needs them waits for them.
    bool wordsReady() const { return _progress.wordsReady(); }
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
    const QHash<QString, QList<WatchEntry>>& history() const { return _history.all(); }

    // Asks for an account sync 20 s after the last change (at most 2 minutes after the first
    // of a run of changes), when signed in.
    void syncSoon();

    // Levels of titles: in memory, on disk, from the queue on this device or the shared server.
    void queueScore(const Meta& meta, bool urgent = false);
    std::optional<Score> scoreOf(const QString& scoreId, const QString& langId = {});
    bool triedScore(const QString& scoreId, const QString& langId = {});
    bool isScoring(const QString& scoreId) const;
    bool scoringPaused() const { return _queue.paused(); }
    int levellingLeft(const QString& langId) const { return _queue.left(langId); }
    bool levellingOnServer() const { return !sharedServer().isEmpty(); }
    int scoredCount() const { return _queue.scoredCount(); }
    QCoro::Task<void> storeScore(QString langId, QString scoreId, std::optional<Score> score);
    // None for fewer than 10 cues or a language that cannot be levelled.
    QCoro::Task<std::optional<Score>> scoreCues(QList<Cue> cues, Lang lang, QString source);
    // None when the catalogue has no such title; throws when it could not be asked.
    QCoro::Task<std::optional<Meta>> resolvePick(QString title, QString type);
    // Catalogue entries found for picks, by "<type>|<title>".
    const QHash<QString, Meta>& metas() const { return _metas; }
    static QString scoreKey(const QString& langId, const QString& scoreId);
    // The score file of a key; empty when the id cannot name a file safely.
    QString scoreFile(const QString& langId, const QString& scoreId) const;

    // The account sync, registered by the account service.
    void setSyncRunner(std::function<QCoro::Task<void>()> runner);
    // Runs the account sync without waiting, once the secrets are loaded; a failure is logged.
    void syncInBackground();
    // The synced document of the active profile: a few settings, progress and history.
    Json exportSync() const;
    // Merges a synced document into the active profile; `first` also adopts its settings.
    void importSync(const Json& document, bool first);

Q_SIGNALS:
    // The active profile (or one of its fields) or the language changed.
    void activeChanged();
    // A profile was added, removed or changed.
    void profilesChanged();
    // The active profile's progress in a language changed.
    void progressChanged(const QString& langId);
    // A word joined or left the known or the saved list of "<profile id>|<language id>", at
    // `row`.
    void knownInserted(const QString& key, int row);
    void knownRemoved(const QString& key, int row);
    void savedInserted(const QString& key, int row);
    void savedRemoved(const QString& key, int row);
    // The lists of "<profile id>|<language id>" changed all at once (a merged sync document).
    void wordsReset(const QString& key);
    // The words read at start-up arrived; sent once, on the window's thread.
    void wordsRead();
    // The active profile's history in a language changed.
    void historyChanged(const QString& langId);
    // A level (or the lack of one) was stored for "<language id>|<score id>".
    void scoreStored(const QString& key);
    // Titles joined or left the levelling queue, or it paused or resumed.
    void queueChanged();
    // Levelling a title on this device failed in a way that pauses the queue.
    void levellingPaused(const QString& key, const QString& failure);
    // Saving the preferences started or stopped failing.
    void saveProblemChanged();
    // The keyring answered (or was found missing).
    void secretsPendingChanged();

private:
    friend struct StateTestSeam; // tests/support/state_seam.h
    QVariantList myLangList() const;
    // The queue follows the active profile's shared-levels server and waits for the secrets.
    void placeQueue();
    QCoro::Task<void> syncWhenReady();

    StateFile _file;
    TimerPace _pace;
    Profiles _profiles{_file};
    ProgressStore _progress{_file};
    WatchHistory _history{_file};
    ScoreStore _scores{_file};
    LevellingQueue _queue{_scores, _file, _pace};
    StateSync _sync{_file, _pace};
    QHash<QString, Meta> _metas;
};

// The one AppState of the process.
AppState& app();
