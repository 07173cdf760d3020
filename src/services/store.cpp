// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/store.h"

#include "platform/secret_store.h"
#include "services/stremio.h"

// Forwards each request to the store that owns its subject, filling in the active profile and, in
// most calls, the current language for an empty language id. Most changes to progress and history
// then ask for an account sync, which waits for the changes to settle. News comes back through the
// signal connections made in the constructor. init() loads the stores, and the levelling queue
// stays held until the secrets are in. The one instance is never destroyed, so flush() has to
// finish pending writes at quit.
AppState& app()
{
    static auto* instance = new AppState;
    return *instance;
}

// Connecting here, before init() loads anything, lets signals sent during loading reach the
// listeners too.
AppState::AppState()
{
    connect(&_file, &StateFile::saveProblemChanged, this, &AppState::saveProblemChanged);
    connect(&_profiles, &Profiles::activeChanged, this, [this] {
        // The queue moves first, so whoever hears activeChanged finds it already set for the new
        // profile.
        placeQueue();
        Q_EMIT activeChanged();
    });
    connect(&_profiles, &Profiles::listChanged, this, &AppState::profilesChanged);
    connect(&_profiles, &Profiles::secretsPendingChanged, this, [this] {
        placeQueue();
        Q_EMIT secretsPendingChanged();
    });
    connect(&_progress, &ProgressStore::changed, this,
            [this](const QString& profileId, const QString& langId) {
                // The parameter hides the method of the same name, hence this->. Changes to other
                // profiles stop here.
                if (profileId == this->profileId()) Q_EMIT progressChanged(langId);
            });
    // The word signals pass unfiltered, for any profile: their key names the profile and language,
    // and the listener has to compare it.
    connect(&_progress, &ProgressStore::knownInserted, this, &AppState::knownInserted);
    connect(&_progress, &ProgressStore::knownRemoved, this, &AppState::knownRemoved);
    connect(&_progress, &ProgressStore::savedInserted, this, &AppState::savedInserted);
    connect(&_progress, &ProgressStore::savedRemoved, this, &AppState::savedRemoved);
    connect(&_progress, &ProgressStore::wordsReset, this, &AppState::wordsReset);
    connect(&_progress, &ProgressStore::wordsRead, this, &AppState::wordsRead);
    connect(&_history, &WatchHistory::changed, this,
            [this](const QString& profileId, const QString& langId) {
                if (profileId == this->profileId()) Q_EMIT historyChanged(langId);
            });
    connect(&_scores, &ScoreStore::stored, this, &AppState::scoreStored);
    connect(&_queue, &LevellingQueue::countsChanged, this, &AppState::queueChanged);
    connect(&_queue, &LevellingQueue::levellingPaused, this, &AppState::levellingPaused);
    _queue.setHeld(true); // until the secrets tell where titles are levelled
}

// A server of spaces only counts as none once trimmed, so the session is still handed over; any
// other text replaces it with an empty string.
void AppState::placeQueue()
{
    const Profile& p = profile();
    // The session goes to the app's own server only, never to one the learner named.
    _queue.setServer(sharedServer(), p.subServer.trimmed().isEmpty() ? p.session : QString());
    // Comes after setServer(), so a queue let go here already has its server.
    _queue.setHeld(secretsPending());
}

QCoro::Task<void> AppState::init(Access access, Secrets secrets)
{
    // Comes first, as the stores below read through this file.
    _file.open(access == ReadOnly);
    _scores.prepare();
    _profiles.load();
    placeQueue();
    _progress.load();
    // Takes the active id, so the profiles must be loaded by now.
    _history.load(_profiles.activeId());
    if (const RecordStore::Contents* stored = _file.stored()) _metas = stored->metas;
    _file.loadKey("metas", false, [this](const Json& map, auto each) {
        for (const auto& [key, value] : map.items())
            each([&] {
                // Thrown before the insert, so an entry that is not an object never gets into
                // _metas.
                if (!value.is_object()) throw FormatError(QStringLiteral("not an object"));
                _metas.insert(jsonr::qstr(key), Meta::fromJson(value, QStringLiteral("series")));
            });
    });
    // At the first start, what an older version's preferences held.
    _file.moveIn([this](RecordStore& records) {
        _profiles.moveIn(records);
        _progress.moveIn(records);
        _history.moveIn(records);
        for (auto it = _metas.cbegin(); it != _metas.cend(); ++it)
            records.setMeta(it.key(), *it);
    });
    // Loading the secrets tells of the active profile as they arrive.
    if (secrets == SecretsNow)
        co_await loadSecrets();
    else
        Q_EMIT activeChanged();
}

