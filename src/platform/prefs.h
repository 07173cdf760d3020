// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace prefs {

// The application-support directory; MIRSA_HOME moves it (tests, the CLI, a second install).
QString supportDir();
// The preferences file: <MIRSA_HOME>/preferences.ini under MIRSA_HOME, else the user's native
// settings file (~/.config/mirsa/mirsa.conf). Both are INI files that QSettings reads.
QString filePath();

// The preferences: read once, then kept in memory and written whole at every save, through
// writeWhole(), so a save that fails leaves the last good file in place.
class Store {
public:
    // Reads the file; a missing one is an empty store.
    explicit Store(QString path);

    QString path() const { return _path; }
    bool contains(const QString& key) const { return _values.contains(key); }
    QString value(const QString& key, const QString& fallback = {}) const;
    void setValue(const QString& key, const QString& value) { _values.insert(key, value); }

    // Why the file could not be read at all; empty when it was read or is missing.
    QString readError() const { return _readError; }
    // The file's bytes when they were read but are not all preferences (not UTF-8, or lines
    // that are neither sections nor values); empty otherwise.
    QByteArray damaged() const { return _damaged; }
    // From now on the file is never replaced: every save fails with `reason`.
    void keep(const QString& reason) { _kept = reason; }

    // Writes every value; gives the reason when the file could not be replaced.
    std::optional<QString> save() const;

private:
    QString _path;
    QMap<QString, QString> _values; // sorted, so the file does not churn between saves
    QString _readError;
    QByteArray _damaged;
    QString _kept;
};

} // namespace prefs
