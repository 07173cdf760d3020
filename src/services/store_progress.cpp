// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's progress, saved words and watch history.

#include "services/scoring.h"
#include "services/store.h"

#include <cmath>

// Keeps the learner's word lists, level estimate and minutes per language, plus recent watching,
// in the maps allProgress and history. A word change edits the list in memory, writes the matching
// record, emits a signal with the row concerned, and notifies listeners at the end. records() may
// give null, and then the change stays in memory. Store writes that belong together sit between
// hold() and release(). recordCheck turns a scored text and the share the learner followed into a
// new base rank and level.
Progress& AppState::progressFor(const QString& langId)
{
    return allProgress[progressKey(langId)];
}

void AppState::dropSaved(const QString& key, const QString& word)
{
    // remove gives the row the word had, or a negative number if it was not saved; then no record
    // is dropped and no signal goes out.
    if (const qsizetype row = allProgress[key].saved.remove(word); row >= 0) {
        if (RecordStore* r = records()) r->dropSaved(key, word);
        Q_EMIT savedRemoved(key, int(row));
    }
}

void AppState::markKnown(const QString& word, const QString& langId)
{
    const QString key = progressKey(langId);
    Progress& p = allProgress[key];
    RecordStore* r = records();
    if (r) r->hold();
    if (!p.known.contains(word)) {
        p.known.insert(word);
        if (r) r->addKnown(key, word);
        // The signal names the last row, so this relies on insert appending.
        Q_EMIT knownInserted(key, int(p.known.size() - 1));
    }
    // remove is evaluated first, so the word leaves the unknown list even without a store.
    if (p.unknown.remove(word) >= 0 && r) r->dropUnknown(key, word);
    dropSaved(key, word);
    saveProgress(langId);
    if (r) r->release();
    notifyListeners();
}

void AppState::forgetKnown(const QString& word, const QString& langId)
{
    const QString key = progressKey(langId);
    RecordStore* r = records();
    if (r) r->hold();
    if (const qsizetype row = allProgress[key].known.remove(word); row >= 0) {
        if (r) r->dropKnown(key, word);
        Q_EMIT knownRemoved(key, int(row));
    }
    saveProgress(langId);
    if (r) r->release();
    notifyListeners();
}

void AppState::saveWord(const SavedWord& word, const QString& langId)
{
    const QString key = progressKey(langId);
    Progress& p = allProgress[key];
    RecordStore* r = records();
    if (r) r->hold();
    // Taking out an earlier entry first keeps the word from being listed twice; saving it again
    // moves it to row 0.
    dropSaved(key, word.w);
    p.saved.prepend(word);
    if (r) r->addSaved(key, word);
    Q_EMIT savedInserted(key, 0);
    if (const qsizetype row = p.known.remove(word.w); row >= 0) {
        if (r) r->dropKnown(key, word.w);
        Q_EMIT knownRemoved(key, int(row));
    }
    saveProgress(langId);
    if (r) r->release();
    notifyListeners();
}

void AppState::unsave(const QString& word, const QString& langId)
{
    dropSaved(progressKey(langId), word);
    syncSoon();
    notifyListeners();
}

void AppState::setLevel(const QString& level)
{
    Progress& p = progressFor(langCode);
    p.level = level;
    // checks is left alone, so choosing a level moves the starting point of the next estimate but
    // not the weight that estimate gets.
    p.base = levelRank(level);
    saveProgress();
    notifyListeners();
}

void AppState::addMinutes(qint64 n)
{
    progressFor(langCode).minutes += n;
    saveProgress();
}

void AppState::saveProgress(const QString& langId)
{
    if (RecordStore* r = records()) r->setProgressFields(progressKey(langId), progressFor(langId));
    syncSoon();
}

namespace {
int rankIn(const Score& score, const QString& word)
{
    return score.ranks.value(word, notFoundRank);
}
} // namespace

