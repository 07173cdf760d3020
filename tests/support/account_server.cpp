// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/account_server.h"

namespace {

using Json = nlohmann::ordered_json;

// Parsing without exceptions yields a discarded value for malformed JSON. That, like an array or a
// bare string, becomes an empty object, so the handlers can look up fields without checking the
// body first.
Json bodyOf(const FakeServer::Request& r)
{
    Json j = Json::parse(r.body.toStdString(), nullptr, false);
    return j.is_object() ? j : Json::object();
}

// A missing field and one that is not a string both read as an empty string.
QString text(const Json& j, const char* key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                            : QString();
}

FakeServer::Response error(int status, const char* detail)
{
    return FakeServer::json({{"detail", detail}}, status);
}

} // namespace

AccountServer::AccountServer()
{
    // Wraps each handler with what the POST routes share: the /api prefix, the 405 for other
    // methods and the parsed body. The handler is captured by value because it must outlive this
    // call.
    const auto post = [this](const QString& path, auto handler) {
        http.route("/api" + path, [this, handler](const FakeServer::Request& r) {
            if (r.method != "POST") return error(405, "Method not allowed");
            return handler(bodyOf(r), r);
        });
    };
    post("/signup", [this](const Json& b, const FakeServer::Request&) {
        const QString email = text(b, "email");
        // An unconfirmed account blocks the address too, including one that /magic created.
        if (_users.contains(email)) return error(409, "An account with this email exists");
        _users.insert(email, {text(b, "password"), text(b, "name"), false});
        newCode(email);
        return FakeServer::json({{"ok", true}});
    });
    post("/verify", [this](const Json& b, const FakeServer::Request&) {
        const QString email = text(b, "email");
        if (!_users.contains(email) || text(b, "code") != _codes.value(email))
            return error(400, "That code is not right");
        // The check above has found the account, so operator[] changes it and cannot insert a
        // blank one.
        _users[email].confirmed = true;
        return signedIn(email);
    });
    post("/login", [this](const Json& b, const FakeServer::Request&) {
        const QString email = text(b, "email");
        const auto it = _users.constFind(email);
        if (it == _users.cend() || it->password != text(b, "password"))
            return error(401, "Wrong email or password");
        // Tested after the password, so a wrong password gets 401 whether or not the account is
        // confirmed.
        if (!it->confirmed) return error(403, "Confirm your email first");
        return signedIn(email);
    });
    post("/magic", [this](const Json& b, const FakeServer::Request&) {
        const QString email = text(b, "email");
        // An unknown address gets an unconfirmed account with no password; a known one keeps its
        // name and password.
        if (!_users.contains(email)) _users.insert(email, {{}, text(b, "name"), false});
        newCode(email);
        return FakeServer::json({{"ok", true}});
    });
    post("/magic/verify", [this](const Json& b, const FakeServer::Request&) {
        const QString email = text(b, "email");
        // Codes are kept per address, not per purpose: a later /signup, /magic or /forgot code
        // replaces the one expected here.
        if (!_users.contains(email) || text(b, "code") != _codes.value(email))
            return error(400, "That code is not right");
        _users[email].confirmed = true;
        return signedIn(email);
    });
    post("/forgot", [this](const Json& b, const FakeServer::Request&) {
        // An unknown address gets the same answer, but no code is made.
        if (_users.contains(text(b, "email"))) newCode(text(b, "email"));
        return FakeServer::json({{"ok", true}});
    });
    post("/reset", [this](const Json& b, const FakeServer::Request&) {
        const QString email = text(b, "email");
        if (!_users.contains(email) || text(b, "code") != _codes.value(email))
            return error(400, "That code is not right");
        _users[email].password = text(b, "password");
        // The reset confirms the account as well, so that a later /login with the new password
        // does not end in 403.
        _users[email].confirmed = true;
        return signedIn(email);
    });
    post("/logout", [this](const Json&, const FakeServer::Request& r) {
        // Cuts off "Bearer ", seven characters. An unknown token removes nothing and is still
        // answered with ok.
        _sessions.remove(QString::fromUtf8(r.header("authorization").mid(7)));
        return FakeServer::json({{"ok", true}});
    });
    post("/delete", [this](const Json&, const FakeServer::Request& r) {
        const auto email = userOf(r);
        if (!email) return error(401, "Your session has ended, please sign in again");
        _users.remove(*email);
        _docs.remove(*email);
        // Ends all sessions of this account and leaves the others. erase() returns the next
        // iterator, since the erased one can't be advanced.
        for (auto it = _sessions.begin(); it != _sessions.end();)
            it = it.value() == *email ? _sessions.erase(it) : std::next(it);
        return FakeServer::json({{"ok", true}});
    });
    http.route("/api/sync", [this](const FakeServer::Request& r) {
        const auto email = userOf(r);
        if (!email) return error(401, "Your session has ended, please sign in again");
        // An account that has stored nothing yet gets "data": null.
        if (r.method == "GET") return FakeServer::json({{"data", _docs.value(*email)}});
        if (r.method != "PUT") return error(405, "Method not allowed");
        const Json b = bodyOf(r);
        if (!b.contains("data") || !b["data"].is_object()) return error(422, "No data");
        // The new document replaces the old one whole; nothing is merged.
        _docs.insert(*email, b["data"]);
        return FakeServer::json({{"ok", true}});
    });
}

// The account is confirmed from the start, so it can log in without a code. An existing account
// with this email is overwritten.
void AccountServer::addAccount(const QString& email, const QString& password, const QString& name)
{
    _users.insert(email, {password, name, true});
}

QString AccountServer::newCode(const QString& email)
{
    // Stays within 100000 to 999999, so a code has six digits: with the counter at 1 it is 107919.
    // Session tokens advance the same counter.
    const QString code = QString::number(100000 + (++_counter * 7919) % 900000);
    _codes.insert(email, code);
    return code;
}

// The account must exist, because operator[] below would otherwise create it. Each call adds a
// session and leaves earlier ones valid.
FakeServer::Response AccountServer::signedIn(const QString& email)
{
    const QString token = QStringLiteral("session-%1").arg(++_counter);
    _sessions.insert(token, email);
    Json user{{"email", email.toStdString()}};
    if (!_users[email].name.isEmpty()) user["name"] = _users[email].name.toStdString();
    return FakeServer::json({{"session", token.toStdString()}, {"user", user}});
}

// Gives nothing when the header lacks the exact "Bearer " prefix or the token is not in _sessions,
// as after a logout or expireSessions().
std::optional<QString> AccountServer::userOf(const FakeServer::Request& r) const
{
    const QByteArray auth = r.header("authorization");
    if (!auth.startsWith("Bearer ")) return std::nullopt;
    const auto it = _sessions.constFind(QString::fromUtf8(auth.mid(7)));
    return it == _sessions.cend() ? std::nullopt : std::optional<QString>(*it);
}
