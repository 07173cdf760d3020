// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen_saver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>

// Turns a wish for a lit display into Inhibit and UnInhibit calls on the session bus. setActive()
// records the wish in _wanted; _pending covers the time until the service answers, and _cookie
// holds its answer, which UnInhibit must hand back. Since the wish can change while a call is
// under way, the answer is checked against _wanted when it arrives.
Q_LOGGING_CATEGORY(lcScreenSaver, "mirsa.screensaver", QtInfoMsg)

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(service, path, service, method);
}

// Sent without waiting for a reply, so it also works from the destructor.
void sendUnInhibit(uint cookie)
{
    QDBusMessage msg = call(QStringLiteral("UnInhibit"));
    msg << cookie;
    QDBusConnection::sessionBus().send(msg);
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QString reason, QObject* parent)
    : QObject(parent)
    , _reason(std::move(reason))
{}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    if (_cookie) sendUnInhibit(*_cookie);
}

void ScreenSaverInhibitor::setActive(bool on)
{
    if (on == _wanted) return;
    _wanted = on;
    if (on)
        inhibit();
    else
        release();
}

void ScreenSaverInhibitor::inhibit()
{
    // At most one request is out or held at a time, so there is never a second cookie to give
    // back.
    if (_pending || _cookie) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage msg = call(QStringLiteral("Inhibit"));
    msg << QStringLiteral("mirsa") << _reason;
    _pending = true;
    // The watcher is not our child: when we are gone before the answer, it still gives the
    // cookie back, or the desktop would stay awake until the app quits.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, 5000));
    QPointer<ScreenSaverInhibitor> self(this);
    // The watcher is also the context object; with `this` there, the connection would end with the
    // inhibitor and a late cookie would be lost.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [self, watcher] {
        watcher->deleteLater();
        QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qCDebug(lcScreenSaver) << "no screen saver to inhibit:" << reply.error().message();
            if (self) {
                self->_pending = false;
                emit self->stateChanged();
            }
            return;
        }
        if (!self) {
            sendUnInhibit(reply.value());
            return;
        }
        self->_pending = false;
        self->_cookie = reply.value();
        // Switched on and off before the answer: release() found no cookie then, so cookie 7
        // arriving now is given back at once.
        if (!self->_wanted) self->release();
        emit self->stateChanged();
    });
}

void ScreenSaverInhibitor::release()
{
    // A pending Inhibit is given back when its answer comes (see inhibit()).
    if (!_cookie) return;
    // _cookie is emptied before the signal, so listeners already see that nothing is held.
    sendUnInhibit(*std::exchange(_cookie, std::nullopt));
    emit stateChanged();
}
