// SPDX-License-Identifier: GPL-3.0-or-later
// `mirsa play`, the smoke test of the player layer, run as the learner's shell would.
#include "support/run_mirsa.h"
#include "support/test_media.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the mirsa play command on a generated media file and checks its track list, subtitle lines,
// error messages and exit codes. The media is made once, before the tests, and they share its
// path. Cases where the command ends by itself go through mirsa(); the playback test drives its
// own QProcess, because it must read output while the player runs and then stop it.
CliRun mirsa(const QStringList& args)
{
    return runMirsa(args, {}, 30000);
}

} // namespace

class TestCliPlay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void printsBothSubtitleLines();
    void missingFileFailsInOneLine();
    void fileAddressFailsInOneLine();
    void usage();

private:
    QTemporaryDir _dir;
    QString _media;
};

void TestCliPlay::initTestCase()
{
    // A skip here skips the whole class, including the usage tests that open no window.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("no X display for the play window (run under xvfb-run)");
    const testmedia::Made made = testmedia::make(_dir.path());
    QVERIFY2(!made.path.isEmpty(), qPrintable(made.error));
    _media = made.path;
}

void TestCliPlay::printsBothSubtitleLines()
{
    QProcess p;
    p.setProgram(QStringLiteral(MIRSA_BINARY));
    p.setArguments(
        {QStringLiteral("play"), _media, QStringLiteral("--start"), QStringLiteral("5.5")});
    p.start();
    QVERIFY(p.waitForStarted());
    QString out;
    QElapsedTimer clock;
    clock.start();
    // Output is gathered across reads, since a line may arrive in pieces, and the loop ends once
    // both subtitles are in or 20 seconds have passed.
    while (clock.elapsed() < 20000 &&
           !(out.contains("Wie geht es dir?") && out.contains("How are you?"))) {
        p.waitForReadyRead(200);
        out += QString::fromUtf8(p.readAllStandardOutput());
        // Tested after the read, so the last output of a process that has ended is still kept.
        if (p.state() == QProcess::NotRunning) break;
    }
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Playback may still be going on, so the test stops it and leaves the exit code unchecked.
    p.terminate();
    p.waitForFinished(5000);
    QVERIFY2(out.contains("audio tracks: 1 ger, 2 eng; subtitle tracks: 1 ger, 2 eng"),
             qPrintable(out + err));
    // Started at 5.5 s: the lines at 6 s, not the ones at 1 s.
    QVERIFY2(out.contains(QRegularExpression("0:0[56]\\.\\d  primary    Wie geht es dir\\?")),
             qPrintable(out + err));
    QVERIFY2(out.contains(QRegularExpression("0:0[56]\\.\\d  secondary  How are you\\?")),
             qPrintable(out + err));
    // This belongs to the lines at 1 s, so seeing it would mean --start had no effect.
    QVERIFY(!out.contains("Guten Morgen"));
}

void TestCliPlay::missingFileFailsInOneLine()
{
    const CliRun r = mirsa({QStringLiteral("play"), _dir.filePath("missing.mkv")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("mirsa play: the media could not be opened\n"), qPrintable(r.err));
}

void TestCliPlay::fileAddressFailsInOneLine()
{
    // A path is a file the learner names; an address must be a web address.
    const CliRun r = mirsa({QStringLiteral("play"), "file://" + _media});
    // The media file exists, so only the form of the address can cause the refusal.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("mirsa play: only web addresses (http or https) can be played\n"),
             qPrintable(r.err));
}

void TestCliPlay::usage()
{
    CliRun r = mirsa({QStringLiteral("play")});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("usage: mirsa play FILE-or-URL [--start SECONDS]\n"),
             qPrintable(r.err));
    // A start that is not a number is a usage error, code 2, not a playback failure, code 1.
    r = mirsa({QStringLiteral("play"), _media, QStringLiteral("--start"), QStringLiteral("soon")});
    QCOMPARE(r.code, 2);
    r = mirsa({QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains("play FILE-or-URL [--start SECONDS]"));
}

QTEST_GUILESS_MAIN(TestCliPlay)
#include "test_cli_play.moc"
