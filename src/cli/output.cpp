// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include "services/failure.h"

#include <QFile>
#include <QTextStream>


namespace cli {

// Gives the commands their common ways to report and to read. The two error functions only write a
// line and return the status, so the caller has to pass it on; a file that cannot be read throws
// Failure instead.
int usage(const QString& message)
{
    QTextStream(stderr) << "mirsa: " << message << " (see mirsa --help)\n";
    return 2;
}

int fail(const QString& message)
{
    QString line = message;
    line.replace(u'\n', u' ');
    QTextStream(stderr) << "mirsa: " << line << '\n';
    return 1;
}

void printLine(const nlohmann::ordered_json& value)
{
    using Json = nlohmann::ordered_json;
    // Invalid UTF-8 in a string is replaced; the library's default handler would throw.
    QTextStream(stdout) << QString::fromStdString(
                               value.dump(-1, ' ', false, Json::error_handler_t::replace))
                        << '\n';
}

QByteArray readBytes(const QString& path, std::optional<SizeLimit> limit)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Failure(path + QStringLiteral(": ") + f.errorString());
    if (!limit) return f.readAll();
    const auto tooLarge = [&] {
        return Failure(QStringLiteral("%1: larger than %2 MiB, too large for %3")
                           .arg(path)
                           .arg(limit->bytes >> 20)
                           .arg(QLatin1String(limit->kind)));
    };
    if (f.size() > limit->bytes) throw tooLarge();
    // The size may not tell (a pipe, a device, a file still growing): the read stops past it.
    QByteArray bytes = f.read(limit->bytes + 1);
    // One byte past the limit was asked for: a file of exactly the limit passes, a longer one
    // shows itself.
    if (bytes.size() > limit->bytes) throw tooLarge();
    return bytes;
}

} // namespace cli
