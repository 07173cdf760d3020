// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/progress_store.h"

#include "services/state_file.h"

#include <cmath>

namespace {

// The key joins the two ids with a bar, so profile "p1" learning "es" gives "p1|es". The same text
// is the key of the record rows and of the signals. RecordStore::loadHistory() also relies on the
// bar to pick out one profile's range, so the shape can't change in one place alone.
QString keyOf(const QString& profileId, const QString& langId)
{
    return profileId + QLatin1Char('|') + langId;
}

// A word with no rank gets notFoundRank, 60000, so it sorts behind the listed words in
// adjustToCheck().
int rankIn(const Score& score, const QString& word)
{
    return score.ranks.value(word, notFoundRank);
}

} // namespace

// Words weigh by how often they occur: a known word seen 90 times and an unknown one seen 10 times
// give 0.9, not 0.5.
double knownShare(const Score& score, const Progress& progress)
{
    qint64 total = 0;
    qint64 known = 0;
    for (const auto& [word, count] : score.words) {
        total += count;
        if (progress.knows(word, rankIn(score, word))) known += count;
    }
    // With no words at all the division would be 0 by 0, so the share is given as 0.
    return total == 0 ? 0.0 : double(known) / double(total);
}

QStringList newWords(const Score& score, const Progress& progress)
{
    QStringList out;
    // The order is that of score.words; nothing is sorted here, so the first 12 that qualify are
    // taken.
    for (const auto& [word, count] : score.words) {
        if (out.size() == 12) break;
        // One-character entries are left out, and so are words the progress already counts as
        // known at their rank.
        if (word.size() >= 2 && !progress.knows(word, rankIn(score, word))) out << word;
    }
    return out;
}

