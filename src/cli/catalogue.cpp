// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/catalogue.h"

#include "cli/output.h"
#include "platform/block_on.h"
#include "services/json_read.h"
#include "services/stremio.h"

#include <QTextStream>

namespace cli {

// Takes exactly one argument, so a query of several words must be quoted; a blank one or one with
// a leading dash is bad usage, status 2. It waits for the search to end and prints the titles in
// the order they came; finding none still gives 0.
int search(const QStringList& args)
{
    if (args.size() != 1 || args[0].trimmed().isEmpty() || args[0].startsWith('-')) {
        QTextStream(stderr) << "mirsa: usage: mirsa search QUERY (see mirsa --help)\n";
        return 2;
    }
    // A failed half prints no titles, and its reason was logged on stderr.
    const std::optional<QList<Meta>> metas = blockOn(searchCatalogue(args[0]));
    if (!metas) return fail(QStringLiteral("the catalogue search failed"));
    QTextStream out(stdout);
    for (const Meta& m : *metas) {
        const Json line{{"id", jsonr::sstr(m.id)},
                        {"type", jsonr::sstr(m.type)},
                        {"name", jsonr::sstr(m.name)},
                        {"releaseInfo", jsonr::nullable(m.releaseInfo)}};
        // The replace handler turns invalid UTF-8 into U+FFFD, where dump() would otherwise throw.
        out << QString::fromStdString(line.dump(-1, ' ', false, Json::error_handler_t::replace))
            << '\n';
    }
    return 0;
}

} // namespace cli
