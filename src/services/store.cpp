// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/store.h"

#include "platform/private_files.h"
#include "platform/secret_store.h"

#include <QDateTime>
#include <QFile>
#include <QThreadPool>

#include <type_traits>

AppState& app()
{
    static auto* instance = new AppState;
    return *instance;
}

AppState::AppState()
{
    for (QTimer* t : {&_syncTimer, &_askTimer, &_resumeTimer})
        t->setSingleShot(true);
    connect(&_askTimer, &QTimer::timeout, this, [this] { _askShared(); });
    connect(&_resumeTimer, &QTimer::timeout, this, [this] {
        notifyListeners();
        _pump();
    });
    connect(&_syncTimer, &QTimer::timeout, this, &AppState::syncInBackground);
}

void AppState::flush()
{
    // A failure is told through the store's report, as at every write.
    if (RecordStore* r = records(); r && r->flush())
        logLine(QStringLiteral("quitting with changes the record file did not take"));
    secret_store::finishWrites(keyringWait);
}

void AppState::setSaveProblem(const std::optional<QString>& failure)
{
    // Told once when saving starts failing, and again only after it has worked in between.
    if (failure.has_value() == !_saveProblem.isEmpty()) return;
    if (failure) {
        logLine(QStringLiteral("could not save the records (%1): %2")
                    .arg(_records ? _records->path() : QString(), *failure));
        QString reason = *failure;
        // The system's "No space left on device" reads on after the colon.
        if (reason.size() > 1 && reason[1].isLower()) reason[0] = reason[0].toLower();
        _saveProblem = QStringLiteral("mirsa can't save your changes: ") + reason;
    } else {
        _saveProblem.clear();
    }
    Q_EMIT saveProblemChanged();
}

const Profile& AppState::profile() const
{
    for (const Profile& p : profiles)
        if (p.id == profileId) return p;
    return profiles.first();
}

QDir AppState::scoreDir() const
{
    return QDir(_dir.filePath(QStringLiteral("scores%1").arg(scoreCacheVersion)));
}

void AppState::logLine(const QString& message) const
{
    if (!_hasDir) return;
    QFile log(_dir.filePath(QStringLiteral("player.log")));
    if (log.size() > 200000) log.resize(0);
    if (!log.open(QIODevice::Append | QIODevice::Text, QFile::ReadOwner | QFile::WriteOwner))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODate).left(19);
    log.write((stamp + QLatin1Char(' ') + message + QLatin1Char('\n')).toUtf8());
}

void AppState::removeOldScoreDirs() const
{
    QStringList old{QStringLiteral("scores")};
    for (int v = 2; v < scoreCacheVersion; ++v)
        old << QStringLiteral("scores%1").arg(v);
    for (const QString& name : old) {
        const QString path = _dir.filePath(name);
        if (!QFileInfo(path).isDir()) continue;
        // Not waited for; a failure is retried at the next start.
        QThreadPool::globalInstance()->start([path] { QDir(path).removeRecursively(); });
    }
}

QString AppState::keepCopy(const QString& name, const QString& suffix, const QByteArray& bytes)
{
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    const QString path =
        _dir.filePath(QStringLiteral("recovered/%1-%2.%3").arg(name, stamp, suffix));
    const bool kept =
        makePrivateDir(_dir.filePath(QStringLiteral("recovered"))) && !writeWhole(path, bytes);
    return kept ? path : QString();
}

void AppState::recover(const QString& key, const QString& raw, const QString& what)
{
    const QString copy = keepCopy(key, QStringLiteral("json"), raw.toUtf8());
    logLine(QStringLiteral("start-up: preferences key \"%1\": %2; %3")
                .arg(key, what,
                     !copy.isEmpty() ? QStringLiteral("copy kept in ") + copy
                                     : QStringLiteral("could not keep a copy")));
    startupNotes << QStringLiteral("Some saved data (%1) could not be read: %2.%3")
                        .arg(key, what,
                             !copy.isEmpty() ? QStringLiteral(" A copy is in ") + copy + '.'
                                             : QString());
}

