// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The learner's keys and links in the platform keyring (Secret Service, Keychain). When no
// keyring answers, secrets are kept for this run only and never written anywhere else.

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace secret_store {

struct Read {
    std::optional<QString> value; // none when the entry does not exist
    bool answered = false;        // the keyring answered (found or not found)
};

// One entry, waiting at most `timeout` for the keyring.
QCoro::Task<Read> read(QString key, std::chrono::milliseconds timeout);
// Stores (or, for empty text, deletes) one entry without waiting; does nothing once the
// keyring has been found missing. `done`, when given, is told whether the keyring took it, unless
// `context` is gone by then.
void write(const QString& key, const QString& value, const QObject* context = nullptr,
           std::function<void(bool)> done = {});

// Waits, at most `timeout`, until every write started so far has been answered; the app does
// this as it quits, so that a key typed just before is not lost.
void finishWrites(std::chrono::milliseconds timeout);

// False once a read found no keyring (or it did not answer in time); from then on secrets
// live in memory only.
bool persistent();
void markMissing();

} // namespace secret_store
