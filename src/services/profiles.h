// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Profiles: the learner's profiles, the active one and its language, and the keys and links
// they hold, which live in the keyring. Until the keyring has answered the secrets are pending:
// whatever needs a key waits for secretsReady() rather than act on a missing one.

#include "data/languages.h"
#include "services/records.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>

#include <chrono>

class RecordStore;
class StateFile;

class Profiles : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds keyringWait{3000};

    explicit Profiles(StateFile& file);

    // Reads the profiles, the active one and the language from the preferences; the secrets
    // stay pending until loadSecrets() has run.
    void load();
    // Reads the secrets from the keyring, once; a second call waits for the first.
    QCoro::Task<void> loadSecrets();
    bool secretsPending() const { return _secretsPending; }
    // Returns once the secrets are loaded (or found missing).
    QCoro::Task<void> secretsReady();
    // Keys and links could not be put in a keyring: they last for this run only.
    bool secretsVolatile() const;

    const QList<Profile>& all() const { return _profiles; }
    const Profile& active() const;
    QString activeId() const { return _activeId; }
    QString langCode() const { return _langCode; }
    QList<Lang> myLangs() const;

    Profile add(const QString& name, const QString& manifest, const QStringList& langs);
    void select(const QString& id);
    // The last profile is never removed.
    void remove(const QString& id);
    // Stores a changed copy of a profile (matched by id).
    void update(const Profile& profile);
    void setLang(const QString& id);
    void toggleLang(const QString& id);
    // Writes everything loaded from the older preferences into the record file.
    void moveIn(RecordStore& records) const;

    // The base URL of the active profile's add-on, resolved once per profile and link.
    QCoro::Task<QString> addonBase();
    // The shared-levels server: the profile's own, else the app's one when signed in, else none.
    QString sharedServer() const;

Q_SIGNALS:
    // The active profile, one of its fields, or the language changed.
    void activeChanged();
    // A profile was added, removed or changed.
    void listChanged();
    void secretsPendingChanged();

private:
    void save();
    // Puts a credential into the keyring unless it holds it or is being given it already.
    void storeSecret(const QString& key, const QString& value);
    bool avatarAllowed(const QString& path) const;

    StateFile& _file;
    QList<Profile> _profiles;
    QString _activeId;
    QString _langCode = QStringLiteral("de");
    bool _secretsPending = true;
    bool _loadingSecrets = false;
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
};