void AppState::openPrefs()
{
    _prefs = std::make_unique<prefs::Store>(prefs::filePath());
    // Replacing a file that could not be read, or of which no copy is kept, would lose it.
    QString refusal;
    if (const QString error = _prefs->readError(); !error.isEmpty()) {
        refusal = QStringLiteral("the preferences file can't be read (%1)").arg(error);
    } else if (const QByteArray damaged = _prefs->damaged(); !damaged.isEmpty()) {
        const QString copy =
            keepCopy(QStringLiteral("preferences"), QStringLiteral("ini"), damaged);
        logLine(QStringLiteral("start-up: %1 is not a preferences file; %2")
                    .arg(_prefs->path(), copy.isEmpty() ? QStringLiteral("could not keep a copy")
                                                        : QStringLiteral("copy kept in ") + copy));
        if (copy.isEmpty())
            refusal = QStringLiteral("the preferences file can't be read and no copy of it can "
                                     "be kept");
        else
            startupNotes << QStringLiteral("The preferences file could not be read whole. A copy "
                                           "is in %1.")
                                .arg(copy);
    }
    if (!refusal.isEmpty()) {
        // Nothing is written: a record file made now would stand in for the old file's records.
        _records.reset();
        if (!_readOnly) setSaveProblem(refusal);
    }
}

template <typename ReadAll>
void AppState::loadKey(const char* key, bool wantList, ReadAll&& readAll)
{
    if (!_prefs->contains(QLatin1String(key))) return;
    const QString raw = _prefs->value(QLatin1String(key));
    const Json value = jsonr::parse(raw.toUtf8());
    if (value.is_discarded() || (wantList ? !value.is_array() : !value.is_object())) {
        recover(QLatin1String(key), raw, QStringLiteral("the value is not readable"));
        return;
    }
    int dropped = 0;
    const auto each = [&](auto&& readOne) {
        try {
            // A record may drop bad entries of its own, and count them.
            if constexpr (std::is_invocable_v<decltype(readOne), int&>)
                readOne(dropped);
            else
                readOne();
        } catch (const Failure&) {
            ++dropped;
        } catch (const nlohmann::json::exception&) {
            ++dropped;
        }
    };
    readAll(value, each);
    if (dropped > 0)
        recover(QLatin1String(key), raw, QStringLiteral("%1 record(s) were left out").arg(dropped));
}

void AppState::openRecords()
{
    const QString path = _dir.filePath(RecordStore::fileName());
    if (_readOnly && !QFileInfo::exists(path)) return; // an older version's preferences alone
    _records = std::make_unique<RecordStore>(path, _readOnly);
    if (const QString error = _records->openError(); !error.isEmpty()) {
        // Never written while it cannot be read: what it holds stays for the next start.
        const QString refusal = QStringLiteral("the record file can't be opened (%1)").arg(error);
        logLine(QStringLiteral("start-up: %1: %2").arg(path, refusal));
        if (!_readOnly) setSaveProblem(refusal);
        _records.reset();
        return;
    }
    _records->onOutcome([this](const std::optional<QString>& failure) { setSaveProblem(failure); });
}

void AppState::loadRecords()
{
    RecordStore::Contents stored = _records->load();
    int dropped = stored.dropped;
    for (const Json& record : stored.profiles) {
        try {
            profiles.append(Profile::fromJson(record));
        } catch (const Failure&) {
            ++dropped;
        }
    }
    allProgress = std::move(stored.progress);
    history = std::move(stored.history);
    metas = std::move(stored.metas);
    if (dropped > 0)
        logLine(QStringLiteral("start-up: %1 record(s) of %2 could not be read and were left out")
                    .arg(dropped)
                    .arg(_records->path()));
    profileId = stored.settings.value(QStringLiteral("profileId"));
    langCode = stored.settings.value(QStringLiteral("lang"));
    retirePrefs(); // moved at an earlier start whose last step did not get done
}

