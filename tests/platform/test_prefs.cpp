// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences file of an older version, read through QSettings, and the private files
// beside it: a failed write leaves the old file; only the owner may open them.

#include "platform/prefs.h"
#include "platform/private_files.h"
#include "support/failing_disk.h"
#include "support/test_home.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Writes preference files into temporary folders and checks what prefs::Store makes of them, then
// checks how writeWhole and makePrivateDir treat the disk. The reading tests put bytes down first,
// by QSettings or writeFile, and only then build a Store on the path, since its answers are about
// the file found there. Each test has its own QTemporaryDir, so no state passes between them.
class TestPrefs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsWhatQSettingsWrote();
    void damagedFilesAreToldApart_data();
    void damagedFilesAreToldApart();
    void unreadableFileIsTold();
    void failedWriteLeavesTheOldFile();
    void filesAndFoldersAreTheOwnersOnly();
};

void TestPrefs::readsWhatQSettingsWrote()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mirsa.conf");
    {
        // The block matters: QSettings may hold values back until it is destroyed, and the Store
        // below must find the finished file.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("progress", R"({"p1|de":{"level":"B1"}})");
        // A bare comma would split an INI value into a list, so this one also covers quoting,
        // along with letters outside ASCII.
        settings.setValue("lang", QStringLiteral("français, ü"));
        settings.setValue("read_book_1", 0.5);
    }
    const prefs::Store store(path);
    QVERIFY(store.damaged().isEmpty());
    QCOMPARE(store.value("progress"), QStringLiteral(R"({"p1|de":{"level":"B1"}})"));
    QCOMPARE(store.value("lang"), QStringLiteral("français, ü"));
    QCOMPARE(store.value("read_book_1").toDouble(), 0.5);
    QVERIFY(!store.contains("profiles"));
    QCOMPARE(store.value("profiles", "none"), QStringLiteral("none"));
}

void TestPrefs::damagedFilesAreToldApart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("damaged");
    QByteArray noise;
    // The fixed seed gives the same 4000 bytes on each run, so a failure can be repeated.
    QRandomGenerator random(16);
    for (int i = 0; i < 4000; ++i)
        noise += char(random.bounded(256));
    QTest::newRow("random bytes") << noise << true;
    QTest::newRow("not UTF-8") << QByteArray("[General]\nlang=\"\xff\xfe\"\n") << true;
    QTest::newRow("a line that is no value") << QByteArray("[General]\nlang=de\nhello\n") << true;
    // CRLF line ends, a blank line and a comment line are all valid here.
    QTest::newRow("preferences") << QByteArray("[General]\r\nlang=de\r\n\r\n; a note\r\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestPrefs::damagedFilesAreToldApart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);
    QTemporaryDir dir;
    writeFile(dir.filePath("p.ini"), bytes);
    const prefs::Store store(dir.filePath("p.ini"));
    // damaged() hands back the whole file as it was read, not a flag; for a file that could be
    // understood it is empty.
    QCOMPARE(store.damaged(), damaged ? bytes : QByteArray());
    QVERIFY(store.readError().isEmpty());
}

void TestPrefs::unreadableFileIsTold()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    QVERIFY(QFile::link(path, path)); // opening it loops, for root too
    const prefs::Store store(path);
    QVERIFY(!store.readError().isEmpty());
    // A file that is not there counts as no preferences yet, not as a read error.
    const prefs::Store missing(dir.filePath("none.ini"));
    QVERIFY(missing.readError().isEmpty());
}

void TestPrefs::failedWriteLeavesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    QCOMPARE(writeWhole(path, "old"), std::nullopt);
    {
        const FileSizeCap cap(4096);
        // 10000 bytes do not fit under the cap of 4096, so the write fails after it has begun. The
        // cap ends with the block, before the file is read back.
        const auto failure = writeWhole(path, QByteArray(10000, 'n'));
        QVERIFY(failure);
        QCOMPARE(*failure, QStringLiteral("File too large"));
    }
    QCOMPARE(fileBytes(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.ini"}); // nothing left over
}

void TestPrefs::filesAndFoldersAreTheOwnersOnly()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.ini");
    writeFile(file, "open to all");
    // Opened to group and others first, so the next write has to narrow an existing file; new.ini
    // covers one that was not there.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::ReadOther));
    QCOMPARE(writeWhole(file, "mine"), std::nullopt);
    QCOMPARE(modeOf(file), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(writeWhole(dir.filePath("new.ini"), "mine"), std::nullopt);
    QCOMPARE(modeOf(dir.filePath("new.ini")), QFile::ReadOwner | QFile::WriteOwner);

    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Neither a nor a/b exists yet, so the missing parent must be made as well.
    QVERIFY(makePrivateDir(dir.filePath("a/b")));
    QCOMPARE(modeOf(dir.filePath("a/b")), ownerOnly);
    QVERIFY(QDir().mkdir(dir.filePath("old"), ownerOnly | QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther));
    QVERIFY(makePrivateDir(dir.filePath("old"))); // made by an earlier version: closed now
    QCOMPARE(modeOf(dir.filePath("old")), ownerOnly);
}

QTEST_GUILESS_MAIN(TestPrefs)
#include "test_prefs.moc"
