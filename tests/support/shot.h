// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Screenshots of the tests that draw for real, saved in the build directory (MIRSA_SHOT_DIR,
// set by the test's target) and named in the log.

#include <QDebug>
#include <QImage>
#include <QString>

inline bool saveShot(const QImage& shot, const char* name)
{
    const QString path = QStringLiteral(MIRSA_SHOT_DIR "/") + QLatin1String(name);
    if (!shot.save(path)) return false;
    qInfo().noquote() << "drawn to" << path;
    return true;
}
