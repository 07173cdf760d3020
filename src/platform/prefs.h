// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace prefs {

// The application-support directory; MIRSA_HOME moves it (tests, the CLI, a second install).
QString supportDir();
// The preferences store: native QSettings, or <MIRSA_HOME>/preferences.ini under MIRSA_HOME.
std::unique_ptr<QSettings> open();

} // namespace prefs
