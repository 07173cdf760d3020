// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace prefs {

// The application-support directory; MIRSA_HOME moves it (tests, the CLI, a second install).
QString supportDir();
// The preferences file: <MIRSA_HOME>/preferences.ini under MIRSA_HOME, else the user's native
// settings file (~/.config/mirsa/mirsa.conf). Both are INI files that QSettings reads.
QString filePath();

// The preferences of an older version, read once: their records move into the record file.
class Store {
public:
    // Reads the file; a missing one is an empty store.
    explicit Store(QString path);

    QString path() const { return _path; }
    bool contains(const QString& key) const { return _values.contains(key); }
    QString value(const QString& key, const QString& fallback = {}) const;

    // Why the file could not be read at all; empty when it was read or is missing.
    QString readError() const { return _readError; }
    // The file's bytes when they were read but are not all preferences (not UTF-8, or lines
    // that are neither sections nor values); empty otherwise.
    QByteArray damaged() const { return _damaged; }

private:
    QString _path;
    QMap<QString, QString> _values;
    QString _readError;
    QByteArray _damaged;
};

} // namespace prefs
