// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The account card of the active profile: an invitation when signed out; the sync state,
// "Sync now", "Sign out" and "Delete account" when signed in.

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>

// The card's status line from the account service's state.
QString syncStatus(bool syncing, const QString& lastError, const QDateTime& lastSync);

class AccountCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)

public:
    explicit AccountCardController(QObject* parent = nullptr);

    bool signedIn() const;
    QString email() const;
    QString status() const;
    bool syncing() const;

    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void signOut();
    // A failure leaves the profile signed in and shows nothing.
    Q_INVOKABLE void deleteAccount();

Q_SIGNALS:
    void changed();
};
