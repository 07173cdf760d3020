// SPDX-License-Identifier: GPL-3.0-or-later
// The document that keeps installations of one account in step, and its merge.

#include "services/store.h"

using namespace jsonr;

namespace {

// Carries one profile's preferences, progress and watch history between installations as a JSON
// document. exportSync builds it from the active profile, and importSync merges one into local
// state record by record and writes the changes to the store. syncInBackground starts the onSync
// callback through a wrapper that logs failures, since nobody waits for the result. Keys lose
// their profile id on export and get the local one on import, so the document depends on languages
// alone.
QCoro::Task<void> runLogged(AppState& state)
{
    try {
        co_await state.onSync();
    } catch (const Failure& f) {
        // Caught ahead of std::exception so that the log gets the failure's own text rather than
        // what().
        state.logLine(QStringLiteral("sync failed: ") + f.text());
    } catch (const std::exception& e) {
        state.logLine(QStringLiteral("sync failed: ") + QString::fromUtf8(e.what()));
    }
}

// Entries of a document object; anything that is not an object reads as empty.
const Json& objectOr(const Json& doc, const char* key)
{
    // Static because a reference to it is returned and has to outlive the call.
    static const Json empty = Json::object();
    const auto it = doc.find(key);
    return it != doc.end() && it->is_object() ? *it : empty;
}

} // namespace

void AppState::syncInBackground()
{
    if (onSync) runLogged(*this); // not waited for; it finishes on its own
}

Json AppState::exportSync() const
{
    const Profile& p = profile();
    const QString prefix = p.id + QLatin1Char('|');
    Json progress = Json::object();
    QStringList keys = allProgress.keys();
    keys.sort();
    for (const QString& key : keys)
        if (key.startsWith(prefix))
            progress[sstr(key.mid(prefix.size()))] = allProgress[key].toJson();
    // Built like progress: "p1|es" in memory becomes "es" in the document, and keys of other
    // profiles are passed over.
    Json hist = Json::object();
    keys = history.keys();
    keys.sort();
    for (const QString& key : keys) {
        if (!key.startsWith(prefix)) continue;
        Json list = Json::array();
        for (const WatchEntry& e : history[key])
            list.push_back(e.toJson());
        hist[sstr(key.mid(prefix.size()))] = list;
    }
    return {{"v", 1},
            {"prefs",
             {{"name", sstr(p.name)},
              {"color", p.color},
              {"langs", strList(p.langs)},
              {"pickSource", p.pickSource},
              {"autoplayNext", p.autoplayNext},
              {"episodeInfoInTarget", p.episodeInfoInTarget}}},
            {"progress", progress},
            {"history", hist}};
}

