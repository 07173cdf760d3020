// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/stremio.h"

#include "services/net.h"

QCoro::Task<QString> resolveAddonBase(QString link)
{
    static const QString manifest = QStringLiteral("/manifest.json");
    link = link.trimmed();
    if (link.startsWith(QLatin1String("stremio://"))) link.replace(0, 10, QStringLiteral("https://"));
    if (!link.endsWith(QLatin1String("manifest.json")))
        link += link.endsWith(QLatin1Char('/')) ? manifest.mid(1) : manifest;
    const QString final = co_await net::finalUrl(link);
    co_return final.chopped(std::min<qsizetype>(manifest.size(), final.size()));
}
