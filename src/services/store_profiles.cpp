// SPDX-License-Identifier: GPL-3.0-or-later
// Profiles, languages and the keys and links they hold.

#include "platform/secret_store.h"
#include "services/endpoints.h"
#include "services/store.h"
#include "services/stremio.h"

#include <QDateTime>

#include <vector>

namespace {

QString indexerKey(const QString& profileId, const Indexer& indexer)
{
    return profileId + QStringLiteral("/indexer-id:") + indexer.id;
}

// Every credential of a profile with its keyring key "<profile id>/<field>".
QList<std::pair<QString, QString*>> secretsOf(Profile& p)
{
    const QString prefix = p.id + QLatin1Char('/');
    QList<std::pair<QString, QString*>> out{
        {prefix + "manifest", &p.manifest}, {prefix + "tmdb", &p.tmdb},
        {prefix + "torbox", &p.torbox},     {prefix + "subServer", &p.subServer},
        {prefix + "groq", &p.groq},         {prefix + "session", &p.session}};
    for (Indexer& i : p.indexers)
        out.append({indexerKey(p.id, i), &i.key});
    return out;
}

// An id for the indexer at `position` that no other indexer of the profile has.
QString unusedIndexerId(const Profile& p, qsizetype position)
{
    for (qsizetype n = position;; ++n) {
        const QString id = QStringLiteral("i%1").arg(n);
        if (std::none_of(p.indexers.cbegin(), p.indexers.cend(),
                         [&](const Indexer& i) { return i.id == id; }))
            return id;
    }
}

} // namespace

bool AppState::secretsVolatile() const
{
    return !secret_store::persistent();
}

QCoro::Task<void> AppState::loadSecrets()
{
    struct Pending {
        QString key;
        QString* field;
    };
    std::vector<Pending> pending;
    bool idsGiven = false;
    for (Profile& p : profiles) {
        for (qsizetype n = 0; n < p.indexers.size(); ++n) {
            Indexer& i = p.indexers[n];
            if (!i.id.isEmpty()) continue;
            // Stored by an older version, which kept the key in the keyring under the name.
            i.id = unusedIndexerId(p, n);
            idsGiven = true;
            if (i.key.isEmpty())
                _movingFrom.insert(indexerKey(p.id, i),
                                   p.id + QStringLiteral("/indexer:") + i.name);
        }
        for (const auto& [key, field] : secretsOf(p)) {
            if (field->isEmpty())
                pending.push_back({key, field});
            else
                _plainSecrets.insert(key, *field); // written by an older version; moved below
        }
    }

    // One read first tells whether a keyring answers at all, so a missing one costs one wait.
    const auto take = [this](const Pending& p, const secret_store::Read& r) {
        if (r.value) {
            *p.field = *r.value;
            // Read from an indexer's old entry: it is yet to be stored under its own key.
            if (!_movingFrom.contains(p.key)) _storedSecrets.insert(p.key, *r.value);
        } else if (r.answered) {
            _movingFrom.remove(p.key); // nothing to move
        }
    };
    const auto readOf = [this](const Pending& p) {
        return secret_store::read(_movingFrom.value(p.key, p.key), keyringWait);
    };
    if (!pending.empty()) {
        const auto first = co_await readOf(pending.front());
        if (first.answered) {
            take(pending.front(), first);
            std::vector<QCoro::Task<secret_store::Read>> reads;
            for (size_t i = 1; i < pending.size(); ++i)
                reads.push_back(readOf(pending[i]));
            for (size_t i = 1; i < pending.size(); ++i)
                take(pending[i], co_await reads[i - 1]);
        } else {
            secret_store::markMissing();
        }
    }
    if (!secret_store::persistent())
        logLine(QStringLiteral("no keyring answered: keys and links are kept for this run only"));
    else if (!_plainSecrets.isEmpty() || !_movingFrom.isEmpty() || idsGiven)
        _saveProfiles();
}

bool AppState::avatarAllowed(const QString& path) const
{
    if (path.isEmpty()) return true;
    const QString dir = QFileInfo(_dir.filePath(QStringLiteral("avatars"))).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    return !dir.isEmpty() && !file.isEmpty() && file.startsWith(dir + QLatin1Char('/'));
}

void AppState::_saveProfiles()
{
    if (_readOnly) return; // not even the keyring
    QList<Json> list;
    for (const Profile& stored : profiles) {
        Profile p = stored;
        for (const auto& [key, field] : secretsOf(p)) {
            storeSecret(key, *field);
            // The records never get a credential: only one an older version left there
            // stays, as long as it is the one in use and no keyring has taken it.
            if (_plainSecrets.value(key) != *field) _plainSecrets.remove(key);
            *field = _plainSecrets.value(key);
        }
        Json json = p.toJson();
        // An indexer whose key still waits under its name keeps no id in the preferences, so
        // that the next start looks for it there again.
        for (qsizetype n = 0; n < p.indexers.size(); ++n)
            if (_movingFrom.contains(indexerKey(p.id, p.indexers[n])))
                json["indexers"][size_t(n)].erase("id");
        list.push_back(json);
    }
    RecordStore* r = records();
    if (!r) return;
    r->hold();
    r->setProfiles(list);
    r->setSetting(QStringLiteral("profileId"), profileId);
    r->release();
}

