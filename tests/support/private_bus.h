// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private D-Bus session bus for one test: a dbus-daemon of its own, made the session bus of
// this process (and of the processes it starts) through DBUS_SESSION_BUS_ADDRESS. Create it
// before anything touches QDBusConnection::sessionBus().

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            _error = QStringLiteral("dbus-daemon is not installed");
            return;
        }
        _daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        if (!_daemon.waitForStarted(5000)) {
            _error = QStringLiteral("dbus-daemon did not start");
            return;
        }
        while (!_daemon.canReadLine() && _daemon.waitForReadyRead(5000)) {
        }
        _address = QString::fromUtf8(_daemon.readLine()).trimmed();
        if (_address.isEmpty()) {
            _error = QStringLiteral("dbus-daemon gave no address");
            return;
        }
        _previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", _address.toUtf8());
    }

    ~PrivateBus()
    {
        if (_daemon.state() != QProcess::NotRunning) {
            _daemon.terminate();
            if (!_daemon.waitForFinished(3000)) _daemon.kill();
            _daemon.waitForFinished(1000);
        }
        if (!_address.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", _previous);
    }

    bool ok() const { return _error.isEmpty(); }
    QString error() const { return _error; }
    QString address() const { return _address; }

private:
    QProcess _daemon;
    QString _address;
    QString _error;
    QByteArray _previous;
};
