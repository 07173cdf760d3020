// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/profiles.h"

#include "platform/secret_store.h"
#include "services/endpoints.h"
#include "services/state_file.h"
#include "services/stremio.h"

#include <QCoroSignal>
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

Profiles::Profiles(StateFile& file)
    : _file(file)
{}

void Profiles::load()
{
    _file.loadKey("profiles", true, [this](const Json& list, auto each) {
        QList<Profile> read;
        for (const Json& e : list)
            each([&] { read.append(Profile::fromJson(e)); });
        _profiles = read;
    });
    if (const RecordStore::Contents* stored = _file.stored())
        for (const Json& record : stored->profiles) {
            try {
                _profiles.append(Profile::fromJson(record));
            } catch (const Failure&) {
                _file.logLine(QStringLiteral("start-up: a stored profile could not be read"));
            }
        }
    if (_profiles.isEmpty()) _profiles = {Profile{QStringLiteral("p1"), QStringLiteral("Me")}};
    for (Profile& p : _profiles)
        if (!avatarAllowed(p.avatar)) p.avatar.clear(); // only our own avatars folder is read

    // Before anything can save the profiles, which writes the active one with them.
    _activeId = _file.value(QStringLiteral("profileId"), _profiles.first().id);
    if (std::none_of(_profiles.cbegin(), _profiles.cend(),
                     [this](const Profile& p) { return p.id == _activeId; }))
        _activeId = _profiles.first().id;

    _langCode = _file.contains(QStringLiteral("lang"))
                    ? _file.value(QStringLiteral("lang"))
                    : active().langs.value(0, QStringLiteral("de"));
}

bool Profiles::secretsVolatile() const
{
    return !secret_store::persistent();
}

QCoro::Task<void> Profiles::secretsReady()
{
    if (_secretsPending) co_await qCoro(this, &Profiles::secretsPendingChanged);
}

QCoro::Task<void> Profiles::loadSecrets()
{
    if (_loadingSecrets) co_await secretsReady();
    if (!_secretsPending) co_return;
    _loadingSecrets = true;
    QStringList pending;
    bool idsGiven = false;
    for (Profile& p : _profiles) {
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
                pending << key;
            else
                _plainSecrets.insert(key, *field); // written by an older version; moved below
        }
    }

    // Read by key, not into the profiles: they may change while the keyring answers.
    QHash<QString, QString> found;
    const auto take = [&](const QString& key, const secret_store::Read& r) {
        if (r.value) {
            found.insert(key, *r.value);
            // Read from an indexer's old entry: it is yet to be stored under its own key.
            if (!_movingFrom.contains(key)) _storedSecrets.insert(key, *r.value);
        } else if (r.answered) {
            _movingFrom.remove(key); // nothing to move
        }
    };
    const auto readOf = [this](const QString& key) {
        return secret_store::read(_movingFrom.value(key, key), keyringWait);
    };
    // One read first tells whether a keyring answers at all, so a missing one costs one wait.
    if (!pending.isEmpty()) {
        const auto first = co_await readOf(pending.front());
        if (first.answered) {
            take(pending.front(), first);
            std::vector<QCoro::Task<secret_store::Read>> reads;
            for (qsizetype i = 1; i < pending.size(); ++i)
                reads.push_back(readOf(pending[i]));
            for (qsizetype i = 1; i < pending.size(); ++i)
                take(pending[i], co_await reads[size_t(i - 1)]);
        } else {
            secret_store::markMissing();
        }
    }
    // A key typed while the keyring was still answering wins over the stored one.
    for (Profile& p : _profiles)
        for (const auto& [key, field] : secretsOf(p))
            if (field->isEmpty()) *field = found.value(key);

    if (!secret_store::persistent())
        _file.logLine(
            QStringLiteral("no keyring answered: keys and links are kept for this run only"));
    else if (!_plainSecrets.isEmpty() || !_movingFrom.isEmpty() || idsGiven)
        save();
    _secretsPending = false;
    Q_EMIT secretsPendingChanged();
    Q_EMIT listChanged();
    Q_EMIT activeChanged();
}

bool Profiles::avatarAllowed(const QString& path) const
{
    if (path.isEmpty()) return true;
    const QString dir =
        QFileInfo(_file.dir().filePath(QStringLiteral("avatars"))).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    return !dir.isEmpty() && !file.isEmpty() && file.startsWith(dir + QLatin1Char('/'));
}