// Words count as often as they occur: a known word seen 6 times beside an unknown one seen 4 times
// gives 6 / 10 = 0.6. A score without words gives 0.0 instead of a division by zero.
double AppState::knownShare(const Score& score, const QString& langId)
{
    const Progress& p = progressFor(langId);
    qint64 total = 0;
    qint64 known = 0;
    for (const auto& [word, count] : score.words) {
        total += count;
        if (p.knows(word, rankIn(score, word))) known += count;
    }
    return total == 0 ? 0.0 : double(known) / double(total);
}

QStringList AppState::newWords(const Score& score)
{
    const Progress& p = progressFor(langCode);
    QStringList out;
    for (const auto& [word, count] : score.words) {
        // Words come in the order of score.words, so the first 12 that qualify are the ones
        // returned.
        if (out.size() == 12) break;
        if (word.size() >= 2 && !p.knows(word, rankIn(score, word))) out << word;
    }
    return out;
}

void AppState::recordCheck(const Score& score, const QString& langId, double followed)
{
    Progress& p = progressFor(langId);
    // The more was followed, the larger the share of the text taken as known: 0.75 picks 0.94, and
    // anything below 0.4 picks 0.72.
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
    // Nothing in p has changed yet, so a short text neither counts as a check nor moves the level.
    if (total <= 99) return; // too little text to judge
    std::stable_sort(byRank.begin(), byRank.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    qint64 d = 20000;
    qint64 running = 0;
    // Finds the rank at which the words so far cover the target share. With counts 50 at rank 100,
    // 40 at rank 2000 and 10 at rank 9000, a target of 0.86 is reached at 90 / 100, so d is 2000.
    for (const auto& [rank, count] : byRank) {
        running += count;
        if (double(running) / double(total) >= target) {
            d = rank;
            break;
        }
    }
    d = std::clamp<qint64>(d, 300, 20000);
    const double weight = p.checks == 0 ? 0.6 : p.checks <= 3 ? 0.4 : 0.25;
    // Averaging logarithms compares ranks by ratio, so baseRank() has to be above zero. A first
    // check with base 1000 and d 4000 gives about 2297, where a plain weighted mean would give
    // 2800.
    const double mean =
        std::exp(std::log(double(p.baseRank())) * (1 - weight) + std::log(double(d)) * weight);
    const qint64 base = std::clamp<qint64>(std::llround(mean), 300, 20000);
    p.base = base;
    p.checks += 1;
    p.level = QStringLiteral("A1");
    // The last name whose rank fits wins, which relies on levelRanks() being in ascending order.
    for (const auto& [name, rank] : levelRanks())
        if (rank <= base) p.level = name;
    saveProgress(langId);
    notifyListeners();
}

void AppState::recordWatch(const QString& langId, const WatchEntry& entry)
{
    const QString key = profileId + QLatin1Char('|') + langId;
    QList<WatchEntry>& list = history[key];
    // Watching the same title again replaces its entry and moves it to the front, so the loop
    // below drops the entries recorded longest ago.
    list.removeIf([&](const WatchEntry& e) { return e.k == entry.k; });
    list.prepend(entry);
    RecordStore* r = records();
    if (r) r->hold();
    if (r) r->addWatch(key, entry);
    while (list.size() > 40) {
        if (r) r->dropWatch(key, list.last().k);
        list.removeLast();
    }
    if (r) r->release();
    syncSoon();
    notifyListeners();
}

std::optional<WatchEntry> AppState::watchEntry(const QString& key, const QString& langId) const
{
    // value() gives an empty list for an unknown key and, unlike operator[], adds nothing to
    // history.
    const auto list =
        history.value(profileId + QLatin1Char('|') + (langId.isEmpty() ? langCode : langId));
    for (const WatchEntry& e : list)
        if (e.k == key) return e;
    return std::nullopt;
}

QList<WatchEntry> AppState::continueList(const QString& kind) const
{
    QList<WatchEntry> out;
    for (const WatchEntry& e : history.value(_histKey()))
        if (e.kind == kind && !e.finished()) out << e;
    return out;
}

void AppState::removeWatch(const QString& key)
{
    if (auto it = history.find(_histKey()); it != history.end())
        it->removeIf([&](const WatchEntry& e) { return e.k == key; });
    if (RecordStore* r = records()) r->dropWatch(_histKey(), key);
    notifyListeners();
}
