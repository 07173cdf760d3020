// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sign-in sheet: signing in with a password, making an account, signing in with an
// e-mailed code, confirming an address and choosing a new password. One request at a time.

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

class AccountSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QString codeKind READ codeKind NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString info READ info NOTIFY changed)
    Q_PROPERTY(QString email MEMBER _email NOTIFY changed)
    Q_PROPERTY(QString password MEMBER _password NOTIFY changed)
    Q_PROPERTY(QString name MEMBER _name NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString lead READ lead NOTIFY changed)
    Q_PROPERTY(QString passwordLabel READ passwordLabel NOTIFY changed)
    Q_PROPERTY(QString button READ button NOTIFY changed)
    // "Email me a code instead" and "Forgot password?" need an address and no running request.
    Q_PROPERTY(bool canUseEmail READ canUseEmail NOTIFY changed)

public:
    enum Mode { SignIn, SignUp, Code, Reset };
    Q_ENUM(Mode)

    explicit AccountSheetController(QObject* parent = nullptr);

    Mode mode() const { return _mode; }
    void setMode(Mode mode);
    QString codeKind() const { return _codeKind; }
    bool busy() const { return _busy; }
    QString error() const { return _error; }
    QString info() const { return _info; }
    QString code() const { return _code; }
    // In code mode the sixth character sends the code at once.
    void setCode(const QString& code);
    QString title() const;
    QString lead() const;
    QString passwordLabel() const;
    QString button() const;
    bool canUseEmail() const;

    // The main button; ignored while a request runs.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void codeInstead();
    Q_INVOKABLE void forgot();
    // Back to signing in, forgetting the message and the error.
    Q_INVOKABLE void differentEmail();

Q_SIGNALS:
    void changed();
    // Signed in: the sheet closes.
    void finished();

private:
    // What follows a request that succeeded.
    enum class Then { SignedIn, PasswordSignIn, LoginCode, VerifyCode, ResetCode };
    void run(Then then, QCoro::Task<void> request);
    QCoro::Task<void> follow(Then then, QString email, QCoro::Task<void> request);
    void apply(Then then, const QString& email);
    void enterCode(const QString& kind, const QString& info);
    QString trimmedEmail() const { return _email.trimmed(); }

    Mode _mode = SignIn;
    QString _codeKind = QStringLiteral("login");
    bool _busy = false;
    QString _error;
    QString _info;
    QString _email;
    QString _password;
    QString _name;
    QString _code;
};
