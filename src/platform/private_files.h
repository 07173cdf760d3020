// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files that hold the learner's data (saved words, history, an account's e-mail): only their
// owner may open them, and they are replaced whole or not at all.

#include <QByteArray>
#include <QString>

#include <optional>

// Makes the folder (and any missing parents) and lets only its owner in (0700), also when it
// was there already. False when it cannot be made.
bool makePrivateDir(const QString& path);

// Replaces the file with `bytes`, readable by its owner only (0600). The bytes go to a new
// file that takes the old one's place only once all of them are written and on disk, so a full
// disk or a failed write leaves the old file as it was. Gives the reason of a failure.
std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes);
