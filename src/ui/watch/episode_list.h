// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an episode card shows: the catalogue's episode, improved where possible by TMDB's
// texts for its season in the target language or in English.

#include "services/meta.h"
#include "services/tmdb.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QQmlEngine>

#include <optional>

// The season's texts to show, in the language the profile asks for (see seasonTexts()); empty
// without a TMDB key.
QCoro::Task<SeasonInfo> seasonInfo(Meta meta, int season, Lang lang);

// Names such as "Episode 5" or "Folge 5", which say nothing the number does not.
bool isGenericName(const QString& name);
QString episodeTitle(const Episode& episode, const std::optional<SeasonEpisode>& info);
QString episodeSynopsis(const Episode& episode, const std::optional<SeasonEpisode>& info);
QString episodePicture(const Episode& episode, const std::optional<SeasonEpisode>& info);

// A season's episodes as their cards show them; the texts improve once the season's
// information arrives. Each episode's own level shows once it has one (refreshScores).
class EpisodeList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("lists are made by their screens")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        HeadingRole,
        SynopsisRole,
        PictureRole,
        LabelRole,
        LevelRole,
        KnownRole
    };

    using QAbstractListModel::QAbstractListModel;

    void setEpisodes(QList<Episode> episodes);
    void setInfo(SeasonInfo info);
    // Scores or known words changed: the level lines are read again.
    void refreshScores();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Episode> _episodes;
    SeasonInfo _info;
};
