// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include "services/failure.h"
#include "services/freq_load.h"
#include "services/text_decode.h"

#include <QFile>
#include <QStringTokenizer>
#include <QTextStream>

#include <algorithm>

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
    if (bytes.size() > limit->bytes) throw tooLarge();
    return bytes;
}

namespace {

// "word count": a word, one space, and digits.
bool isWordCountLine(QStringView line)
{
    const qsizetype space = line.indexOf(u' ');
    if (space <= 0) return false;
    const QStringView count = line.sliced(space + 1).trimmed();
    return !count.isEmpty() &&
           std::all_of(count.begin(), count.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::shared_ptr<FreqList> readFreqList(const QString& path, const Lang& lang)
{
    const QString text = decodeText(readBytes(path));
    bool listed = false;
    for (const QStringView line : QStringTokenizer(text, u'\n'))
        if ((listed = isWordCountLine(line))) break;
    if (!listed) throw Failure(path + QStringLiteral(": no \"word count\" line, not a word list"));
    return std::make_shared<FreqList>(FreqList::parse(text, lang));
}

} // namespace cli
