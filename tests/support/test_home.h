// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fresh support directory and preferences file for one test (through MIRSA_HOME), and the
// project's own small fixture files.

#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

class TestHome {
public:
    TestHome();
    ~TestHome();
    QDir dir() const { return QDir(_tmp.path()); }
    QString path(const QString& name) const { return _tmp.filePath(name); }
    // The preferences store the app will read, for a test to fill or inspect.
    std::unique_ptr<QSettings> prefs() const;

private:
    QTemporaryDir _tmp;
    QByteArray _previous;
};

// The bytes of tests/fixtures/<name>; fails the test run when the file is missing.
QByteArray fixture(const QString& name);
