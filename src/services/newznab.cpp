// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/newznab.h"

#include "services/endpoints.h"

QList<Indexer> indexerPresets()
{
    using endpoints::Endpoint;
    return {
        {QStringLiteral("altHUB"), endpoints::base(Endpoint::Althub), {}},
        {QStringLiteral("NZBgeek"), endpoints::base(Endpoint::Nzbgeek), {}},
        {QStringLiteral("NinjaCentral"), endpoints::base(Endpoint::NinjaCentral), {}},
    };
}
