// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// mirsa's account server as the app speaks to it, in memory: accounts, e-mailed codes (kept
// for the test to read), sessions and one stored sync document per account.

#include "support/fake_server.h"

#include <QHash>

class AccountServer {
public:
    AccountServer();
    // http://127.0.0.1:<port>; the API is below /api.
    QString base() const { return http.base(); }

    // The last code "e-mailed" to an address.
    QString codeFor(const QString& email) const { return _codes.value(email); }
    // The stored sync document of an account, or null.
    nlohmann::ordered_json document(const QString& email) const { return _docs.value(email); }
    void addAccount(const QString& email, const QString& password, const QString& name);
    // Ends every session, as an expiry on the server would.
    void expireSessions() { _sessions.clear(); }

    FakeServer http; // requests as recorded; routes added here override the server's own

private:
    using Json = nlohmann::ordered_json;
    struct User {
        QString password;
        QString name;
        bool confirmed = false;
    };
    FakeServer::Response signedIn(const QString& email);
    std::optional<QString> userOf(const FakeServer::Request& r) const;
    QString newCode(const QString& email);

    QHash<QString, User> _users;
    QHash<QString, QString> _codes;
    QHash<QString, QString> _sessions; // token -> email
    QHash<QString, Json> _docs;
    int _counter = 0;
};