// After init() with SecretsLater nothing here calls this by itself: until someone does, the queue
// stays held and syncInBackground() keeps waiting.
QCoro::Task<void> AppState::loadSecrets()
{
    co_await _profiles.loadSecrets();
}

void AppState::flush()
{
    // A failure is told through the file's report, as at every write.
    if (!_file.flush())
        logLine(QStringLiteral("quitting with changes the record file did not take"));
    // Reached even when the file refused its changes; quitting can take up to keyringWait longer.
    secret_store::finishWrites(Profiles::keyringWait);
}

QVariantList AppState::myLangList() const
{
    QVariantList out;
    for (const Lang& lang : myLangs())
        out << QVariant::fromValue(lang);
    return out;
}

// Profiles and languages.

Profile AppState::addProfile(const QString& name, const QString& manifest, const QStringList& langs)
{
    return _profiles.add(name, manifest, langs);
}

void AppState::selectProfile(const QString& id)
{
    _profiles.select(id);
}

void AppState::removeProfile(const QString& id)
{
    _profiles.remove(id);
}

void AppState::updateProfile(const Profile& changed)
{
    _profiles.update(changed);
    // Only the active profile is exported, so a change to another one needs no sync.
    if (changed.id == profileId()) syncSoon();
}

void AppState::setLang(const QString& id)
{
    _profiles.setLang(id);
}

void AppState::toggleLang(const QString& id)
{
    _profiles.toggleLang(id);
}

// Progress.

Progress& AppState::progressFor(const QString& langId)
{
    // Hands out the record itself: a change made in place is announced only by saveProgress().
    return _progress.of(profileId(), langId.isEmpty() ? langCode() : langId);
}

void AppState::markKnown(const QString& word, const QString& langId)
{
    _progress.markKnown(profileId(), langId.isEmpty() ? langCode() : langId, word);
    syncSoon();
}

void AppState::saveWord(const SavedWord& word, const QString& langId)
{
    _progress.saveWord(profileId(), langId.isEmpty() ? langCode() : langId, word);
    syncSoon();
}

void AppState::unsave(const QString& word, const QString& langId)
{
    _progress.unsave(profileId(), langId.isEmpty() ? langCode() : langId, word);
    syncSoon();
}

void AppState::setLevel(const QString& level)
{
    _progress.setLevel(profileId(), langCode(), level);
    syncSoon();
}

void AppState::addMinutes(qint64 n, const QString& langId)
{
    _progress.addMinutes(profileId(), langId.isEmpty() ? langCode() : langId, n);
    syncSoon();
}

void AppState::forgetKnown(const QString& word, const QString& langId)
{
    _progress.forgetKnown(profileId(), langId.isEmpty() ? langCode() : langId, word);
    syncSoon();
}

void AppState::saveProgress()
{
    // Commits the current language only; a record of another language changed through
    // progressFor() is not covered.
    _progress.commit(profileId(), langCode());
    syncSoon();
}

double AppState::knownShare(const Score& score, const QString& langId)
{
    // The leading :: reaches the free function, which the method of the same name would otherwise
    // hide.
    return ::knownShare(score, progressFor(langId));
}

QStringList AppState::newWords(const Score& score)
{
    return ::newWords(score, progress());
}

void AppState::recordCheck(const Score& score, const QString& langId, double followed)
{
    // A check for which the store returns false asks for no sync.
    if (_progress.recordCheck(profileId(), langId.isEmpty() ? langCode() : langId, score, followed))
        syncSoon();
}

// Watch history.

