// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prefs.h"

#include <QDir>
#include <QStandardPaths>

namespace prefs {

QString supportDir()
{
    const QString home = qEnvironmentVariable("MIRSA_HOME");
    if (!home.isEmpty()) return QDir(home).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::unique_ptr<QSettings> open()
{
    const QString home = qEnvironmentVariable("MIRSA_HOME");
    if (!home.isEmpty())
        return std::make_unique<QSettings>(QDir(home).filePath(QStringLiteral("preferences.ini")),
                                           QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("mirsa"), QStringLiteral("mirsa"));
}

} // namespace prefs
