// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/watch/episode_list.h"

#include "services/ecma_text.h"
#include "services/store.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcEpisodes, "mirsa.episodes", QtInfoMsg)

namespace {

// Every season asked for in this run, answered or still on its way, under
// "<series id>|<season>|<language code>". Never cleared: a season that failed stays without
// TMDB texts until the next run.
QHash<QString, QFuture<SeasonInfo>> _seasonCache;

QCoro::Task<SeasonInfo> seasonOrEmpty(Tmdb tmdb, QString seriesId, int season, Lang lang)
{
    SeasonInfo info;
    try {
        info = co_await tmdb.season(seriesId, season, lang);
    } catch (const std::exception& e) {
        qCInfo(lcEpisodes).noquote() << "no" << lang.name << "texts for" << seriesId << "season"
                                     << season << "now:" << e.what();
    }
    co_return info;
}

// Each episode's target-language texts, with English ones where those are empty.
SeasonInfo withEnglish(const SeasonInfo& target, const SeasonInfo& english)
{
    SeasonInfo merged = english;
    for (auto it = target.cbegin(); it != target.cend(); ++it) {
        const SeasonEpisode en = english.value(it.key());
        merged.insert(it.key(), {it->name.isEmpty() ? en.name : it->name,
                                 it->overview.isEmpty() ? en.overview : it->overview,
                                 it->still ? it->still : en.still});
    }
    return merged;
}

// Runs on its own until it settles the promise that every caller waits on.
QCoro::Task<void> askTmdb(QPromise<SeasonInfo> promise, Tmdb tmdb, QString seriesId, int season,
                          Lang lang)
{
    promise.start();
    SeasonInfo info = co_await seasonOrEmpty(tmdb, seriesId, season, lang);
    if (lang.id != englishLang().id) {
        const SeasonInfo english = co_await seasonOrEmpty(tmdb, seriesId, season, englishLang());
        info = withEnglish(info, english);
    }
    promise.addResult(info);
    promise.finish();
}

} // namespace

QCoro::Task<SeasonInfo> seasonInfo(Meta meta, int season, Lang lang)
{
    const Profile& profile = app().profile();
    if (profile.tmdb.isEmpty()) co_return {};
    const Lang textLang = profile.episodeInfoInTarget ? lang : englishLang();
    const QString key =
        meta.id + QLatin1Char('|') + QString::number(season) + QLatin1Char('|') + textLang.id;
    auto it = _seasonCache.constFind(key);
    if (it == _seasonCache.cend()) {
        QPromise<SeasonInfo> promise;
        it = _seasonCache.insert(key, promise.future());
        askTmdb(std::move(promise), Tmdb(profile.tmdb), meta.id, season, textLang);
    }
    const QFuture<SeasonInfo> pending = *it;
    SeasonInfo info = co_await pending;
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
