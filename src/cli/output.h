// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every command prints the same way: usage errors, failures, JSON lines, and its files.

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

struct Lang;

namespace cli {

// One line on stderr; exit status 2.
int usage(const QString& message);
// One line on stderr (line breaks folded); exit status 1.
int fail(const QString& message);
// One JSON value on one line of stdout.
void printLine(const nlohmann::ordered_json& value);
// A file's bytes; a failure names the file. With a limit, a larger file is refused unread: no
// file of that kind ("a subtitle file") is ever so large.
struct SizeLimit {
    qint64 bytes;
    const char* kind;
};
QByteArray readBytes(const QString& path, std::optional<SizeLimit> limit = std::nullopt);

} // namespace cli
