// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Catalogue title records as the add-on protocol describes them.

#include "services/json_read.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

struct Episode {
    QString id;
    int season = 0;
    int number = 0;
    QString name;
    std::optional<QString> thumbnail;
    std::optional<QString> overview;

    QString label() const { return QStringLiteral("S%1 E%2").arg(season).arg(number); }
    static Episode fromJson(const Json& j);
};

struct Meta {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    QString id;
    QString type;
    QString name;
    std::optional<QString> poster;
    std::optional<QString> background;
    std::optional<QString> description;
    std::optional<QString> releaseInfo;
    QStringList genres;
    QList<Episode> videos;

    // Films are levelled as themselves, series by their first episode.
    QString scoreId() const
    {
        return type == QLatin1String("movie") ? id : id + QStringLiteral(":1:1");
    }
    static Meta fromJson(const Json& j, const QString& fallbackType);
    // The storage form: no backdrop and no episodes.
    Json toJson() const;
};
