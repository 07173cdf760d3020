// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/watch/home_controller.h"

#include "data/curated.h"
#include "services/store.h"

#include <QPointer>

#include <algorithm>
#include <vector>

// Keeps the Watch tab's state in step with AppState: the learner's progress, the levelling queue,
// two curated rows and the TMDB shelves. Changes arrive as AppState signals, which are passed on
// as changed(), progressChanged() or levellingChanged(), and most text getters compute their
// answer afresh when read. load() fetches the curated rows in the background and queues their
// titles for scoring, while rebuildShelvesIfNeeded() remakes the shelves only when the language or
// the key differs. The free functions at the top turn progress and queue figures into the bar's
// share and its lines.
double toNext(const ProgressSummary& progress)
{
    // Each level spans from its own base rank to the next level's.
    const auto& ranks = levelRanks();
    for (qsizetype i = 0; i + 1 < ranks.size(); ++i) {
        if (ranks[i].first != progress.level) continue;
        const double lower = ranks[i].second, upper = ranks[i + 1].second;
        const double words = double(progress.baseRank() + progress.known);
        // If the level starts at 1000 and the next at 2000, 1250 words fill 0.25 of the bar. 1010
        // words would give 0.01 and are raised to 0.03, so that a little of the bar shows.
        return std::clamp((words - lower) / (upper - lower), 0.03, 1.0);
    }
    // Reached for the last level, which has no next one to measure against, and for a level not in
    // the list: the bar is full.
    return 1.0;
}

QString levelHint(const Lang& lang, const ProgressFields& progress)
{
    // A language's own note takes the place of both texts about check-ins.
    if (!lang.note.isEmpty()) return lang.note;
    if (progress.checks == 0)
        return QStringLiteral("Set a starting level on the Words tab. After each episode, say how "
                              "much you followed and it adjusts.");
    return QStringLiteral("Adjusted from %1 episode check-in%2. You can still set it on the Words "
                          "tab.")
        .arg(progress.checks)
        .arg(progress.checks == 1 ? QString() : QStringLiteral("s"));
}

QString levellingLine(int left, bool paused, bool onServer, int done)
{
    // While paused, only the number left is told; the server and the done count are left out.
    if (paused)
        return QStringLiteral("Subtitle site is busy. Levelling carries on in a few minutes (%1 "
                              "titles to go).")
            .arg(left);
    QString line = QStringLiteral("Levelling %1 titles").arg(left);
    if (onServer) line += QStringLiteral(" on your server");
    if (done >= 1) line += QStringLiteral(" · %1 done so far").arg(done);
    line += onServer ? QStringLiteral(". It carries on even if you close the app.")
                     : QStringLiteral(".");
    return line;
}

HomeController::HomeController(QObject* parent)
    : QObject(parent)
{
    auto& state = app();
    connect(&state, &AppState::activeChanged, this, &HomeController::onActiveChanged);
    connect(&state, &AppState::progressChanged, this, [this](const QString& langId) {
        if (langId == app().langCode()) Q_EMIT progressChanged();
    });
    connect(&state, &AppState::queueChanged, this, &HomeController::levellingChanged);
    // The shelves fill on their own, so their row changes are passed on as this object's own
    // signal.
    connect(&_shelves, &ShelfRows::rowChanged, this, &HomeController::changed);
    load();
    rebuildShelvesIfNeeded();
}

void HomeController::onActiveChanged()
{
    // activeChanged may come without a change of language, and the curated picks depend on nothing
    // else here, so the rows are not fetched again then.
    if (app().langCode() != _requested) load();
    rebuildShelvesIfNeeded();
    Q_EMIT changed();
    Q_EMIT progressChanged();
    Q_EMIT levellingChanged();
}

void HomeController::rebuildShelvesIfNeeded()
{
    // _shelvesFor stays untouched on this return, so the next activeChanged after the secrets
    // arrive still builds the shelves.
    auto& state = app();
    // Shelves are made with the TMDB key, which may still be on its way from the keyring.
    if (state.secretsPending()) return;
    const QString key = state.profile().tmdb;
    // The key itself is never kept here, only whether it changed.
    const QString identity = state.langCode() + QLatin1Char('|') + QString::number(qHash(key));
    if (identity == _shelvesFor) return;
    _shelvesFor = identity;
    // The current filter goes along, so that rebuilt shelves start with the level already chosen.
    _shelves.rebuild(state.lang(), key, _level);
}

