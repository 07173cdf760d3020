// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace prefs {
namespace {

// Whether the bytes read as an INI file: UTF-8 text of sections, values, comments and blank
// lines. Anything else (random bytes, a file of some other kind) QSettings would read in part.
bool readsAsIni(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // The decoder puts replacement characters in place of bad bytes, so only this flag, read after
    // decode(), tells that the bytes were not UTF-8.
    if (utf8.hasError()) return false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Trimming has removed any '\r', so Windows line ends pass. "volume=0.8" is accepted; a
        // bare "hello" rejects the whole text. An empty file is one blank line and passes.
        if (!(line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
              line.startsWith(QLatin1Char('#')) ||
              (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) ||
              line.contains(QLatin1Char('='))))
            return false;
    }
    return true;
}

} // namespace

QString supportDir()
{
    const QString home = qEnvironmentVariable("MIRSA_HOME");
    if (!home.isEmpty()) return QDir(home).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString filePath()
{
    const QString home = qEnvironmentVariable("MIRSA_HOME");
    if (!home.isEmpty()) return QDir(home).filePath(QStringLiteral("preferences.ini"));
    // This QSettings is made only to learn where Qt keeps the native file.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("mirsa"),
                     QStringLiteral("mirsa"))
        .fileName();
}

Store::Store(QString path)
    : _path(std::move(path))
{
    const QFileInfo info(_path);
    // exists() follows links, so a link to a missing target gets past this only through
    // isSymLink(); the open then fails and is reported as a read error, not as an empty store.
    if (!info.exists() && !info.isSymLink()) return;
    QFile file(_path);
    if (!file.open(QIODevice::ReadOnly)) {
        _readError = file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        _readError = file.errorString();
        return;
    }
    // Damage does not stop the reading: the raw bytes are kept, and whatever QSettings can still
    // make out goes into _values.
    if (!readsAsIni(bytes)) _damaged = bytes;
    const QSettings settings(_path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        _values.insert(key, settings.value(key).toString());
}

QString Store::value(const QString& key, const QString& fallback) const
{
    return _values.value(key, fallback);
}

} // namespace prefs
