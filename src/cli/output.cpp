// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include "services/failure.h"

#include <QFile>
#include <QTextStream>

namespace cli {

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
    QTextStream(stdout) << QString::fromStdString(
                               value.dump(-1, ' ', false, Json::error_handler_t::replace))
                        << '\n';
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Failure(path + QStringLiteral(": ") + f.errorString());
    return f.readAll();
}

} // namespace cli