// Finds the rank d up to which the learner would need to know words to cover the target share of
// this title, then moves the base rank towards it. Nothing in `p` is written before the length
// test has passed, which is what lets recordCheck() skip the commit on false.
bool adjustToCheck(ProgressFields& p, const Score& score, double followed)
{
    // The more was followed, the larger the share taken as known, and so the rarer the rank
    // reached: 0.75 followed gives a target of 0.94, and 0.3 gives 0.72.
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
    // Occurrences count here, not distinct words: 99 are too few, 100 are enough.
    if (total <= 99) return false;
    std::stable_sort(byRank.begin(), byRank.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    qint64 d = 20000;
    qint64 running = 0;
    // Goes from common to rare, adding up occurrences. With 1000 in all and a target of 0.86, d is
    // the rank of the word that brings the sum to 860 or more.
    for (const auto& [rank, count] : byRank) {
        running += count;
        if (double(running) / double(total) >= target) {
            d = rank;
            break;
        }
    }
    // d can be 60000 when the target is only reached among unlisted words; the clamp brings that
    // down to 20000.
    d = std::clamp<qint64>(d, 300, 20000);
    // The first check moves the base most, checks two to four less, and later ones least, so a
    // settled level isn't upset by one title.
    const double weight = p.checks == 0 ? 0.6 : p.checks <= 3 ? 0.4 : 0.25;
    // A weighted mean of logarithms, so ranks are averaged by ratio. From a base of 1000 with d at
    // 4000, a first check gives about 2297, while one weighted 0.25 gives about 1414. baseRank()
    // must be above zero for the logarithm.
    const double mean =
        std::exp(std::log(double(p.baseRank())) * (1 - weight) + std::log(double(d)) * weight);
    const qint64 base = std::clamp<qint64>(std::llround(mean), 300, 20000);
    p.base = base;
    p.checks += 1;
    p.level = QStringLiteral("A1");
    // The last entry whose rank is within the base wins, so levelRanks() has to run from low to
    // high. A1 stays when none fits.
    for (const auto& [name, rank] : levelRanks())
        if (rank <= base) p.level = name;
    return true;
}

ProgressStore::ProgressStore(StateFile& file)
    : _file(file)
{
    // Sent from the reading thread, taken in on this one.
    connect(&_file, &StateFile::wordsRead, this, [this] {
        // Takes the words in before passing the signal on, so that listeners find the lists
        // filled. If an earlier call has already taken them, this does nothing.
        loaded();
        Q_EMIT wordsRead();
    });
}

void ProgressStore::load()
{
    // With stored records only the fields are copied now; the words and their counts stay futures
    // until loaded() or summary() asks. Otherwise the progress comes whole from the older JSON,
    // with no future left to wait for.
    if (const RecordStore::Contents* stored = _file.stored()) {
        for (auto it = stored->progress.cbegin(); it != stored->progress.cend(); ++it)
            fields(it.key()) = *it;
        _words = _file.takeWords();
        _counting = _file.takeWordCounts();
        return;
    }
    _file.loadKey("progress", false, [this](const Json& map, auto each) {
        for (const auto& [key, value] : map.items())
            each([&](int& dropped) {
                _all.insert(jsonr::qstr(key), Progress::fromJson(value, &dropped));
            });
    });
}

// Waits for the words if they are still being read, then moves them into the records. get() leaves
// the future invalid, so this happens once and later calls return at once. Only the word lists are
// replaced: level, base, checks and minutes changed through fields() in the meantime are kept.
QHash<QString, Progress>& ProgressStore::loaded() const
{
    if (_words.valid()) {
        QHash<QString, RecordStore::Words> words = _words.get();
        for (auto it = words.begin(); it != words.end(); ++it) {
            Progress& p = _all[it.key()];
            p.known = std::move(it->known);
            p.unknown = std::move(it->unknown);
            p.saved = std::move(it->saved);
        }
    }
    return _all;
}

bool ProgressStore::wordsReady() const
{
    // An invalid future means the words were taken already or were never read aside; both count as
    // ready. The zero wait only polls.
    return !_words.valid() || _words.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

ProgressSummary ProgressStore::summary(const QString& profileId, const QString& langId) const
{
    const QString key = keyOf(profileId, langId);
    if (wordsReady()) {
        // Looks the key up without making a record, unlike of(), so showing a summary adds
        // nothing.
        const auto it = loaded().constFind(key);
        return it == _all.cend() ? ProgressSummary(Progress()) : ProgressSummary(*it);
    }
    // This can wait for the counts, though not for the words. The result is kept in _counts, as a
    // future gives its value once. The counts can't go stale here: each word change goes through
    // loaded(), after which the branch above is taken.
    if (_counting.valid()) _counts = _counting.get();
    const auto [known, saved] = _counts.value(key);
    return {_all.value(key), known, saved};
}

void ProgressStore::moveIn(RecordStore& records) const
{
    for (auto it = _all.cbegin(); it != _all.cend(); ++it)
        records.setProgress(it.key(), *it);
}

Progress& ProgressStore::of(const QString& profileId, const QString& langId)
{
    return loaded()[keyOf(profileId, langId)];
}

void ProgressStore::commit(const QString& profileId, const QString& langId)
{
    const QString key = keyOf(profileId, langId);
    // Uses fields() rather than loaded(), so saving a level or minutes doesn't wait for the words.
    if (RecordStore* r = _file.records()) r->setProgressFields(key, fields(key));
    Q_EMIT changed(profileId, langId);
}

void ProgressStore::dropSaved(const QString& key, const QString& word)
{
    // A word that isn't in the list gives a negative row: then no row is deleted and no signal is
    // sent.
    if (const qsizetype row = loaded()[key].saved.remove(word); row >= 0) {
        if (RecordStore* r = _file.records()) r->dropSaved(key, word);
        Q_EMIT savedRemoved(key, int(row));
    }
}

void ProgressStore::dropKnown(const QString& key, const QString& word)
{
    if (const qsizetype row = loaded()[key].known.remove(word); row >= 0) {
        if (RecordStore* r = _file.records()) r->dropKnown(key, word);
        Q_EMIT knownRemoved(key, int(row));
    }
}

// Keeps a word in one list at a time: it joins the known words and leaves the unknown and saved
// ones. The hold makes all of these rows and the progress record one transaction, so commit() has
// to come before release().
void ProgressStore::markKnown(const QString& profileId, const QString& langId, const QString& word)
{
    const QString key = keyOf(profileId, langId);
    Progress& p = loaded()[key];
    RecordStore* r = _file.records();
    if (r) r->hold();
    if (!p.known.contains(word)) {
        p.known.insert(word);
        if (r) r->addKnown(key, word);
        // New words go to the end, so the row is the last index.
        Q_EMIT knownInserted(key, int(p.known.size() - 1));
    }
    // The removal stands first in the condition so that it happens even when there is no record
    // store.
    if (p.unknown.remove(word) >= 0 && r) r->dropUnknown(key, word);
    dropSaved(key, word);
    commit(profileId, langId);
    if (r) r->release();
}

void ProgressStore::forgetKnown(const QString& profileId, const QString& langId,
                                const QString& word)
{
    RecordStore* r = _file.records();
    if (r) r->hold();
    dropKnown(keyOf(profileId, langId), word);
    commit(profileId, langId);
    if (r) r->release();
}

void ProgressStore::saveWord(const QString& profileId, const QString& langId, const SavedWord& word)
{
    const QString key = keyOf(profileId, langId);
    RecordStore* r = _file.records();
    if (r) r->hold();
    // A word saved again is taken out first, so it moves to the front with its new texts instead
    // of standing twice.
    dropSaved(key, word.w);
    loaded()[key].saved.prepend(word);
    if (r) r->addSaved(key, word);
    Q_EMIT savedInserted(key, 0);
    dropKnown(key, word.w);
    commit(profileId, langId);
    if (r) r->release();
}

void ProgressStore::unsave(const QString& profileId, const QString& langId, const QString& word)
{
    dropSaved(keyOf(profileId, langId), word);
    // No field of the progress record changed, so only the signal is sent, without commit().
    Q_EMIT changed(profileId, langId);
}

void ProgressStore::setLevel(const QString& profileId, const QString& langId, const QString& level)
{
    ProgressFields& p = fields(keyOf(profileId, langId));
    p.level = level;
    p.base = levelRank(level);
    commit(profileId, langId);
}

void ProgressStore::addMinutes(const QString& profileId, const QString& langId, qint64 n)
{
    fields(keyOf(profileId, langId)).minutes += n;
    commit(profileId, langId);
}

bool ProgressStore::recordCheck(const QString& profileId, const QString& langId, const Score& score,
                                double followed)
{
    if (!adjustToCheck(fields(keyOf(profileId, langId)), score, followed)) return false;
    commit(profileId, langId);
    return true;
}

void ProgressStore::merge(const QString& profileId, const QString& langId, const Progress& incoming)
{
    // Joins the incoming lists into the local ones, and being known outranks being unknown on
    // either side.
    const QString key = keyOf(profileId, langId);
    Progress& local = loaded()[key];
    RecordStore* r = _file.records();
    if (r) r->hold();
    // Only what the merge adds or takes away is written; the saved list is written whole when
    // it gained words or changes its order, since the merge orders it anew.
    for (const QString& w : incoming.known.list())
        if (!local.known.contains(w)) {
            local.known.insert(w);
            if (r) r->addKnown(key, w);
        }
    bool unknownGained = false;
    for (const QString& w : incoming.unknown.list())
        if (!local.unknown.contains(w) && !local.known.contains(w)) {
            local.unknown.insert(w);
            unknownGained = true;
        }
    // Words that have just become known may still stand among the local unknown ones.
    for (const QString& w : local.known.list())
        if (local.unknown.remove(w) >= 0 && r) r->dropUnknown(key, w);
    const auto newer = [](const SavedWord& a, const SavedWord& b) { return a.t > b.t; };
    const qsizetype savedBefore = local.saved.size();
    // Must be found out before the sort below, which would hide that the stored order differs.
    const bool reordered = !std::is_sorted(local.saved.begin(), local.saved.end(), newer);
    for (const SavedWord& w : incoming.saved)
        local.saved.append(w);
    local.saved.sortNewestFirst();
    // The side with more checks gives level, base and checks together: 5 incoming against 3 here
    // replaces them, 4 against 4 keeps the local ones.
    if (incoming.checks > local.checks ||
        (incoming.checks == 0 && local.checks == 0 && local.known.size() == 0)) {
        local.level = incoming.level;
        local.base = incoming.base;
        local.checks = incoming.checks;
    }
    // The larger value, not the sum, so merging the same document twice adds nothing: 120 and 90
    // stay 120.
    local.minutes = std::max(local.minutes, incoming.minutes);
    // Gained unknown words were not queued one by one above, so they too need the whole record
    // written.
    if (r && (unknownGained || reordered || local.saved.size() != savedBefore))
        r->setProgress(key, local);
    else if (r)
        r->setProgressFields(key, local);
    if (r) r->release();
    Q_EMIT wordsReset(key);
    Q_EMIT changed(profileId, langId);
}
