// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an episode card shows: the catalogue's episode, improved where possible by TMDB's
// texts for its season in the target language or in English.

#include "services/meta.h"
#include "services/tmdb.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QObject>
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

// The episodes of a series one season at a time, with the seasons to choose from; the season's
// texts are fetched for each season shown.
class SeasonEpisodes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The distinct seasons of the episodes, ascending.
    Q_PROPERTY(QList<int> seasons READ seasons NOTIFY changed)
    Q_PROPERTY(int season READ season WRITE setSeason NOTIFY changed)
    Q_PROPERTY(EpisodeList* episodes READ episodes CONSTANT)

public:
    using QObject::QObject;

    // Shows the season of the episode `current` when it is one of the title's, else the season
    // of its first episode.
    Q_INVOKABLE void show(const Meta& meta, const QString& current = {});
    QList<int> seasons() const;
    int season() const { return _season; }
    void setSeason(int season);
    EpisodeList* episodes() { return &_episodes; }

Q_SIGNALS:
    void changed();

private:
    void showSeason();
    QCoro::Task<void> loadInfo(Meta meta, int season, Lang lang);

    Meta _meta;
    int _season = 1;
    EpisodeList _episodes;
};
