// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The optional account on mirsa's own server: sign-in flows and the sync of progress and
// history between installations. Keys and links of a profile never leave the device.

#include "services/failure.h"
#include "services/json_read.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

#include <chrono>
#include <optional>

class AppState;

// A failed request to the server; `detail` is shown to the learner as it stands.
class AccountError : public Failure {
public:
    explicit AccountError(const QString& detail)
        : Failure(detail)
        , detail(detail)
    {}
    QString detail;
};

class Account : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(QDateTime lastSync READ lastSync NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY changed)

public:
    // The one account service; creating it registers its sync with the app state.
    static Account& instance();
    explicit Account(AppState& state);

    bool syncing() const { return _syncing; }
    QDateTime lastSync() const { return _lastSync; }
    std::optional<QString> lastError() const { return _lastError; }

    QCoro::Task<void> signIn(QString email, QString password);
    QCoro::Task<Json> signUp(QString email, QString password, QString name);
    QCoro::Task<void> verify(QString email, QString code);
    QCoro::Task<Json> sendCode(QString email, std::optional<QString> name = std::nullopt);
    QCoro::Task<void> codeSignIn(QString email, QString code);
    QCoro::Task<Json> forgot(QString email);
    QCoro::Task<void> reset(QString email, QString code, QString password);
    QCoro::Task<void> signOut();
    QCoro::Task<void> deleteAccount();
    QCoro::Task<void> sync(bool first = false);

    // How long one request may take.
    std::chrono::milliseconds timeout{20000};

Q_SIGNALS:
    void changed();

private:
    QString lastErrorText() const { return _lastError.value_or(QString()); }
    QCoro::Task<Json> _call(QByteArray method, QString path, Json body = Json::object(),
                            QString session = {});
    QCoro::Task<void> _signedIn(const Json& answer);

    AppState& _state;
    bool _syncing = false;
    QDateTime _lastSync;
    std::optional<QString> _lastError;
};
