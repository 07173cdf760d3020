// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/watch/episode_list.h"

#include "services/ecma_text.h"
#include "services/store.h"
#include "ui/title/follow_count.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

// Builds the episode cards of one season at a time from the catalogue's episodes, then improves
// them with TMDB texts. SeasonEpisodes holds the title and the chosen season; showSeason() filters
// the episodes into EpisodeList at once and starts loadInfo(), which gets the texts through
// seasonInfo() and adds them later. seasonInfo() must wait for the secrets before it reads the
// profile, and gives an empty result without a key. EpisodeList joins the two sources by episode
// number each time a card is read, and asks AppState for the score then too.
QCoro::Task<SeasonInfo> seasonInfo(Meta meta, int season, Lang lang)
{
    co_await app().secretsReady(); // the TMDB key may still be on its way
    const Profile profile = app().profile();
    if (profile.tmdb.isEmpty()) co_return {};
    const Lang textLang = profile.episodeInfoInTarget ? lang : englishLang();
    SeasonInfo info = co_await seasonTexts(Tmdb(profile.tmdb), meta.id, season, textLang);
    co_return info;
}

// Matches a single number with at most 12 other characters before it and 8 after, not counting
// spaces beside it. "Episode 5" matches; "24 Hours to Live" does not, as 13 characters follow the
// number.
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
    // TMDB's name wins unless it is generic and the catalogue has one: "Folge 5" gives way to "The
    // Storm", but is still used when the catalogue's name is empty.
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
    // The order is the reverse of the name and synopsis: the catalogue's thumbnail comes first,
    // and the TMDB still only fills a gap.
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
    // New texts neither add nor remove rows, so the same signal serves; it names no roles, which
    // makes views read all of them again.
    refreshScores();
}

void EpisodeList::refreshScores()
{
    // An empty list has no last row to name, hence the check.
    if (!_episodes.isEmpty()) Q_EMIT dataChanged(index(0), index(int(_episodes.size()) - 1));
}

namespace {

// "82% of words known · 23 words to 95 %"; empty for an episode without a score of its own or
// with an estimated one.
QString knownLine(const std::optional<Score>& score)
{
    if (!score || score->estimated()) return {};
    const long percent = std::lround(100 * app().knownShare(*score));
    return QStringLiteral("%1% of words known \u00b7 ").arg(percent) +
           followCount(*score, app().progress()).brief();
}

} // namespace

int EpisodeList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_episodes.size());
}

QVariant EpisodeList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _episodes.size()) return {};
    const Episode& e = _episodes[index.row()];
    // Looked up by episode number rather than row, as a season's list may start at another number
    // or skip some.
    const auto found = _info.constFind(e.number);
    const auto info = found == _info.cend() ? std::nullopt : std::make_optional(*found);
    switch (role) {
    case IdRole: return e.id;
    case HeadingRole:
        return QString::number(e.number) + QStringLiteral(". ") + episodeTitle(e, info);
    case SynopsisRole: return episodeSynopsis(e, info);
    case PictureRole: return episodePicture(e, info);
    case LabelRole: return e.label();
    case LevelRole: {
        const auto score = app().scoreOf(e.id);
        return score ? score->level : QString();
    }
    case KnownRole: return knownLine(app().scoreOf(e.id));
    }
    return {};
}

QHash<int, QByteArray> EpisodeList::roleNames() const
{
    return {{IdRole, "episodeId"},    {HeadingRole, "heading"}, {SynopsisRole, "synopsis"},
            {PictureRole, "picture"}, {LabelRole, "label"},     {LevelRole, "level"},
            {KnownRole, "known"}};
}

void SeasonEpisodes::show(const Meta& meta, const QString& current)
{
    _meta = meta;
    // With no match, as with the default empty `current` when no episode has an empty id, the
    // first episode's season is taken. A title without episodes leaves _season as it was.
    const auto playing = std::find_if(_meta.videos.cbegin(), _meta.videos.cend(),
                                      [&](const Episode& e) { return e.id == current; });
    if (playing != _meta.videos.cend())
        _season = playing->season;
    else if (!_meta.videos.isEmpty())
        _season = _meta.videos.first().season;
    showSeason();
    Q_EMIT changed();
}

QList<int> SeasonEpisodes::seasons() const
{
    // The set both drops repeats and sorts: seasons 2, 1, 2 come out as 1, 2.
    std::set<int> found;
    for (const Episode& e : _meta.videos)
        found.insert(e.season);
    return {found.begin(), found.end()};
}

void SeasonEpisodes::setSeason(int season)
{
    if (season == _season) return;
    _season = season;
    showSeason();
    Q_EMIT changed();
}

void SeasonEpisodes::showSeason()
{
    QList<Episode> shown;
    for (const Episode& e : std::as_const(_meta.videos))
        if (e.season == _season) shown << e;
    // The cards appear before the texts are asked for, so a slow or missing answer does not hold
    // them back.
    _episodes.setEpisodes(shown);
    if (_meta.type != QLatin1String("movie") && !shown.isEmpty())
        loadInfo(_meta, _season, app().lang());
}

// The arguments are copies, since _meta and _season may change during the wait. If the learner
// moves from season 1 to 2 before the first answer arrives, season 1's texts are dropped.
QCoro::Task<void> SeasonEpisodes::loadInfo(Meta meta, int season, Lang lang)
{
    const QPointer<SeasonEpisodes> alive(this);
    SeasonInfo info = co_await seasonInfo(meta, season, lang);
    // Only for the season still shown, of the title still shown.
    if (alive && season == _season && meta.id == _meta.id) _episodes.setInfo(std::move(info));
}