void AppState::loadPrefs()
{
    openPrefs();
    loadKey("profiles", true, [this](const Json& list, auto each) {
        QList<Profile> read;
        for (const Json& e : list)
            each([&] { read.append(Profile::fromJson(e)); });
        profiles = read;
    });
    profileId = _prefs->value(QStringLiteral("profileId"));
    langCode = _prefs->value(QStringLiteral("lang"));
    loadKey("progress", false, [this](const Json& map, auto each) {
        for (const auto& [key, value] : map.items())
            each([&](int& dropped) {
                allProgress.insert(jsonr::qstr(key), Progress::fromJson(value, &dropped));
            });
    });
    loadKey("history", false, [this](const Json& map, auto each) {
        for (const auto& [key, list] : map.items()) {
            if (!list.is_array()) {
                each([] { throw FormatError(QStringLiteral("not a list")); });
                continue;
            }
            QList<WatchEntry> entries;
            for (const Json& e : list)
                each([&] { entries.append(WatchEntry::fromJson(e)); });
            history.insert(jsonr::qstr(key), entries);
        }
    });
    loadKey("metas", false, [this](const Json& map, auto each) {
        for (const auto& [key, value] : map.items())
            each([&] {
                if (!value.is_object()) throw FormatError(QStringLiteral("not an object"));
                metas.insert(jsonr::qstr(key), Meta::fromJson(value, QStringLiteral("series")));
            });
    });
}

QList<Json> AppState::profileRecords()
{
    QList<Json> out;
    for (const Profile& p : profiles)
        out << p.toJson();
    return out;
}

void AppState::moveIntoRecords()
{
    RecordStore* r = records();
    if (!r) return;
    r->hold();
    // As read: keys an older version kept in the clear leave once the keyring holds them.
    r->setProfiles(profileRecords());
    r->setSetting(QStringLiteral("profileId"), profileId);
    if (_prefs->contains(QStringLiteral("lang"))) r->setSetting(QStringLiteral("lang"), langCode);
    for (auto it = allProgress.cbegin(); it != allProgress.cend(); ++it)
        r->setProgress(it.key(), *it);
    for (auto it = history.cbegin(); it != history.cend(); ++it)
        r->setHistory(it.key(), *it);
    for (auto it = metas.cbegin(); it != metas.cend(); ++it)
        r->setMeta(it.key(), *it);
    r->markPopulated();
    r->release();
    // When the disk refuses it, the move stays queued and is tried again with every write; the
    // old file stays where it is until a start finds the move done.
    if (!r->flush()) retirePrefs();
}

void AppState::retirePrefs() const
{
    const QString old = prefs::filePath();
    if (_readOnly || !QFileInfo::exists(old)) return;
    const QString kept = old + QStringLiteral(".bak");
    QFile::remove(kept);
    if (!QFile::rename(old, kept))
        logLine(QStringLiteral("could not rename %1 to %2").arg(old, kept));
    else
        QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner);
}

QCoro::Task<void> AppState::init(Access access)
{
    _readOnly = access == ReadOnly;
    _dir = QDir(prefs::supportDir());
    _hasDir = true;
    makePrivateDir(_dir.path());

    makePrivateDir(scoreDir().path());
    removeOldScoreDirs();

    openRecords();
    const bool moving = !_records || !_records->populated();
    if (moving)
        loadPrefs();
    else
        loadRecords();

    if (profiles.isEmpty()) profiles = {Profile{QStringLiteral("p1"), QStringLiteral("Me")}};
    for (Profile& p : profiles)
        if (!avatarAllowed(p.avatar)) p.avatar.clear(); // only our own avatars folder is read
    // Before anything can save the profiles, which writes the active one with them.
    if (std::none_of(profiles.cbegin(), profiles.cend(),
                     [this](const Profile& p) { return p.id == profileId; }))
        profileId = profiles.first().id;
    // The stored language stands even where the profile does not learn it.
    if (langCode.isEmpty()) langCode = profile().langs.value(0, QStringLiteral("de"));
    if (moving) moveIntoRecords();

    co_await loadSecrets();
    notifyListeners();
}
