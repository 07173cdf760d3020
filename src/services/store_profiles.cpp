// SPDX-License-Identifier: GPL-3.0-or-later
// Profiles, languages and the keys and links they hold.

#include "platform/secret_store.h"
#include "services/endpoints.h"
#include "services/store.h"
#include "services/stremio.h"

#include <QDateTime>

#include <vector>

namespace {

// Every credential of a profile with its keyring key "<profile id>/<field>".
QList<std::pair<QString, QString*>> secretsOf(Profile& p)
{
    const QString prefix = p.id + QLatin1Char('/');
    QList<std::pair<QString, QString*>> out{
        {prefix + "manifest", &p.manifest}, {prefix + "tmdb", &p.tmdb},
        {prefix + "torbox", &p.torbox},     {prefix + "subServer", &p.subServer},
        {prefix + "groq", &p.groq},         {prefix + "session", &p.session}};
    for (Indexer& i : p.indexers)
        out.append({prefix + "indexer:" + i.name, &i.key});
    return out;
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
    for (Profile& p : profiles)
        for (const auto& [key, field] : secretsOf(p)) {
            if (field->isEmpty())
                pending.push_back({key, field});
            else
                _plainSecrets.insert(key, *field); // written by an older version; moved below
        }

    // One read first tells whether a keyring answers at all, so a missing one costs one wait.
    const auto take = [this](const Pending& p, const secret_store::Read& r) {
        if (r.value) {
            *p.field = *r.value;
            _storedSecrets.insert(p.key, *r.value);
        }
    };
    if (!pending.empty()) {
        const auto first = co_await secret_store::read(pending.front().key, keyringWait);
        if (first.answered) {
            take(pending.front(), first);
            std::vector<QCoro::Task<secret_store::Read>> reads;
            for (size_t i = 1; i < pending.size(); ++i)
                reads.push_back(secret_store::read(pending[i].key, keyringWait));
            for (size_t i = 1; i < pending.size(); ++i)
                take(pending[i], co_await reads[i - 1]);
        } else {
            secret_store::markMissing();
        }
    }
    if (!secret_store::persistent())
        logLine(QStringLiteral("no keyring answered: keys and links are kept for this run only"));
    else if (!_plainSecrets.isEmpty())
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
    Json list = Json::array();
    for (const Profile& stored : profiles) {
        Profile p = stored;
        for (const auto& [key, field] : secretsOf(p)) {
            storeSecret(key, *field);
            // The preferences never get a credential: only one an older version left there
            // stays, as long as it is the one in use and no keyring has taken it.
            if (_plainSecrets.value(key) != *field) _plainSecrets.remove(key);
            *field = _plainSecrets.value(key);
        }
        list.push_back(p.toJson());
    }
    write(QStringLiteral("profiles"), QString::fromStdString(list.dump()));
    write(QStringLiteral("profileId"), profileId);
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
        // The copy in the clear goes once the keyring holds the key.
        if (_plainSecrets.value(key) == value && _plainSecrets.remove(key)) _saveProfiles();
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
    write(QStringLiteral("lang"), id);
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
    _syncTimer.start(20000);
}