namespace {

struct Resolved {
    QList<Meta> found;
    bool unreachable = false; // nothing found and at least one lookup failed
};

// Every pick looked up at once; those not found are left out, the rest keep their order.
QCoro::Task<Resolved> resolveAll(QList<Pick> picks)
{
    std::vector<QCoro::Task<std::optional<Meta>>> lookups;
    // The tasks start running when they are made, so all lookups are under way before the first is
    // awaited below. Awaiting them in list order is what keeps the order of the picks.
    lookups.reserve(size_t(picks.size()));
    for (const Pick& pick : std::as_const(picks))
        lookups.push_back(app().resolvePick(pick.title, pick.type));
    Resolved out;
    bool failed = false;
    for (auto& lookup : lookups) {
        // Caught for each lookup, so one failure does not lose the other titles.
        try {
            if (auto meta = co_await lookup) out.found << *meta;
        } catch (const std::exception&) {
            failed = true;
        }
    }
    // One title found out of ten, with nine failures, still counts as reachable; a row that is
    // empty without any failure does too.
    out.unreachable = failed && out.found.isEmpty();
    co_return out;
}

} // namespace

QCoro::Task<void> HomeController::load()
{
    const QPointer<HomeController> alive(this);
    const QString requested = app().langCode();
    _requested = requested;
    // Both rows are started before either is awaited, so they load side by side.
    auto madeTask = resolveAll(curatedPicks(requested));
    auto dubTask = resolveAll(familyPicks());
    const Resolved made = co_await madeTask;
    // Each wait can outlive the controller, so this is checked after both, before any member is
    // touched.
    if (!alive) co_return;
    const Resolved dub = co_await dubTask;
    // Late results for a language no longer shown are dropped without levelling them.
    if (!alive || app().langCode() != requested) co_return;
    _made.setTitles(made.found);
    _dub.setTitles(dub.found);
    _madeUnreachable = made.unreachable;
    _dubUnreachable = dub.unreachable;
    _rowsLoaded = true;
    // Scoring is queued only after the language check above, so titles fetched for the previous
    // language do not join the queue.
    for (const Meta& meta : made.found)
        app().queueScore(meta);
    for (const Meta& meta : dub.found)
        app().queueScore(meta);
    Q_EMIT changed();
    Q_EMIT levellingChanged();
}

void HomeController::retryRows()
{
    // Brings the loading bar back until load() has stored new results.
    _rowsLoaded = false;
    Q_EMIT changed();
    load();
}

void HomeController::setLevel(const QString& level)
{
    if (level == _level) return;
    // Kept here as well as passed on, because a later rebuild of the shelves needs it.
    _level = level;
    _made.setLevel(level);
    _dub.setLevel(level);
    _shelves.setLevel(level);
    Q_EMIT changed();
}

QString HomeController::madeTitle() const
{
    const Lang& lang = app().lang();
    if (lang.id == QLatin1String("lev")) return QStringLiteral("Levantine originals");
    return QStringLiteral("Made in ") + lang.name;
}

QString HomeController::madeSubtitle() const
{
    const QString& name = app().lang().name;
    return QStringLiteral("%1 originals, levelled from their %1 subtitles").arg(name);
}

QString HomeController::dubSubtitle() const
{
    const QString& name = app().lang().name;
    return QStringLiteral(
               "Cartoons and films often dubbed into %1. Open one to check for %1 audio.")
        .arg(name);
}

QString HomeController::langLine() const
{
    return QStringLiteral("Your ") + app().lang().name;
}

QString HomeController::wordsLine() const
{
    const ProgressSummary progress = app().progressSummary();
    // The same sum that toNext() measures, so the words shown and the bar agree.
    return QStringLiteral("~%1 words known").arg(progress.baseRank() + progress.known);
}

QString HomeController::learnerLevel() const
{
    return app().progressSummary().level;
}

double HomeController::toNextShare() const
{
    return toNext(app().progressSummary());
}

QString HomeController::hint() const
{
    return levelHint(app().lang(), app().progressSummary());
}

bool HomeController::levelling() const
{
    return app().levellingLeft(app().langCode()) > 0;
}

QString HomeController::levellingText() const
{
    const auto& state = app();
    return levellingLine(state.levellingLeft(state.langCode()), state.scoringPaused(),
                         state.levellingOnServer(), state.scoredCount());
}

bool HomeController::needsManifest() const
{
    // Not asked for while the keyring is still answering.
    return !app().secretsPending() && app().profile().manifest.isEmpty();
}

bool HomeController::needsTmdbKey() const
{
    // As with the manifest, an empty key means nothing until the secrets have arrived; asking
    // sooner could prompt a learner who has one.
    return !app().secretsPending() && app().profile().tmdb.isEmpty();
}

QString HomeController::tmdbPanelText() const
{
    return QStringLiteral("Add a free TMDB key to fill this page with every show and film made "
                          "in %1.")
        .arg(app().lang().name);
}

QString HomeController::trailingNote() const
{
    const Lang& lang = app().lang();
    // The note appears here only for a language that cannot be scored; levelHint() shows it for
    // any language that has one.
    return lang.canScore ? QString() : lang.note;
}
