// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fresh support directory and preferences file for one test (through MIRSA_HOME), the
// project's own small fixture files, and the files a test reads and writes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

class TestHome {
public:
    TestHome();
    ~TestHome();
    QDir dir() const { return QDir(_tmp.path()); }
    QString path(const QString& name) const { return _tmp.filePath(name); }
    // The preferences file of an older version, which the app moves into its record file at
    // its first start, for a test to fill.
    std::unique_ptr<QSettings> prefs() const;
    // What the record file holds of one of the older file's keys ("profiles", "profileId",
    // "lang", "progress", "history", "metas"), in that key's form; empty when it holds none.
    // Only what the app has flushed is there.
    QString stored(const QString& key) const;

private:
    QTemporaryDir _tmp;
    QByteArray _previous;
};

// The same, of the record file in another support folder.
QString storedIn(const QDir& support, const QString& key);

// The bytes of tests/fixtures/<name>; fails the test run when the file is missing.
QByteArray fixture(const QString& name);

// A file's bytes, or "<missing>".
QByteArray fileBytes(const QString& path);
// Writes the file, failing the test when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
// The file's permission bits for owner, group and others.
QFile::Permissions modeOf(const QString& path);
