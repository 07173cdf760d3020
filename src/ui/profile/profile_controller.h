// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Profile tab: who is watching, the active profile's services, keys, playing preferences
// and languages. Everything is read from AppState on each of its notifications.

#include "ui/common/row_list.h"

#include <QObject>
#include <QQmlEngine>

// A stored secret as a row may show it: dots, then its last 4 characters when it is long
// enough that those give nothing useful away; empty for no secret.
QString maskSecret(const QString& secret);
// What the add-on row says about a manifest link: "Not set", its host, or "Set".
QString addonLine(const QString& link);

// A profile in the row of pictures.
struct ProfileChoice {
    Q_GADGET
    Q_PROPERTY(QString profileId MEMBER profileId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int colorNumber MEMBER colorNumber)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(bool active MEMBER active)

public:
    QString profileId;
    QString name;
    int colorNumber = 0;
    QString avatar;
    bool active = false;
    bool operator==(const ProfileChoice&) const = default;
};

// A service's key (or an indexer's) as its row shows it.
struct ServiceKey {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString hint MEMBER hint)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString masked MEMBER masked)
    Q_PROPERTY(bool saved MEMBER saved)
    Q_PROPERTY(QString button MEMBER button)

public:
    QString title;
    QString subtitle;
    QString hint; // what the field asks for
    QString value;
    QString masked; // the value as maskSecret() shows it
    bool saved = false;
    QString button;
    bool operator==(const ServiceKey&) const = default;
};

// One of the playing switches.
struct PlayingSwitch {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool on MEMBER on)

public:
    QString title;
    QString subtitle;
    bool on = false;
    bool operator==(const PlayingSwitch&) const = default;
};

// A language the profile may learn, switched on or off.
struct LanguageSwitch {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString abbr MEMBER abbr)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool on MEMBER on)

public:
    QString code;
    QString abbr;
    QString title;
    QString subtitle;
    bool on = false;
    bool operator==(const LanguageSwitch&) const = default;
};

class ProfileController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RowListBase* profiles READ profiles CONSTANT)
    Q_PROPERTY(RowListBase* keys READ keys CONSTANT)
    Q_PROPERTY(RowListBase* playing READ playing CONSTANT)
    Q_PROPERTY(RowListBase* langs READ langs CONSTANT)
    Q_PROPERTY(bool addonSet READ addonSet NOTIFY changed)
    Q_PROPERTY(QString addonText READ addonText NOTIFY changed)
    Q_PROPERTY(QString addonButton READ addonButton NOTIFY changed)
    Q_PROPERTY(QString secretsNotice READ secretsNotice NOTIFY changed)
    Q_PROPERTY(QString learningCaption READ learningCaption NOTIFY changed)
    Q_PROPERTY(QString about READ about CONSTANT)

public:
    explicit ProfileController(QObject* parent = nullptr);

    RowList<ProfileChoice>* profiles() { return &_profiles; }
    RowList<ServiceKey>* keys() { return &_keys; }
    RowList<PlayingSwitch>* playing() { return &_playing; }
    RowList<LanguageSwitch>* langs() { return &_langs; }
    bool addonSet() const;
    QString addonText() const;
    QString addonButton() const;
    QString secretsNotice() const;
    QString learningCaption() const;
    static QString about();

    Q_INVOKABLE void selectProfile(int row);
    // Stores a key row's text, trimmed; an empty text clears the key.
    Q_INVOKABLE void saveKey(int row, const QString& text);
    Q_INVOKABLE void setPlaying(int row, bool on);
    Q_INVOKABLE void toggleLang(int row);

Q_SIGNALS:
    void changed();

private:
    void refresh();

    RowList<ProfileChoice> _profiles;
    RowList<ServiceKey> _keys;
    RowList<PlayingSwitch> _playing;
    RowList<LanguageSwitch> _langs;
};
