// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>

// The add-on base URL behind a manifest link (stremio:// links and redirects included).
QCoro::Task<QString> resolveAddonBase(QString link);
