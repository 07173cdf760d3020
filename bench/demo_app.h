// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The app binary run as the learner runs it, against the demo catalogue served by
// mirsa-demo-server in a process of its own (so neither its work nor its memory is counted),
// in a fresh support directory whose profile holds a TMDB key so the shelves fill. No session
// bus: the key stays in memory and the user's keyring is never asked.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

#include <optional>

namespace bench {

class DemoServer {
public:
    // Starts the server; ok() is false when it did not print its addresses.
    explicit DemoServer(const QStringList& args = {})
    {
        _server.start(QStringLiteral(DEMO_SERVER), args);
        while (!_ready && _server.waitForReadyRead(10000))
            while (_server.canReadLine()) {
                const QString line = QString::fromUtf8(_server.readLine()).trimmed();
                if (line.startsWith(QLatin1String("export "))) _env << line.section(u' ', 1);
                if (line == QLatin1String("# ready")) _ready = true;
            }
    }
    ~DemoServer()
    {
        _server.kill();
        _server.waitForFinished();
    }
    bool ok() const { return _ready; }
    // MIRSA_<NAME>_BASE=<address> lines.
    const QStringList& env() const { return _env; }
    // Posters sent so far, when started with --count-posters.
    int postersServed()
    {
        const QByteArray counted = "# posters served: ";
        while (_server.canReadLine()) {
            const QByteArray line = _server.readLine().trimmed();
            if (line.startsWith(counted)) _posters = line.mid(counted.size()).toInt();
        }
        return _posters;
    }

private:
    QProcess _server;
    QStringList _env;
    bool _ready = false;
    int _posters = 0;
};

// The environment for a child drawing on this display and logging its start-up milestones.
inline QProcessEnvironment demoEnv(const DemoServer& server)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("mirsa.startup.info=true"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent"));
    for (const QString& line : server.env())
        env.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    return env;
}

// A child program that counts as started once it logs "first frame".
class Child {
public:
    explicit Child(const QString& program, const QProcessEnvironment& env)
    {
        _child.setProcessEnvironment(env);
        _child.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&_child, &QProcess::readyRead, [this] {
            _output += _child.readAll();
            if (_output.size() > 65536) _output = _output.right(16384);
        });
        _clock.start();
        _child.start(program, {});
    }
    ~Child()
    {
        _child.terminate();
        if (!_child.waitForFinished(10000)) {
            _child.kill();
            _child.waitForFinished();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Milliseconds from the spawn to the "first frame" line; none within 60 s or when it ended.
    std::optional<double> firstFrame()
    {
        QEventLoop loop;
        std::optional<double> ms;
        auto seen = [&] {
            if (!ms && _output.contains("first frame")) {
                ms = double(_clock.nsecsElapsed()) / 1e6;
                loop.quit();
            }
        };
        const auto read =
            QObject::connect(&_child, &QProcess::readyRead, &loop, seen, Qt::QueuedConnection);
        QObject::connect(&_child, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        seen();
        if (!ms) loop.exec();
        QObject::disconnect(read);
        if (!ms)
            QTextStream(stderr) << _child.program() << " showed no first frame:\n"
                                << _output.right(2000);
        return ms;
    }
    qint64 pid() const { return _child.processId(); }
    // A figure from /proc/<pid>/status ("VmRSS" …) in MiB; 0 when unreadable.
    double statusMb(const QByteArray& field) const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
        if (!status.open(QIODevice::ReadOnly)) return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field + ':'))
                return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
        return 0;
    }
    // Seconds of CPU (user and system, all threads) it has used so far.
    double cpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!stat.open(QIODevice::ReadOnly)) return 0;
        const QByteArray text = stat.readAll();
        // Fields after the command name, which is in parentheses and may hold spaces.
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return (f.value(11).toDouble() + f.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }

private:
    QProcess _child;
    QByteArray _output;
    QElapsedTimer _clock;
};

// A fresh support directory whose only profile has a TMDB key, for MIRSA_HOME.
class DemoHome {
public:
    DemoHome()
    {
        QSettings prefs(_dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat);
        prefs.setValue(QStringLiteral("profiles"),
                       QStringLiteral(R"([{"id":"p1","name":"Me","tmdb":"demo-key"}])"));
    }
    QString path() const { return _dir.path(); }
    QProcessEnvironment env(QProcessEnvironment base) const
    {
        base.insert(QStringLiteral("MIRSA_HOME"), _dir.path());
        return base;
    }

private:
    QTemporaryDir _dir;
};

} // namespace bench
