// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/profile/account_sheet_controller.h"

#include "services/account.h"
#include "services/store.h"
#include "ui/shell/messages.h"

#include <QPointer>

namespace {

// Gives requests that answer with JSON the type run() accepts. The answer is dropped, but an
// exception still passes through to follow(), which turns it into the error shown.
QCoro::Task<void> withoutAnswer(QCoro::Task<Json> request)
{
    co_await request;
}

QString codeSentTo(const QString& email)
{
    return QStringLiteral("We’ve emailed a 6-digit code to ") + email + QLatin1Char('.');
}

} // namespace

AccountSheetController::AccountSheetController(QObject* parent)
    : QObject(parent)
    , _name(app().profile().name)
{}

void AccountSheetController::setMode(Mode mode)
{
    if (mode == _mode) return;
    _mode = mode;
    // An error of the other mode says nothing about this one.
    _error.clear();
    Q_EMIT changed();
}

void AccountSheetController::setCode(const QString& code)
{
    if (code == _code) return;
    _code = code;
    Q_EMIT changed();
    // Sent only after the code is stored and announced, because submit() reads _code. Reset mode
    // is left out: there the code goes together with a new password, so the button has to send
    // both.
    if (_mode == Code && _code.size() == 6) submit();
}

QString AccountSheetController::title() const
{
    switch (_mode) {
    case SignIn: return QStringLiteral("Sign in to mirsa");
    case SignUp: return QStringLiteral("Make a mirsa account");
    case Code: return QStringLiteral("Check your email");
    case Reset: return QStringLiteral("Choose a new password");
    }
    return {};
}

QString AccountSheetController::lead() const
{
    // The message left by the last request takes the place of the general text.
    if (!_info.isEmpty()) return _info;
    if (_mode == SignUp)
        return QStringLiteral("Keeps your levels, words and what you’re watching in sync on every "
                              "device. Your streaming links and keys stay on this device.");
    return QStringLiteral("Sign in with your password, or get a code by email.");
}

QString AccountSheetController::passwordLabel() const
{
    return _mode == Reset ? QStringLiteral("New password") : QStringLiteral("Password");
}

QString AccountSheetController::button() const
{
    switch (_mode) {
    case SignIn: return QStringLiteral("Sign in");
    case SignUp:
        // The same test as in submit(): an empty password means a code is requested, a filled one
        // that an account is made. Change both together.
        return _password.isEmpty() ? QStringLiteral("Email me a code")
                                   : QStringLiteral("Make account");
    case Code: return QStringLiteral("Continue");
    case Reset: return QStringLiteral("Save and sign in");
    }
    return {};
}

bool AccountSheetController::canUseEmail() const
{
    return !_busy && !trimmedEmail().isEmpty();
}

void AccountSheetController::submit()
{
    // setCode() also calls this, so the guard covers typing as well as the button. Two requests at
    // once would share _busy and _error, and the first to end would clear the flag for both.
    if (_busy) return;
    Account& account = Account::instance();
    const QString email = trimmedEmail();
    switch (_mode) {
    case SignIn: run(Then::PasswordSignIn, account.signIn(email, _password)); break;
    case SignUp:
        // Both ways lead to the code screen, but with a different kind: a new account's code
        // confirms the address, the other signs in directly.
        if (!_password.isEmpty())
            run(Then::VerifyCode, withoutAnswer(account.signUp(email, _password, _name.trimmed())));
        else
            run(Then::LoginCode, withoutAnswer(account.sendCode(email, _name.trimmed())));
        break;
    case Code:
        // The kind was set by enterCode() when the code was requested; it picks the matching call
        // for the same six characters.
        run(Then::SignedIn, _codeKind == QLatin1String("verify")
                                ? account.verify(email, _code)
                                : account.codeSignIn(email, _code));
        break;
    case Reset: run(Then::SignedIn, account.reset(email, _code, _password)); break;
    }
}

void AccountSheetController::codeInstead()
{
    if (!canUseEmail()) return;
    run(Then::LoginCode, withoutAnswer(Account::instance().sendCode(trimmedEmail())));
}

void AccountSheetController::forgot()
{
    if (!canUseEmail()) return;
    run(Then::ResetCode, withoutAnswer(Account::instance().forgot(trimmedEmail())));
}

void AccountSheetController::differentEmail()
{
    // The address, password and name typed so far are kept.
    _mode = SignIn;
    _info.clear();
    _error.clear();
    Q_EMIT changed();
}

void AccountSheetController::run(Then then, QCoro::Task<void> request)
{
    _busy = true;
    _error.clear();
    Q_EMIT changed();
    // The address is fixed now: the field can be edited while the request runs, and the message
    // must name the address that was used.
    follow(then, trimmedEmail(), std::move(request));
}

// Address and request are taken by value so that they live in the coroutine's frame; a reference
// to run()'s temporary would dangle after the first suspension.
QCoro::Task<void> AccountSheetController::follow(Then then, QString email,
                                                 QCoro::Task<void> request)
{
    // Taken before the wait, since the controller can be deleted during it. After the wait no
    // member may be touched until this has been checked.
    QPointer self(this);
    std::optional<QString> failure;
    try {
        co_await request;
    } catch (const AccountError& e) {
        failure = e.detail;
    } catch (const Failure& f) {
        failure = f.text();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self) co_return; // the sheet was closed meanwhile
    _busy = false;
    const bool signedIn = !failure && (then == Then::SignedIn || then == Then::PasswordSignIn);
    // An unconfirmed address is recognised by the opening words of the failure text. If that
    // wording changes, the sheet shows the text as a plain error instead of moving on to the code.
    if (!failure)
        apply(then, email);
    else if (then == Then::PasswordSignIn && failure->startsWith("Confirm your email"))
        // The account exists but its address was never confirmed: the code completes it.
        enterCode(QStringLiteral("verify"), QStringLiteral("We’ve emailed a code to ") + email +
                                                QStringLiteral(" to confirm it’s yours."));
    else
        _error = *failure;
    // One signal after mode, texts and busy flag are all settled, so QML never sees a half-changed
    // sheet. It goes out on failure too, to show the error and enable the buttons again.
    Q_EMIT changed();
    if (!signedIn) co_return;
    Messages::instance().show(QStringLiteral("Signed in as ") + app().profile().accountEmail +
                                  QStringLiteral(". Your progress now syncs."),
                              4000);
    Q_EMIT finished(); // last: closing the sheet may delete this controller
}

void AccountSheetController::apply(Then then, const QString& email)
{
    // The two sign-ins change nothing on the sheet; follow() ends them with the message and
    // finished().
    switch (then) {
    case Then::SignedIn:
    case Then::PasswordSignIn: break;
    case Then::LoginCode: enterCode(QStringLiteral("login"), codeSentTo(email)); break;
    case Then::VerifyCode: enterCode(QStringLiteral("verify"), codeSentTo(email)); break;
    case Then::ResetCode:
        // _codeKind stays as it was, because submit() does not read it in this mode.
        _mode = Reset;
        _code.clear();
        _info = QStringLiteral("If there’s an account for ") + email +
                QStringLiteral(", we’ve emailed it a code.");
        break;
    }
}

void AccountSheetController::enterCode(const QString& kind, const QString& info)
{
    // The fields are set directly, not through setMode() and setCode(), which would each emit
    // changed(); follow() emits it once afterwards. The old code is emptied so that the new one is
    // typed from its first character.
    _codeKind = kind;
    _mode = Code;
    _code.clear();
    _info = info;
}
