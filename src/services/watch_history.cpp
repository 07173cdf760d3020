// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/watch_history.h"

#include "services/state_file.h"

namespace {

// Keeps watch entries in memory as one list per profile and language, and copies changes to the
// record store when there is one. load() may leave the other profiles to a background read, so
// look-ups and changes reach the map through of(), which waits for that read only when asked for a
// profile other than the first one loaded. Each change ends with changed(), after memory and store
// are both updated.
constexpr qsizetype kept = 40;

QString keyOf(const QString& profileId, const QString& langId)
{
    return profileId + QLatin1Char('|') + langId;
}

} // namespace

WatchHistory::WatchHistory(StateFile& file)
    : _file(file)
{}

void WatchHistory::load(const QString& activeProfileId)
{
    if (const RecordStore* reader = _file.reader()) {
        RecordStore::History first = reader->loadHistory(activeProfileId, false);
        _file.noteDropped(first.dropped);
        _all = std::move(first.entries);
        _first = activeProfileId;
        // The lambda holds its own copy of the id, as the read may outlast this call. With no
        // active profile the read above took everything, so no second one starts.
        if (!activeProfileId.isEmpty())
            _others =
                RecordStore::readAside(reader->path(), [activeProfileId](const RecordStore& s) {
                    return s.loadHistory(activeProfileId, true);
                });
        return;
    }
    _file.loadKey("history", false, [this](const Json& map, auto each) {
        for (const auto& [key, list] : map.items()) {
            if (!list.is_array()) {
                each([] { throw FormatError(QStringLiteral("not a list")); });
                continue;
            }
            QList<WatchEntry> entries;
            for (const Json& e : list)
                each([&] { entries.append(WatchEntry::fromJson(e)); });
            _all.insert(jsonr::qstr(key), entries);
        }
    });
}

QHash<QString, QList<WatchEntry>>& WatchHistory::loaded() const
{
    // get() leaves the future invalid, so this merge happens once. It has to come before a change
    // to another profile's list, since insert() replaces lists under the same key.
    if (_others.valid()) {
        RecordStore::History others = _others.get();
        _file.noteDropped(others.dropped);
        _all.insert(others.entries);
    }
    return _all;
}

QHash<QString, QList<WatchEntry>>& WatchHistory::of(const QString& profileId) const
{
    return profileId == _first ? _all : loaded();
}

void WatchHistory::moveIn(RecordStore& records) const
{
    for (auto it = _all.cbegin(); it != _all.cend(); ++it)
        records.setHistory(it.key(), *it);
}

QList<WatchEntry> WatchHistory::list(const QString& profileId, const QString& langId) const
{
    return of(profileId).value(keyOf(profileId, langId));
}

void WatchHistory::record(const QString& profileId, const QString& langId, const WatchEntry& entry)
{
    const QString key = keyOf(profileId, langId);
    // An older entry with the same k is removed first, so it moves to the front. With 40 stored, a
    // known k leaves 40, while a new one makes 41 and the loop drops the last.
    QList<WatchEntry>& list = of(profileId)[key];
    list.removeIf([&](const WatchEntry& e) { return e.k == entry.k; });
    list.prepend(entry);
    // One row, and the one that falls off the end.
    RecordStore* r = _file.records();
    if (r) r->hold();
    if (r) r->addWatch(key, entry);
    while (list.size() > kept) {
        if (r) r->dropWatch(key, list.last().k);
        list.removeLast();
    }
    if (r) r->release();
    Q_EMIT changed(profileId, langId);
}

std::optional<WatchEntry> WatchHistory::entry(const QString& profileId, const QString& langId,
                                              const QString& key) const
{
    for (const WatchEntry& e : of(profileId).value(keyOf(profileId, langId)))
        if (e.k == key) return e;
    return std::nullopt;
}

QList<WatchEntry> WatchHistory::continueList(const QString& profileId, const QString& langId,
                                             const QString& kind) const
{
    QList<WatchEntry> out;
    for (const WatchEntry& e : of(profileId).value(keyOf(profileId, langId)))
        if (e.kind == kind && !e.finished()) out << e;
    return out;
}

void WatchHistory::remove(const QString& profileId, const QString& langId, const QString& key)
{
    QHash<QString, QList<WatchEntry>>& lists = of(profileId);
    // find() rather than [], so an unknown pair gains no empty list.
    if (auto it = lists.find(keyOf(profileId, langId)); it != lists.end())
        it->removeIf([&](const WatchEntry& e) { return e.k == key; });
    if (RecordStore* r = _file.records()) r->dropWatch(keyOf(profileId, langId), key);
    Q_EMIT changed(profileId, langId);
}

void WatchHistory::merge(const QString& profileId, const QString& langId,
                         const QList<WatchEntry>& incoming)
{
    QList<WatchEntry>& local = of(profileId)[keyOf(profileId, langId)];
    for (const WatchEntry& e : incoming) {
        // Searched anew for each entry, as append() can invalidate iterators. Equal times keep the
        // local entry: against a local ts of 5, an incoming 5 changes nothing and a 7 replaces it.
        const auto it = std::find_if(local.begin(), local.end(),
                                     [&](const WatchEntry& w) { return w.k == e.k; });
        if (it == local.end())
            local.append(e);
        else if (it->ts < e.ts)
            *it = e;
    }
    // Sorted before the cut, so what falls off past 40 is the oldest.
    std::stable_sort(local.begin(), local.end(),
                     [](const WatchEntry& a, const WatchEntry& b) { return a.ts > b.ts; });
    if (local.size() > kept) local.resize(kept);
    if (RecordStore* r = _file.records()) r->setHistory(keyOf(profileId, langId), local);
    Q_EMIT changed(profileId, langId);
}