void Profiles::save()
{
    if (_file.readOnly()) return; // not even the keyring
    QList<Json> list;
    for (const Profile& stored : _profiles) {
        Profile p = stored;
        for (const auto& [key, field] : secretsOf(p)) {
            storeSecret(key, *field);
            // The records never get a credential: only one an older version left there
            // stays, as long as it is the one in use and no keyring has taken it.
            if (_plainSecrets.value(key) != *field) _plainSecrets.remove(key);
            *field = _plainSecrets.value(key);
        }
        Json json = p.toJson();
        // An indexer whose key still waits under its name keeps no id in the records, so
        // that the next start looks for it there again.
        for (qsizetype n = 0; n < p.indexers.size(); ++n)
            if (_movingFrom.contains(indexerKey(p.id, p.indexers[n])))
                json["indexers"][size_t(n)].erase("id");
        list.push_back(json);
    }
    RecordStore* r = _file.records();
    if (!r) return;
    r->hold();
    r->setProfiles(list);
    r->setSetting(QStringLiteral("profileId"), _activeId);
    r->release();
}

void Profiles::moveIn(RecordStore& records) const
{
    // As read: keys an older version kept in the clear leave once the keyring holds them.
    QList<Json> list;
    for (const Profile& p : _profiles)
        list << p.toJson();
    records.setProfiles(list);
    records.setSetting(QStringLiteral("profileId"), _activeId);
    if (_file.contains(QStringLiteral("lang")))
        records.setSetting(QStringLiteral("lang"), _langCode);
}

void Profiles::storeSecret(const QString& key, const QString& value)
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
        save();
        // The old entry goes only once the record naming the new one is on disk.
        if (!old.isEmpty() && _file.records() && _file.flush() &&
            !_movingFrom.values().contains(old))
            secret_store::write(old, QString());
    });
}

const Profile& Profiles::active() const
{
    for (const Profile& p : _profiles)
        if (p.id == _activeId) return p;
    return _profiles.first();
}

QList<Lang> Profiles::myLangs() const
{
    QList<Lang> out;
    for (const QString& id : active().langs)
        out << langById(id);
    return out;
}

Profile Profiles::add(const QString& name, const QString& manifest, const QStringList& langs)
{
    Profile p(QStringLiteral("p%1").arg(QDateTime::currentMSecsSinceEpoch()), name);
    p.manifest = manifest;
    p.langs = langs;
    p.color = int(_profiles.size());
    _profiles.append(p);
    save();
    Q_EMIT listChanged();
    return p;
}

void Profiles::select(const QString& id)
{
    _activeId = id;
    const QStringList& langs = active().langs;
    if (!langs.contains(_langCode)) _langCode = langs.value(0, QStringLiteral("de"));
    save();
    Q_EMIT activeChanged();
}

void Profiles::remove(const QString& id)
{
    if (std::none_of(_profiles.cbegin(), _profiles.cend(),
                     [&](const Profile& p) { return p.id != id; }))
        return;
    for (qsizetype i = _profiles.size() - 1; i >= 0; --i) {
        if (_profiles[i].id != id) continue;
        for (const auto& [key, field] : secretsOf(_profiles[i])) {
            secret_store::write(key, QString());
            if (const QString old = _movingFrom.take(key); !old.isEmpty())
                secret_store::write(old, QString());
            _storedSecrets.remove(key);
            _plainSecrets.remove(key);
        }
        _profiles.removeAt(i);
    }
    const bool wasActive = _activeId == id;
    if (wasActive) _activeId = _profiles.first().id;
    save();
    Q_EMIT listChanged();
    if (wasActive) Q_EMIT activeChanged();
}

void Profiles::update(const Profile& changed)
{
    for (Profile& p : _profiles)
        if (p.id == changed.id) p = changed;
    _bases.remove(changed.id);
    save();
    Q_EMIT listChanged();
    if (changed.id == active().id) Q_EMIT activeChanged();
}

void Profiles::setLang(const QString& id)
{
    _langCode = id;
    if (RecordStore* r = _file.records()) r->setSetting(QStringLiteral("lang"), id);
    Q_EMIT activeChanged();
}

void Profiles::toggleLang(const QString& id)
{
    for (Profile& p : _profiles) {
        if (p.id != active().id) continue;
        if (!p.langs.contains(id))
            p.langs.append(id);
        else if (p.langs.size() > 1)
            p.langs.removeAll(id);
        if (!p.langs.contains(_langCode)) _langCode = p.langs.first();
        break;
    }
    save();
    Q_EMIT listChanged();
    Q_EMIT activeChanged();
}

QCoro::Task<QString> Profiles::addonBase()
{
    co_await secretsReady();
    const Profile p = active();
    if (p.manifest.isEmpty())
        throw StateError(QStringLiteral("Add your AIOStreams manifest link in Profile first"));
    if (const auto it = _bases.constFind(p.id); it != _bases.cend()) co_return *it;
    const QString base = co_await resolveAddonBase(p.manifest);
    _bases.insert(p.id, base);
    co_return base;
}

QString Profiles::sharedServer() const
{
    QString own = active().subServer.trimmed();
    while (own.endsWith(QLatin1Char('/')))
        own.chop(1);
    if (!own.isEmpty()) return own;
    if (!active().session.isEmpty())
        return endpoints::base(endpoints::Endpoint::Account) + QStringLiteral("/api");
    return {};
}