void AppState::recordWatch(const QString& langId, const WatchEntry& entry)
{
    // The language id goes through as given: here an empty one does not stand for the current
    // language.
    _history.record(profileId(), langId, entry);
    syncSoon();
}

std::optional<WatchEntry> AppState::watchEntry(const QString& key, const QString& langId) const
{
    return _history.entry(profileId(), langId.isEmpty() ? langCode() : langId, key);
}

QList<WatchEntry> AppState::continueList(const QString& kind) const
{
    return _history.continueList(profileId(), langCode(), kind);
}

void AppState::removeWatch(const QString& key)
{
    _history.remove(profileId(), langCode(), key);
}

// Levels.

QString AppState::scoreKey(const QString& langId, const QString& scoreId)
{
    return ScoreStore::key(langId, scoreId);
}

QString AppState::scoreFile(const QString& langId, const QString& scoreId) const
{
    return _scores.file(langId, scoreId);
}

std::optional<Score> AppState::scoreOf(const QString& scoreId, const QString& langId)
{
    return _scores.of(langId.isEmpty() ? langCode() : langId, scoreId);
}

bool AppState::triedScore(const QString& scoreId, const QString& langId)
{
    return _scores.tried(langId.isEmpty() ? langCode() : langId, scoreId);
}

bool AppState::isScoring(const QString& scoreId) const
{
    // Asks about the current language only, since the key is built from it.
    return _queue.isScoring(scoreKey(langCode(), scoreId));
}

void AppState::queueScore(const Meta& meta, bool urgent)
{
    _queue.queue(meta, lang(), urgent);
}

QCoro::Task<void> AppState::storeScore(QString langId, QString scoreId, std::optional<Score> score)
{
    // Nothing is awaited and a QCoro task starts at once, so the score is handed to the store
    // before the caller gets the task back.
    _scores.store(langId, scoreId, score);
    co_return;
}

QCoro::Task<std::optional<Score>> AppState::scoreCues(QList<Cue> cues, Lang lang, QString source)
{
    return ::scoreCues(std::move(cues), std::move(lang), std::move(source));
}

QCoro::Task<std::optional<Meta>> AppState::resolvePick(QString title, QString type)
{
    // Type "movie" and title "Some Title" give "movie|Some Title", the form in which the stored
    // entries are keyed as well.
    const QString key = type + QLatin1Char('|') + title;
    if (const auto it = _metas.constFind(key); it != _metas.cend()) co_return *it;
    // A failed search is passed on: the row tells "not reached" from "not found".
    const std::optional<Meta> found = co_await searchTitle(title, type);
    // A miss is not remembered, so the next call for the same title searches again.
    if (!found) co_return std::nullopt;
    _metas.insert(key, *found);
    // Without a record store the find stays in memory and lasts for this run only.
    if (RecordStore* r = _file.records()) r->setMeta(key, *found);
    co_return found;
}

// Sync.

void AppState::syncSoon()
{
    // While the keyring answers the session is not known yet: the sync checks it when it runs.
    if (!secretsPending() && profile().session.isEmpty()) return;
    _sync.soon();
}

void AppState::setSyncRunner(std::function<QCoro::Task<void>()> runner)
{
    // Until a runner is set, a sync that comes due does nothing.
    _sync.setRunner(std::move(runner));
}

void AppState::syncInBackground()
{
    syncWhenReady(); // not waited for
}

QCoro::Task<void> AppState::syncWhenReady()
{
    // The session is among the secrets, so a sync started earlier could take a signed-in profile
    // for a signed-out one.
    co_await secretsReady();
    _sync.runInBackground();
}

Json AppState::exportSync() const
{
    return syncDocument(profile(), _progress, _history);
}

void AppState::importSync(const Json& document, bool first)
{
    // The merge works on a copy, as profile() is read-only; its id tells both stores whose records
    // to merge into.
    Profile p = profile();
    mergeSyncDocument(document, first, p, _progress, _history);
    // Without first the copy is unchanged and there is nothing to store. Going past
    // updateProfile() keeps adopted settings from asking for another sync.
    if (first) _profiles.update(p);
}
