// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/account.h"

#include "services/endpoints.h"
#include "services/net.h"
#include "services/net_reply.h"
#include "services/store.h"

using namespace jsonr;

namespace {

// The server expects this device name from every sign-in.
const char* const deviceName = "macos app";

// The third argument goes under the field name given in secretKey, so one builder serves both
// kinds of sign-in: signIn() passes "password", while verify() and codeSignIn() pass "code". With
// "code" and "1234" the body holds email, code "1234" and device.
Json credentials(const QString& email, const QString& secretKey, const QString& secret)
{
    return {{"email", sstr(email)}, {sstr(secretKey), sstr(secret)}, {"device", deviceName}};
}

} // namespace

Account& Account::instance()
{
    // Made on the first call and never deleted, so the reference handed out stays valid until the
    // process ends.
    static auto* account = new Account(app());
    return *account;
}

Account::Account(AppState& state)
    : _state(state)
{
    // The app state's own syncs go through this runner with first left at false. The lambda holds
    // a bare this, so the account must live as long as the state may call it.
    _state.setSyncRunner([this]() -> QCoro::Task<void> { co_await sync(); });
}

// The parameters are taken by value because the coroutine's frame has to own them while the
// request is under way. A timeout, a lost connection or a status from 400 up leaves here as
// AccountError with text fit for display; other exceptions from net::send pass through unchanged.
QCoro::Task<Json> Account::_call(QByteArray method, QString path, Json body, QString session)
{
    QNetworkRequest req(QUrl(endpoints::base(endpoints::Endpoint::Account) + "/api" + path));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!session.isEmpty()) req.setRawHeader("Authorization", "Bearer " + session.toUtf8());
    net::Call call{.request = req,
                   .method = method,
                   .body = QByteArray::fromStdString(body.is_null() ? "{}" : body.dump()),
                   .timeout = timeout};
    net::Answer reply;
    try {
        reply = co_await net::send(std::move(call));
    } catch (const TimeoutFail&) {
        throw AccountError(QStringLiteral("mirsa’s server didn’t answer. Check your connection."));
    } catch (const ConnectionFail&) {
        throw AccountError(QStringLiteral("No connection to mirsa’s server."));
    }
    const int status = reply.status;
    Json answer = jsonr::parse(reply.body);
    // Anything but an object becomes an empty one, so the lookups here and in the callers can rely
    // on find(). A 502 whose body is a JSON list, for example, ends as "Something went wrong
    // (502)."
    if (!answer.is_object()) answer = Json::object();
    if (status < 400) co_return answer;
    const auto detail = answer.find("detail");
    // The server's own wording becomes the error text. sync() searches that text to recognise an
    // ended session, so rewording it here would break that check.
    if (detail != answer.end() && !detail->is_null()) throw AccountError(*toText(&*detail));
    throw AccountError(QStringLiteral("Something went wrong (%1).").arg(status));
}

// Reads answer only before its co_await, and the callers keep the temporary alive until this
// finishes. A missing user clears the email and name rather than keeping those of an earlier
// account.
QCoro::Task<void> Account::_signedIn(const Json& answer)
{
    Profile p = _state.profile();
    p.session = str(answer, "session");
    const Json* user = field(answer, "user");
    p.accountEmail = user && user->is_object() ? str(*user, "email") : QString();
    p.accountName = user && user->is_object() ? str(*user, "name") : QString();
    // Has to come before the sync, which takes its session from the stored profile and returns at
    // once when that is empty.
    _state.updateProfile(p);
    co_await sync(true);
}

QCoro::Task<void> Account::signIn(QString email, QString password)
{
    co_await _signedIn(co_await _call("POST", "/login", credentials(email, "password", password)));
}

// Stores no session: the learner is signed in only once verify() has sent the code.
QCoro::Task<Json> Account::signUp(QString email, QString password, QString name)
{
    const Json body{{"email", sstr(email)}, {"password", sstr(password)}, {"name", sstr(name)}};
    co_return co_await _call("POST", "/signup", body);
}

QCoro::Task<void> Account::verify(QString email, QString code)
{
    co_await _signedIn(co_await _call("POST", "/verify", credentials(email, "code", code)));
}

QCoro::Task<Json> Account::sendCode(QString email, std::optional<QString> name)
{
    // Without a name the field is left out altogether rather than sent as null.
    Json body{{"email", sstr(email)}};
    if (name) body["name"] = sstr(*name);
    co_return co_await _call("POST", "/magic", body);
}

QCoro::Task<void> Account::codeSignIn(QString email, QString code)
{
    co_await _signedIn(co_await _call("POST", "/magic/verify", credentials(email, "code", code)));
}

QCoro::Task<Json> Account::forgot(QString email)
{
    const Json body{{"email", sstr(email)}};
    co_return co_await _call("POST", "/forgot", body);
}

QCoro::Task<void> Account::reset(QString email, QString code, QString password)
{
    Json body{{"email", sstr(email)},
              {"code", sstr(code)},
              {"password", sstr(password)},
              {"device", deviceName}};
    co_await _signedIn(co_await _call("POST", "/reset", body));
}

// Clears the local profile first and tells the server afterwards, so signing out works without a
// connection too.
QCoro::Task<void> Account::signOut()
{
    Profile p = _state.profile();
    // Kept aside because /logout still needs the session after the profile has lost it.
    const QString old = p.session;
    p.session.clear();
    p.accountEmail.clear();
    p.accountName.clear();
    _state.updateProfile(p);
    // With no session there is nothing to end on the server, so a repeated sign-out sends no
    // request.
    if (old.isEmpty()) co_return;
    try {
        co_await _call("POST", "/logout", Json::object(), old);
    } catch (const Failure&) {
        // Signed out here in any case.
    }
}

QCoro::Task<void> Account::deleteAccount()
{
    // A failure here throws before signOut(), so the learner stays signed in when the server did
    // not confirm. After a success, signOut() ignores a refused /logout.
    co_await _call("POST", "/delete", Json::object(), _state.profile().session);
    co_await signOut();
}

// Fetches and merges the server's data, then uploads the result. Without a session, or while
// another sync runs, it does nothing. Account errors end up in lastError; other exceptions reach
// the caller.
QCoro::Task<void> Account::sync(bool first)
{
    const QString session = _state.profile().session;
    if (session.isEmpty() || _syncing) co_return;
    // Set before the first co_await, so a second call made while this one is suspended turns back
    // above.
    _syncing = true;
    _lastError.reset();
    Q_EMIT changed();
    bool expired = false;
    try {
        const Json answer = co_await _call("GET", "/sync", Json::object(), session);
        if (const auto data = answer.find("data"); data != answer.end() && data->is_object())
            _state.importSync(*data, first);
        // Exported only after the import, so the upload includes what was just taken in. If the
        // GET fails, control never gets here and the server's copy is not overwritten.
        const Json body{{"data", _state.exportSync()}};
        co_await _call("PUT", "/sync", body, session);
        _lastSync = QDateTime::currentDateTime();
    } catch (const AccountError& e) {
        _lastError = e.detail;
        expired = e.detail.contains(QLatin1String("sign in again"));
    } catch (...) {
        // The flag must be cleared on this path as well, or no later sync would ever start.
        _syncing = false;
        Q_EMIT changed();
        throw;
    }
    _syncing = false;
    Q_EMIT changed();
    // C++ allows no co_await inside a catch block, so the handler only notes the expiry and the
    // sign-out happens here. lastError stays set and still tells the learner why.
    if (expired) co_await signOut();
}
