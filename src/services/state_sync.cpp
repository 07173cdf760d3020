// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/state_sync.h"

#include "services/progress_store.h"
#include "services/state_file.h"
#include "services/timer_pace.h"
#include "services/watch_history.h"

using namespace jsonr;

namespace {

// Entries of a document object; anything that is not an object reads as empty.
const Json& objectOr(const Json& doc, const char* key)
{
    static const Json empty = Json::object();
    const auto it = doc.find(key);
    return it != doc.end() && it->is_object() ? *it : empty;
}

// The entries of `map` under "<profile id>|", by language, in a stable order.
template <typename Map, typename ToJson>
Json ofProfile(const Map& map, const QString& profileId, ToJson&& toJson)
{
    const QString prefix = profileId + QLatin1Char('|');
    QStringList keys = map.keys();
    keys.sort();
    Json out = Json::object();
    for (const QString& key : keys)
        if (key.startsWith(prefix)) out[sstr(key.mid(prefix.size()))] = toJson(map[key]);
    return out;
}

} // namespace

Json syncDocument(const Profile& p, const ProgressStore& progress, const WatchHistory& history)
{
    const Json prog =
        ofProfile(progress.all(), p.id, [](const Progress& value) { return value.toJson(); });
    const Json hist = ofProfile(history.all(), p.id, [](const QList<WatchEntry>& entries) {
        Json list = Json::array();
        for (const WatchEntry& e : entries)
            list.push_back(e.toJson());
        return list;
    });
    return {{"v", 1},
            {"prefs",
             {{"name", sstr(p.name)},
              {"color", p.color},
              {"langs", strList(p.langs)},
              {"pickSource", p.pickSource},
              {"autoplayNext", p.autoplayNext},
              {"episodeInfoInTarget", p.episodeInfoInTarget}}},
            {"progress", prog},
            {"history", hist}};
}

void mergeSyncDocument(const Json& document, bool first, Profile& p, ProgressStore& progress,
                       WatchHistory& history)
{
    // Local data is never dropped for what cannot be read.
    if (const Json& prefs = objectOr(document, "prefs"); first && !prefs.empty()) {
        if (const Json* c = field(prefs, "color"); c && c->is_number_integer())
            p.color = c->get<int>();
        if (const Json* l = field(prefs, "langs"); l && l->is_array() && !l->empty()) {
            QStringList langs;
            for (const Json& e : *l)
                if (e.is_string()) langs << qstr(e.get<std::string>());
            if (!langs.isEmpty()) p.langs = langs;
        }
        const auto flag = [&](const char* key, bool& out) {
            if (const Json* v = field(prefs, key); v && v->is_boolean()) out = v->get<bool>();
        };
        flag("pickSource", p.pickSource);
        flag("autoplayNext", p.autoplayNext);
        flag("episodeInfoInTarget", p.episodeInfoInTarget);
    }
    for (const auto& [lang, value] : objectOr(document, "progress").items()) {
        try {
            progress.merge(p.id, qstr(lang), Progress::fromJson(value));
        } catch (const Failure&) {
        }
    }
    for (const auto& [lang, list] : objectOr(document, "history").items()) {
        if (!list.is_array()) continue;
        QList<WatchEntry> incoming;
        for (const Json& e : list) {
            try {
                incoming.append(WatchEntry::fromJson(e));
            } catch (const Failure&) {
            }
        }
        history.merge(p.id, qstr(lang), incoming);
    }
}

StateSync::StateSync(StateFile& file, const TimerPace& pace)
    : _file(file)
    , _pace(pace)
{
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &StateSync::runInBackground);
}

void StateSync::soon()
{
    // The player writes the history every 15 s: each change waits anew, but not beyond two
    // minutes from the first, or a film would hold the sync off for as long as it plays.
    if (!_timer.isActive()) _by.setRemainingTime(_pace.ms(120000));
    _pace.start(_timer, std::min(20000.0, double(_by.remainingTime()) / _pace.scale));
}

void StateSync::runInBackground()
{
    if (_runner) runLogged(); // not waited for; it finishes on its own
}

QCoro::Task<void> StateSync::runLogged()
{
    try {
        co_await _runner();
    } catch (const Failure& f) {
        _file.logLine(QStringLiteral("sync failed: ") + f.text());
    } catch (const std::exception& e) {
        _file.logLine(QStringLiteral("sync failed: ") + QString::fromUtf8(e.what()));
    }
}
