// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/level_titles.h"

#include "cli/output.h"
#include "platform/block_on.h"
#include "services/store.h"

#include <QEventLoop>
#include <QTextStream>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace cli {

using Json = nlohmann::ordered_json;

// Queues every title for scoring, then waits in a local event loop until none is still scoring or
// a pause is reported. The two signal handlers and the code after the loop share the failure text:
// once it is set, the run returns 1 and prints no JSON, even for titles already scored. Otherwise
// the lines follow the order of the titles given.
int levelTitles(const Lang& lang, const QList<Meta>& titles)
{
    AppState& state = app();
    blockOn(state.init(AppState::ReadOnly)); // it reads the profile, and only stores levels
    state.setLang(lang.id); // for this run only: a read-only state writes no preferences
    QStringList keys;
    for (const Meta& m : titles)
        keys << AppState::scoreKey(lang.id, m.scoreId());
    QString failure;
    QEventLoop loop;
    const auto left = [&] {
        return int(std::count_if(titles.cbegin(), titles.cend(),
                                 [&](const Meta& m) { return state.isScoring(m.scoreId()); }));
    };
    const auto check = [&] {
        QTextStream(stderr) << "levelling " << titles.size() - left() << " of " << titles.size()
                            << " …\n";
        if (left() == 0 || !failure.isEmpty()) loop.quit();
    };
    QObject::connect(&state, &AppState::queueChanged, &loop, check);
    QObject::connect(&state, &AppState::levellingPaused, &loop,
                     [&](const QString& key, const QString& text) {
                         failure = key + QStringLiteral(": ") + text;
                         loop.quit();
                     });
    // Both handlers are connected before the first title is queued, so a signal sent during
    // queueing is seen too.
    for (const Meta& m : titles)
        state.queueScore(m);
    // With nothing left to score, no further signal need come to end the loop, so it is not
    // entered.
    if (left() > 0) loop.exec();
    if (!failure.isEmpty()) {
        QTextStream(stderr) << "mirsa: levelling paused by a passing failure, " << failure << '\n';
        return 1;
    }
    for (int i = 0; i < titles.size(); ++i) {
        const auto score = state.scoreOf(titles[i].scoreId(), lang.id);
        // A title that got no score prints null, the value of a default Json.
        printLine({{"key", keys[i].toStdString()}, {"score", score ? score->toJson() : Json()}});
    }
    return 0;
}

} // namespace cli
