// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_instance.h"

#include "platform/prefs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QTextStream>
#include <QThread>
#include <QWindow>

#include <sys/un.h>

#include <algorithm>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "mirsa.instance", QtWarningMsg)

// A later launch sends "raise" and the launcher's activation token on one line; the holder
// answers "raised" once it has asked for its window to come to the front.
constexpr char request[] = "raise";
constexpr char answer[] = "raised";
constexpr qsizetype longestLine = 512;
// How long a later launch waits for the holder, which may still be loading its state.
constexpr int answerWithinMs = 20000;

// The token that lets a window take the focus under Wayland, as the launcher gave it to this
// process; empty when there is none or it is not a plain token.
QByteArray token(QByteArray given)
{
    const bool plain = given.size() <= 256 && std::all_of(given.cbegin(), given.cend(), [](char c) {
                           return c > ' ' && c < 0x7f;
                       });
    return plain ? given : QByteArray();
}

// A window not shown yet (the state still loading) comes up in front of its own accord.
void raiseWindows(const QByteArray& activationToken)
{
    int raised = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || window->transientParent()) continue;
        // Qt's Wayland plugin hands this token to the compositor with the activation request.
        if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken);
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->raise();
        window->requestActivate();
        ++raised;
    }
    qCInfo(lcInstance) << "a later launch asked for the window:" << raised
                       << "brought to the front";
}

// The first launch's side: holds the lock for the life of the process and answers later ones.
class Holder : public QObject {
public:
    Holder(std::unique_ptr<QLockFile> lock, const QString& path)
        : QObject(qApp)
        , _lock(std::move(lock))
    {
        _server.setSocketOptions(QLocalServer::UserAccessOption);
        connect(&_server, &QLocalServer::newConnection, this, &Holder::accept);
        // A socket left by a window that crashed answers no one; the lock says it is ours now.
        QLocalServer::removeServer(path);
        if (_server.listen(path))
            qCInfo(lcInstance).noquote() << "listening on" << path;
        else
            qCWarning(lcInstance).noquote()
                << "a later launch cannot reach this window:" << _server.errorString();
    }

private:
    void accept()
    {
        while (QLocalSocket* socket = _server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [socket] { read(socket); });
        }
    }

    static void read(QLocalSocket* socket)
    {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > longestLine) socket->abort();
            return;
        }
        const QList<QByteArray> words = socket->readLine(longestLine).trimmed().split(' ');
        if (words.first() == request) {
            raiseWindows(token(words.value(1)));
            socket->write(QByteArray(answer) + '\n');
        }
        socket->disconnectFromServer();
    }

    std::unique_ptr<QLockFile> _lock;
    QLocalServer _server;
};

// The later launch's side.
int handOver(const QString& path, qint64 holderPid)
{
    QLocalSocket socket;
    const QDeadlineTimer deadline(answerWithinMs);
    // The holder may have taken the lock a moment ago and not be listening yet.
    socket.connectToServer(path);
    while (!socket.waitForConnected(int(deadline.remainingTime())) && !deadline.hasExpired()) {
        QThread::msleep(50);
        socket.connectToServer(path);
    }
    if (socket.state() == QLocalSocket::ConnectedState) {
        socket.write(QByteArray(request) + ' ' + token(qgetenv("XDG_ACTIVATION_TOKEN")) + '\n');
        while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
        }
        if (socket.readLine(longestLine).trimmed() == answer) {
            QTextStream(stdout)
                << "mirsa is already running; its window was brought to the front.\n";
            return 0;
        }
    }
    QTextStream(stderr) << "mirsa: another mirsa (process " << holderPid
                        << ") has these preferences open but did not answer\n";
    return 1;
}

} // namespace

namespace single_instance {

std::optional<int> claim()
{
    const QDir dir(prefs::supportDir());
    const QString path = dir.filePath(QStringLiteral("window.socket"));
    if (!dir.mkpath(QStringLiteral("."))) {
        qCWarning(lcInstance).noquote()
            << "cannot make" << dir.path() << "- opening a window anyway";
        return std::nullopt;
    }
    // Every launch on this directory sees the same length, so none of them takes part.
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        qCWarning(lcInstance).noquote()
            << "the path" << path
            << "is too long for a local socket; a later launch opens a second window";
        return std::nullopt;
    }
    auto lock = std::make_unique<QLockFile>(dir.filePath(QStringLiteral("window.lock")));
    // Stale only once its process has ended, however long the window has been open.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        new Holder(std::move(lock), path);
        return std::nullopt;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        qCWarning(lcInstance).noquote()
            << "cannot lock" << lock->fileName() << "- opening a window anyway";
        return std::nullopt;
    }
    qint64 pid = 0;
    QString host, app;
    lock->getLockInfo(&pid, &host, &app);
    return handOver(path, pid);
}

} // namespace single_instance