void AppState::storeSecret(const QString& key, const QString& value)
{
    const auto writing = _writingSecrets.constFind(key);
    if (!secret_store::persistent() ||
        (writing != _writingSecrets.cend() ? *writing : _storedSecrets.value(key)) == value)
        return;
    _writingSecrets.insert(key, value);
    secret_store::write(key, value, this, [this, key, value](bool took) {
        if (_writingSecrets.value(key) == value) _writingSecrets.remove(key);
        if (!took) return; // the next save tries again
        _storedSecrets.insert(key, value);
        // The copy in the clear goes once the keyring holds the key, and an indexer's entry under
        // its old name once the preferences give the indexer its id.
        const QString old = _movingFrom.take(key);
        const bool plainGone = _plainSecrets.value(key) == value && _plainSecrets.remove(key);
        if (old.isEmpty() && !plainGone) return;
        _saveProfiles();
        // The old entry goes only once the record naming the new one is on disk.
        RecordStore* r = records();
        if (!old.isEmpty() && r && !r->flush() && !_movingFrom.values().contains(old))
            secret_store::write(old, QString());
    });
}

QList<Lang> AppState::myLangs() const
{
    QList<Lang> out;
    for (const QString& id : profile().langs)
        out << langById(id);
    return out;
}

QVariantList AppState::myLangList() const
{
    QVariantList out;
    for (const Lang& lang : myLangs())
        out << QVariant::fromValue(lang);
    return out;
}

Profile AppState::addProfile(const QString& name, const QString& manifest, const QStringList& langs)
{
    Profile p(QStringLiteral("p%1").arg(QDateTime::currentMSecsSinceEpoch()), name);
    p.manifest = manifest;
    p.langs = langs;
    p.color = int(profiles.size());
    profiles.append(p);
    _saveProfiles();
    notifyListeners();
    return p;
}

void AppState::selectProfile(const QString& id)
{
    profileId = id;
    const QStringList& langs = profile().langs;
    if (!langs.contains(langCode)) langCode = langs.value(0, QStringLiteral("de"));
    _saveProfiles();
    notifyListeners();
}

void AppState::removeProfile(const QString& id)
{
    // The last profile is never removed.
    if (std::none_of(profiles.cbegin(), profiles.cend(),
                     [&](const Profile& p) { return p.id != id; }))
        return;
    for (qsizetype i = profiles.size() - 1; i >= 0; --i) {
        if (profiles[i].id != id) continue;
        for (const auto& [key, field] : secretsOf(profiles[i])) {
            secret_store::write(key, QString());
            if (const QString old = _movingFrom.take(key); !old.isEmpty())
                secret_store::write(old, QString());
            _storedSecrets.remove(key);
            _plainSecrets.remove(key);
        }
        profiles.removeAt(i);
    }
    if (profileId == id) profileId = profiles.first().id;
    _saveProfiles();
    notifyListeners();
}

void AppState::updateProfile(const Profile& changed)
{
    for (Profile& p : profiles)
        if (p.id == changed.id) p = changed;
    _bases.remove(changed.id);
    _saveProfiles();
    if (changed.id == profile().id) syncSoon();
    notifyListeners();
}

void AppState::setLang(const QString& id)
{
    langCode = id;
    if (RecordStore* r = records()) r->setSetting(QStringLiteral("lang"), id);
    notifyListeners();
}

void AppState::toggleLang(const QString& id)
{
    for (Profile& p : profiles) {
        if (p.id != profile().id) continue;
        if (!p.langs.contains(id))
            p.langs.append(id);
        else if (p.langs.size() > 1)
            p.langs.removeAll(id);
        if (!p.langs.contains(langCode)) langCode = p.langs.first();
        break;
    }
    _saveProfiles();
    notifyListeners();
}

QCoro::Task<QString> AppState::addonBase()
{
    const Profile p = profile();
    if (p.manifest.isEmpty())
        throw StateError(QStringLiteral("Add your AIOStreams manifest link in Profile first"));
    if (const auto it = _bases.constFind(p.id); it != _bases.cend()) co_return *it;
    const QString base = co_await resolveAddonBase(p.manifest);
    _bases.insert(p.id, base);
    co_return base;
}

QString AppState::_sharedServer() const
{
    QString own = profile().subServer.trimmed();
    while (own.endsWith(QLatin1Char('/')))
        own.chop(1);
    if (!own.isEmpty()) return own;
    if (!profile().session.isEmpty())
        return endpoints::base(endpoints::Endpoint::Account) + QStringLiteral("/api");
    return {};
}

void AppState::syncSoon()
{
    if (profile().session.isEmpty()) return;
    // The player writes the history every 15 s: each change waits anew, but not beyond two
    // minutes from the first, or a film would hold the sync off for as long as it plays.
    if (!_syncTimer.isActive()) _syncBy.setRemainingTime(qint64(120000 * timerScale));
    startTimer(_syncTimer, std::min(20000.0, double(_syncBy.remainingTime()) / timerScale));
}
