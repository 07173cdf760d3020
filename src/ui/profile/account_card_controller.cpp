// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/profile/account_card_controller.h"

#include "services/account.h"
#include "services/store.h"

#include <QLocale>

namespace {

// Requests whose outcome the card shows through the account's state, not through its answer.
QCoro::Task<void> quietly(QCoro::Task<void> request)
{
    // The callers drop the returned task. A QCoro coroutine starts at once and runs on without it,
    // so the catch has to be in here: nobody is left to receive an exception.
    try {
        co_await request;
    } catch (const std::exception&) {
        // A failed sync keeps its text in the account's lastError; the rest show nothing.
    }
}

} // namespace

QString syncStatus(bool syncing, const QString& lastError, const QDateTime& lastSync)
{
    // The order sets what wins: a running sync hides the last error, and an error hides the time
    // of the last success.
    if (syncing) return QStringLiteral("Syncing…");
    if (!lastError.isEmpty()) return lastError;
    if (!lastSync.isValid()) return QStringLiteral("Signed in");
    return QStringLiteral("Synced ") +
           QLocale::system().toString(lastSync.toLocalTime().time(), QLocale::ShortFormat);
}

AccountCardController::AccountCardController(QObject* parent)
    : QObject(parent)
{
    // The properties draw on both the active profile and the account service, so either one
    // changing makes QML read them all again.
    connect(&app(), &AppState::activeChanged, this, &AccountCardController::changed);
    connect(&Account::instance(), &Account::changed, this, &AccountCardController::changed);
}

bool AccountCardController::signedIn() const
{
    return !app().profile().session.isEmpty();
}

QString AccountCardController::email() const
{
    return app().profile().accountEmail;
}

QString AccountCardController::status() const
{
    const Account& a = Account::instance();
    // No error becomes an empty string, which syncStatus() takes as none.
    return syncStatus(a.syncing(), a.lastError().value_or(QString()), a.lastSync());
}

bool AccountCardController::syncing() const
{
    return Account::instance().syncing();
}

void AccountCardController::syncNow()
{
    quietly(Account::instance().sync());
}

void AccountCardController::signOut()
{
    quietly(Account::instance().signOut());
}

void AccountCardController::deleteAccount()
{
    quietly(Account::instance().deleteAccount());
}
