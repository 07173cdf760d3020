// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/progress_store.h"

#include "services/state_file.h"

#include <cmath>

namespace {

QString keyOf(const QString& profileId, const QString& langId)
{
    return profileId + QLatin1Char('|') + langId;
}

void dropSaved(Progress& p, const QString& word)
{
    p.saved.removeIf([&](const SavedWord& s) { return s.w == word; });
}

int rankIn(const Score& score, const QString& word)
{
    return score.ranks.value(word, notFoundRank);
}

} // namespace

double knownShare(const Score& score, const Progress& progress)
{
    qint64 total = 0;
    qint64 known = 0;
    for (const auto& [word, count] : score.words) {
        total += count;
        if (progress.knows(word, rankIn(score, word))) known += count;
    }
    return total == 0 ? 0.0 : double(known) / double(total);
}

QStringList newWords(const Score& score, const Progress& progress)
{
    QStringList out;
    for (const auto& [word, count] : score.words) {
        if (out.size() == 12) break;
        if (word.size() >= 2 && !progress.knows(word, rankIn(score, word))) out << word;
    }
    return out;
}

bool adjustToCheck(Progress& p, const Score& score, double followed)
{
    const double target = followed >= 0.9   ? 0.98
                          : followed >= 0.7 ? 0.94
                          : followed >= 0.4 ? 0.86
                                            : 0.72;
    QList<std::pair<int, int>> byRank; // (rank, count)
    qint64 total = 0;
    for (const auto& [word, count] : score.words) {
        byRank.append({rankIn(score, word), count});
        total += count;
    }
    if (total <= 99) return false;
    std::stable_sort(byRank.begin(), byRank.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    qint64 d = 20000;
    qint64 running = 0;
    for (const auto& [rank, count] : byRank) {
        running += count;
        if (double(running) / double(total) >= target) {
            d = rank;
            break;
        }
    }
    d = std::clamp<qint64>(d, 300, 20000);
    const double weight = p.checks == 0 ? 0.6 : p.checks <= 3 ? 0.4 : 0.25;
    const double mean =
        std::exp(std::log(double(p.baseRank())) * (1 - weight) + std::log(double(d)) * weight);
    const qint64 base = std::clamp<qint64>(std::llround(mean), 300, 20000);
    p.base = base;
    p.checks += 1;
    p.level = QStringLiteral("A1");
    for (const auto& [name, rank] : levelRanks())
        if (rank <= base) p.level = name;
    return true;
}

ProgressStore::ProgressStore(StateFile& file)
    : _file(file)
{}

void ProgressStore::load()
{
    _file.loadKey("progress", false, [this](const Json& map, auto each) {
        for (const auto& [key, value] : map.items())
            each([&](int& dropped) {
                _all.insert(jsonr::qstr(key), Progress::fromJson(value, &dropped));
            });
    });
}

Progress& ProgressStore::of(const QString& profileId, const QString& langId)
{
    return _all[keyOf(profileId, langId)];
}

void ProgressStore::commit(const QString& profileId, const QString& langId)
{
    _save.soon();
    Q_EMIT changed(profileId, langId);
}

void ProgressStore::markKnown(const QString& profileId, const QString& langId, const QString& word)
{
    Progress& p = of(profileId, langId);
    p.known.insert(word);
    p.unknown.remove(word);
    dropSaved(p, word);
    commit(profileId, langId);
}

void ProgressStore::saveWord(const QString& profileId, const QString& langId, const SavedWord& word)
{
    Progress& p = of(profileId, langId);
    dropSaved(p, word.w);
    p.saved.prepend(word);
    p.known.remove(word.w);
    commit(profileId, langId);
}

void ProgressStore::unsave(const QString& profileId, const QString& langId, const QString& word)
{
    dropSaved(of(profileId, langId), word);
    commit(profileId, langId);
}

void ProgressStore::setLevel(const QString& profileId, const QString& langId, const QString& level)
{
    Progress& p = of(profileId, langId);
    p.level = level;
    p.base = levelRank(level);
    commit(profileId, langId);
}

void ProgressStore::addMinutes(const QString& profileId, const QString& langId, qint64 n)
{
    of(profileId, langId).minutes += n;
    commit(profileId, langId);
}

bool ProgressStore::recordCheck(const QString& profileId, const QString& langId, const Score& score,
                                double followed)
{
    if (!adjustToCheck(of(profileId, langId), score, followed)) return false;
    commit(profileId, langId);
    return true;
}

void ProgressStore::merge(const QString& profileId, const QString& langId, const Progress& incoming)
{
    Progress& local = of(profileId, langId);
    for (const QString& w : incoming.known.list())
        local.known.insert(w);
    for (const QString& w : incoming.unknown.list())
        local.unknown.insert(w);
    for (const QString& w : local.known.list())
        local.unknown.remove(w);
    for (const SavedWord& w : incoming.saved)
        if (!local.isSaved(w.w)) local.saved.append(w);
    std::stable_sort(local.saved.begin(), local.saved.end(),
                     [](const SavedWord& a, const SavedWord& b) { return a.t > b.t; });
    if (incoming.checks > local.checks ||
        (incoming.checks == 0 && local.checks == 0 && local.known.size() == 0)) {
        local.level = incoming.level;
        local.base = incoming.base;
        local.checks = incoming.checks;
    }
    local.minutes = std::max(local.minutes, incoming.minutes);
    _save.now();
    Q_EMIT changed(profileId, langId);
}

void ProgressStore::write()
{
    _file.writeObject(QStringLiteral("progress"), _all,
                      [](const Progress& p) { return p.toJson(); });
}
