// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/watch/episode_list.h"

#include "services/ecma_text.h"
#include "services/store.h"

#include <QRegularExpression>

QCoro::Task<SeasonInfo> seasonInfo(Meta meta, int season, Lang lang)
{
    co_await app().secretsReady(); // the TMDB key may still be on its way
    const Profile profile = app().profile();
    if (profile.tmdb.isEmpty()) co_return {};
    const Lang textLang = profile.episodeInfoInTarget ? lang : englishLang();
    SeasonInfo info = co_await seasonTexts(Tmdb(profile.tmdb), meta.id, season, textLang);
    co_return info;
}

bool isGenericName(const QString& name)
{
    // \z rather than $, which would also let a final line break through.
    static const QRegularExpression generic(
        ecma::withSpaces(QStringLiteral(R"(^[^0-9]{0,12}\s*[0-9]+\s*[^0-9]{0,8}\z)")));
    return generic.match(name).hasMatch();
}

QString episodeTitle(const Episode& episode, const std::optional<SeasonEpisode>& info)
{
    const bool ownName = !episode.name.isEmpty();
    if (info && !info->name.isEmpty() && !(ownName && isGenericName(info->name))) return info->name;
    return ownName ? episode.name : QStringLiteral("Episode %1").arg(episode.number);
}

QString episodeSynopsis(const Episode& episode, const std::optional<SeasonEpisode>& info)
{
    if (info && !info->overview.isEmpty()) return info->overview;
    return episode.overview.value_or(QString());
}

QString episodePicture(const Episode& episode, const std::optional<SeasonEpisode>& info)
{
    if (episode.thumbnail && !episode.thumbnail->isEmpty()) return *episode.thumbnail;
    return info ? info->still.value_or(QString()) : QString();
}

void EpisodeList::setEpisodes(QList<Episode> episodes)
{
    beginResetModel();
    _episodes = std::move(episodes);
    endResetModel();
}

void EpisodeList::setInfo(SeasonInfo info)
{
    _info = std::move(info);
    if (!_episodes.isEmpty()) Q_EMIT dataChanged(index(0), index(int(_episodes.size()) - 1));
}

int EpisodeList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_episodes.size());
}

QVariant EpisodeList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _episodes.size()) return {};
    const Episode& e = _episodes[index.row()];
    const auto found = _info.constFind(e.number);
    const auto info = found == _info.cend() ? std::nullopt : std::make_optional(*found);
    switch (role) {
    case IdRole: return e.id;
    case HeadingRole:
        return QString::number(e.number) + QStringLiteral(". ") + episodeTitle(e, info);
    case SynopsisRole: return episodeSynopsis(e, info);
    case PictureRole: return episodePicture(e, info);
    }
    return {};
}

QHash<int, QByteArray> EpisodeList::roleNames() const
{
    return {{IdRole, "episodeId"},
            {HeadingRole, "heading"},
            {SynopsisRole, "synopsis"},
            {PictureRole, "picture"}};
}
