// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prefs.h"

#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace prefs {
namespace {

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

QByteArray hex(char16_t c, int width)
{
    return QByteArray::number(c, 16).toUpper().rightJustified(width, '0');
}

// A key as QSettings writes it in an INI file: "/" (a group) as "\", other characters outside
// letters, digits, "_", "-" and "." as %XX or %UXXXX.
QByteArray iniKey(const QString& key)
{
    QByteArray out;
    for (const QChar ch : key) {
        const char16_t c = ch.unicode();
        if (c == '/')
            out += '\\';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-' || c == '.')
            out += char(c);
        else if (c <= 0xFF)
            out += '%' + hex(c, 2);
        else
            out += "%U" + hex(c, 4);
    }
    return out;
}

// A text value as QSettings reads it back unchanged: in quotes (so commas and spaces stay text),
// with a leading "@" doubled (it would otherwise mark a typed value), quotes and backslashes
// escaped, control characters as \x.., everything else as UTF-8.
QByteArray iniValue(QString value)
{
    if (value.isEmpty()) return {};
    if (value.startsWith(QLatin1Char('@'))) value.prepend(QLatin1Char('@'));
    QByteArray out = "\"";
    bool afterHex = false; // a hex digit right after \x.. would be read as part of it
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (afterHex && isHexDigit(c)) {
            out += "\\x" + hex(c, 1);
            continue;
        }
        afterHex = false;
        switch (c) {
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x" + hex(c, 1);
                afterHex = true;
            } else if (value[i].isHighSurrogate() && i + 1 < value.size()) {
                out += value.mid(i, 2).toUtf8();
                ++i;
            } else {
                out += QString(value[i]).toUtf8();
            }
        }
    }
    return out + '"';
}

// Whether the bytes read as an INI file: UTF-8 text of sections, values, comments and blank
// lines. Anything else (random bytes, a file of some other kind) QSettings would read in part.
bool readsAsIni(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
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
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("mirsa"),
                     QStringLiteral("mirsa"))
        .fileName();
}

Store::Store(QString path)
    : _path(std::move(path))
{
    const QFileInfo info(_path);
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
    if (!readsAsIni(bytes)) _damaged = bytes;
    const QSettings settings(_path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        _values.insert(key, settings.value(key).toString());
}

QString Store::value(const QString& key, const QString& fallback) const
{
    return _values.value(key, fallback);
}

std::optional<QString> Store::save() const
{
    if (!_kept.isEmpty()) return _kept;
    const QString dir = QFileInfo(_path).absolutePath();
    if (!QFileInfo(dir).isDir() && !makePrivateDir(dir))
        return QStringLiteral("the folder %1 cannot be made").arg(dir);
    QByteArray text = "[General]\n";
    for (auto it = _values.cbegin(); it != _values.cend(); ++it)
        text += iniKey(it.key()) + '=' + iniValue(it.value()) + '\n';
    return writeWhole(_path, text);
}

} // namespace prefs
