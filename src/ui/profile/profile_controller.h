// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Profile tab: who is watching, the active profile's services, keys, playing preferences
// and languages. Everything is read from AppState on each of its notifications.

#include "ui/common/row_model.h"

#include <QObject>
#include <QQmlEngine>

// A stored secret as a row may show it: dots, then its last 4 characters when it is long
// enough that those give nothing useful away; empty for no secret.
QString maskSecret(const QString& secret);
// What the add-on row says about a manifest link: "Not set", its host, or "Set".
QString addonLine(const QString& link);

class ProfileController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // profileId, name, colorNumber, avatar, active
    Q_PROPERTY(RowModel* profiles READ profiles CONSTANT)
    // title, subtitle, hint, value, masked, saved, button
    Q_PROPERTY(RowModel* keys READ keys CONSTANT)
    // title, subtitle, on (the three playing switches; the language switches)
    Q_PROPERTY(RowModel* playing READ playing CONSTANT)
    Q_PROPERTY(RowModel* langs READ langs CONSTANT)
    Q_PROPERTY(bool addonSet READ addonSet NOTIFY changed)
    Q_PROPERTY(QString addonText READ addonText NOTIFY changed)
    Q_PROPERTY(QString addonButton READ addonButton NOTIFY changed)
    Q_PROPERTY(QString secretsNotice READ secretsNotice NOTIFY changed)
    Q_PROPERTY(QString learningCaption READ learningCaption NOTIFY changed)
    Q_PROPERTY(QString about READ about CONSTANT)

public:
    explicit ProfileController(QObject* parent = nullptr);

    RowModel* profiles() { return &_profiles; }
    RowModel* keys() { return &_keys; }
    RowModel* playing() { return &_playing; }
    RowModel* langs() { return &_langs; }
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

    RowModel _profiles;
    RowModel _keys;
    RowModel _playing;
    RowModel _langs;
};