void AppState::importSync(const Json& document, bool first)
{
    // What cannot be read is skipped, one record at a time; local data is never dropped for it.
    const QString prefix = profileId + QLatin1Char('|');
    // Preferences are taken over on the first import; later ones leave local choices as they are.
    if (const Json& prefs = objectOr(document, "prefs"); first && !prefs.empty()) {
        Profile p = profile();
        if (const Json* c = field(prefs, "color"); c && c->is_number_integer())
            p.color = c->get<int>();
        if (const Json* l = field(prefs, "langs"); l && l->is_array() && !l->empty()) {
            QStringList langs;
            for (const Json& e : *l)
                if (e.is_string()) langs << qstr(e.get<std::string>());
            // A list without a single string in it leaves the local languages in place.
            if (!langs.isEmpty()) p.langs = langs;
        }
        const auto flag = [&](const char* key, bool& out) {
            // A missing value or one of another type keeps the local setting.
            if (const Json* v = field(prefs, key); v && v->is_boolean()) out = v->get<bool>();
        };
        flag("pickSource", p.pickSource);
        flag("autoplayNext", p.autoplayNext);
        flag("episodeInfoInTarget", p.episodeInfoInTarget);
        for (Profile& stored : profiles)
            if (stored.id == p.id) stored = p;
        _saveProfiles();
    }

    RecordStore* r = records();
    if (r) r->hold();
    for (const auto& [lang, value] : objectOr(document, "progress").items()) {
        Progress incoming;
        try {
            // Parsed before allProgress is touched, so an unreadable record does not leave an
            // empty language behind.
            incoming = Progress::fromJson(value);
        } catch (const Failure&) {
            continue;
        }
        const QString key = prefix + qstr(lang);
        Progress& local = allProgress[key];
        // Only what the merge adds or takes away is written; the saved list is written whole
        // when it gained words, since the merge orders it anew.
        for (const QString& w : incoming.known.list())
            if (!local.known.contains(w)) {
                local.known.insert(w);
                if (r) r->addKnown(key, w);
            }
        // Known wins over unknown: a word known on either side is not added here, and the loop
        // after this one takes out unknown words that the merge has just made known.
        bool unknownGained = false;
        for (const QString& w : incoming.unknown.list())
            if (!local.unknown.contains(w) && !local.known.contains(w)) {
                local.unknown.insert(w);
                unknownGained = true;
            }
        for (const QString& w : local.known.list())
            if (local.unknown.remove(w) >= 0 && r) r->dropUnknown(key, w);
        // Remembered so that the choice of write below can tell whether the merge added saved
        // words.
        const qsizetype savedBefore = local.saved.size();
        // Checked before sorting: if the local list was not newest first, the sort moves existing
        // rows, and the whole record has to be written even when no word was gained.
        const bool reordered =
            !std::is_sorted(local.saved.begin(), local.saved.end(),
                            [](const SavedWord& a, const SavedWord& b) { return a.t > b.t; });
        for (const SavedWord& w : incoming.saved)
            local.saved.append(w);
        local.saved.sortNewestFirst();
        // The side with more checks has the better-founded level: 5 incoming against 3 local
        // replaces it, 3 against 3 keeps the local one. With no checks on either side, the
        // incoming level is taken only if the known list is still empty after the union above.
        if (incoming.checks > local.checks ||
            (incoming.checks == 0 && local.checks == 0 && local.known.size() == 0)) {
            local.level = incoming.level;
            local.base = incoming.base;
            local.checks = incoming.checks;
        }
        // The larger value, not the sum, so importing the same document twice does not count
        // minutes twice: 120 and 90 stay 120.
        local.minutes = std::max(local.minutes, incoming.minutes);
        if (r && (unknownGained || reordered || local.saved.size() != savedBefore))
            r->setProgress(key, local);
        else if (r)
            r->setProgressFields(key, local);
        // One reset stands in for row signals, since adding, removing and sorting have moved many
        // rows at once.
        Q_EMIT wordsReset(key);
    }

    for (const auto& [lang, list] : objectOr(document, "history").items()) {
        if (!list.is_array()) continue;
        QList<WatchEntry>& local = history[prefix + qstr(lang)];
        for (const Json& e : list) {
            WatchEntry incoming;
            try {
                incoming = WatchEntry::fromJson(e);
            } catch (const Failure&) {
                continue;
            }
            // Entries are matched by k and the later ts wins; on equal times the local entry
            // stays.
            const auto it = std::find_if(local.begin(), local.end(),
                                         [&](const WatchEntry& w) { return w.k == incoming.k; });
            if (it == local.end())
                local.append(incoming);
            else if (it->ts < incoming.ts)
                *it = incoming;
        }
        // Sorting has to come before the cut to 40, because entries new to this device were
        // appended at the end whatever their age.
        std::stable_sort(local.begin(), local.end(),
                         [](const WatchEntry& a, const WatchEntry& b) { return a.ts > b.ts; });
        if (local.size() > 40) local.resize(40);
        if (r) r->setHistory(prefix + qstr(lang), local);
    }
    if (r) r->release();
    notifyListeners();
}
