// SPDX-License-Identifier: GPL-3.0-or-later
// One window per set of preferences, with real mirsa processes: a later launch on the same
// support directory brings the first window to the front and ends, with no session bus.
#include "support/run_mirsa.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString listening = QStringLiteral("mirsa.instance: listening on");
const QString shown = QStringLiteral("mirsa.startup: first frame");
const QString raised =
    QStringLiteral("a later launch asked for the window: 1 brought to the front");

QHash<QString, QString> envFor(const QTemporaryDir& home)
{
    QHash<QString, QString> env{
        {"MIRSA_HOME", home.path()},
        {"QT_LOGGING_RULES", "mirsa.instance.info=true;mirsa.startup.info=true"},
    };
    // The window's own requests go to a closed port.
    for (const char* service :
         {"CINEMETA", "OPENSUBTITLES", "TMDB", "TMDB_IMAGE", "FREQ", "FREQ2016", "ACCOUNT"})
        env.insert(QStringLiteral("MIRSA_%1_BASE").arg(QLatin1String(service)),
                   QStringLiteral("http://127.0.0.1:9"));
    return env;
}

// The app with its window, run until the test ends it; its log collects as it runs.
class Window {
public:
    explicit Window(const QTemporaryDir& home)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        const auto env = envFor(home);
        for (auto it = env.cbegin(); it != env.cend(); ++it)
            e.insert(it.key(), it.value());
        _process.setProcessEnvironment(e);
        QObject::connect(&_process, &QProcess::readyReadStandardError,
                         [this] { _log += QString::fromUtf8(_process.readAllStandardError()); });
        _process.start(QStringLiteral(MIRSA_BINARY), {});
    }
    ~Window()
    {
        if (_process.state() == QProcess::NotRunning) return;
        _process.terminate();
        if (!_process.waitForFinished(20000)) _process.kill();
        _process.waitForFinished();
    }
    // Waits until the log has `line`; false when the process ends or a minute passes first.
    bool logged(const QString& line)
    {
        return QTest::qWaitFor([&] { return _log.contains(line) || !running(); }, 60000) &&
               _log.contains(line);
    }
    bool running() const { return _process.state() != QProcess::NotRunning; }
    // Ends it as a crash would, leaving its lock and socket behind.
    void crash()
    {
        _process.kill();
        _process.waitForFinished();
    }
    const QString& log() const { return _log; }

private:
    QProcess _process;
    QString _log;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void laterLaunchRaisesTheWindow();
    void commandsRunBesideTheWindow();
    void crashedWindowIsReplaced();
    void otherPreferencesOpenTheirOwnWindow();
};

void TestSingleInstance::laterLaunchRaisesTheWindow()
{
    QTemporaryDir home;
    Window first(home);
    QVERIFY2(first.logged(shown), qPrintable(first.log()));

    const CliRun second = runMirsa({}, envFor(home));
    QCOMPARE(second.code, 0);
    QCOMPARE(second.out,
             QStringLiteral("mirsa is already running; its window was brought to the front.\n"));
    // It never opened a window of its own, nor claimed the directory.
    QVERIFY2(!second.err.contains(listening) && !second.err.contains(shown),
             qPrintable(second.err));
    QVERIFY2(first.logged(raised), qPrintable(first.log()));
    QVERIFY(first.running());

    // And again: the first keeps answering.
    QCOMPARE(runMirsa({}, envFor(home)).code, 0);
    QVERIFY(QTest::qWaitFor([&] { return first.log().count(raised) == 2; }, 60000));
}

void TestSingleInstance::commandsRunBesideTheWindow()
{
    QTemporaryDir home;
    Window window(home);
    QVERIFY2(window.logged(listening), qPrintable(window.log()));

    const QString srt = QDir(home.path()).filePath(QStringLiteral("line.srt"));
    QFile f(srt);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("1\n00:00:01,000 --> 00:00:04,000\nHallo.\n");
    f.close();
    const CliRun cues = runMirsa({QStringLiteral("cues"), srt}, envFor(home));
    QCOMPARE(cues.code, 0);
    QCOMPARE(cues.out.trimmed(), QStringLiteral(R"([{"start":1000,"end":4000,"text":"Hallo."}])"));
    const CliRun version = runMirsa({QStringLiteral("--version")}, envFor(home));
    QCOMPARE(version.code, 0);
    QVERIFY(version.out.startsWith(QStringLiteral("mirsa ")));
    QVERIFY(!window.log().contains(QStringLiteral("a later launch asked")));
}

void TestSingleInstance::crashedWindowIsReplaced()
{
    QTemporaryDir home;
    {
        Window crashed(home);
        QVERIFY2(crashed.logged(listening), qPrintable(crashed.log()));
        crashed.crash();
    }
    QVERIFY(QFile::exists(QDir(home.path()).filePath(QStringLiteral("window.lock"))));
    QVERIFY(QFile::exists(QDir(home.path()).filePath(QStringLiteral("window.socket"))));

    Window next(home);
    QVERIFY2(next.logged(shown), qPrintable(next.log()));
    const CliRun later = runMirsa({}, envFor(home));
    QCOMPARE(later.code, 0);
    QVERIFY2(next.logged(raised), qPrintable(next.log()));
}

void TestSingleInstance::otherPreferencesOpenTheirOwnWindow()
{
    QTemporaryDir one, other;
    Window first(one);
    QVERIFY2(first.logged(listening), qPrintable(first.log()));
    Window second(other);
    QVERIFY2(second.logged(listening + QLatin1Char(' ') + other.path()), qPrintable(second.log()));
    QVERIFY(first.running() && second.running());
    QVERIFY(!first.log().contains(QStringLiteral("a later launch asked")));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
