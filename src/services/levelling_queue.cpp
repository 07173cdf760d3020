// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/levelling_queue.h"

#include "services/freq_load.h"
#include "services/net.h"
#include "services/score_store.h"
#include "services/shared_levels.h"
#include "services/state_file.h"
#include "services/stremio.h"
#include "services/text_decode.h"
#include "services/timer_pace.h"

#include <QElapsedTimer>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

// Takes a title from queue() to a stored level. Its key enters _scoring, and the job then waits in
// _waiting while held, in _pending while the server is asked, or in _queue until pump() hands it
// to runLocal. askShared and runLocal store the outcome and take the key out of _scoring; a
// passing failure takes it out with nothing stored, so that the title can be queued again. Call
// setServer before setHeld(false), because send() reads _server to choose the way. The coroutines
// share these members, so what was read before a co_await may have changed after it.
constexpr int maxRunning = 3;
constexpr int batchSize = 300;

// Whether waiting may cure the failure: status 429, 500 and above, a timeout or a lost connection.
// A 404 is final, and runLocal then records the title as having no level.
bool transient(const std::exception& e)
{
    if (const auto* h = dynamic_cast<const HttpFail*>(&e))
        return h->status == 429 || h->status >= 500;
    return dynamic_cast<const TimeoutFail*>(&e) || dynamic_cast<const ConnectionFail*>(&e);
}

QString failureText(const std::exception& e)
{
    const auto* f = dynamic_cast<const Failure*>(&e);
    return f ? f->text() : QString::fromUtf8(e.what());
}

} // namespace

// The arguments are taken by value because the coroutine may outlive the caller's copies while the
// list loads. The checks come first, so 9 cues cost no download.
QCoro::Task<std::optional<Score>> scoreCues(QList<Cue> cues, Lang lang, QString source)
{
    if (cues.size() < 10 || !lang.canScore) co_return std::nullopt;
    const std::shared_ptr<FreqList> list = co_await loadFreq(lang);
    co_return scoreCueList(cues, lang, *list, source);
}

LevellingQueue::LevellingQueue(ScoreStore& scores, StateFile& file, const TimerPace& pace)
    : _scores(scores)
    , _file(file)
    , _pace(pace)
{
    for (QTimer* t : {&_askTimer, &_resumeTimer})
        t->setSingleShot(true);
    connect(&_askTimer, &QTimer::timeout, this, [this] { askShared(); });
    connect(&_resumeTimer, &QTimer::timeout, this, [this] {
        // paused() turns false by the clock alone, so this signal is what tells listeners of it.
        Q_EMIT countsChanged();
        pump();
    });
}

void LevellingQueue::setServer(const QString& server, const QString& session)
{
    _server = server;
    _session = session;
}

void LevellingQueue::setHeld(bool held)
{
    _held = held;
    if (held) return;
    // The list is emptied before the first job is sent, so each held job goes out once.
    for (const Job& job : std::exchange(_waiting, {}))
        send(job);
}

bool LevellingQueue::paused() const
{
    return _pausedUntil > QDateTime::currentDateTime() || (_serverBusy && !_pending.isEmpty());
}

int LevellingQueue::left(const QString& langId) const
{
    // The separator keeps a language id from also counting the keys of a longer id that begins
    // with it.
    const QString prefix = langId + QLatin1Char('|');
    return int(std::count_if(_scoring.cbegin(), _scoring.cend(),
                             [&](const QString& k) { return k.startsWith(prefix); }));
}

void LevellingQueue::queue(const Meta& meta, const Lang& lang, bool urgent)
{
    if (!lang.canScore) return;
    const QString key = ScoreStore::key(lang.id, meta.scoreId());
    if (urgent) _urgent.insert(key);
    const bool pending =
        std::any_of(_pending.cbegin(), _pending.cend(), [&](const Job& j) { return j.key == key; });
    if (_scoring.contains(key)) {
        // An urgent title that already waits for the server brings the next request forward
        // instead of joining twice.
        if (urgent && pending) _pace.start(_askTimer, 200);
        return;
    }
    if (_scores.tried(lang.id, meta.scoreId())) {
        const auto stored = _scores.of(lang.id, meta.scoreId());
        // A tried title is finished, even when it was found to have no level; only a stored score
        // whose source begins with "other:" goes through again.
        if (!(stored && stored->source.startsWith(QLatin1String("other:")))) return;
    }
    _scoring.insert(key);
    if (_held)
        _waiting.append({meta, lang, key});
    else
        send({meta, lang, key});
}

void LevellingQueue::send(const Job& job)
{
    if (!_server.isEmpty()) {
        _pending.append(job);
        // A running timer is left alone, so titles arriving in a burst share one request and
        // cannot keep putting it off.
        if (!_askTimer.isActive()) _pace.start(_askTimer, 400);
    } else {
        queueLocal(job);
    }
}

void LevellingQueue::queueLocal(const Job& job)
{
    _queue.append(job);
    pump();
}

void LevellingQueue::pump()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (_pausedUntil > now) {
        // A second failure may extend the pause while this timer runs. The timer then fires early,
        // and pump() arms it again for the remainder.
        if (!_resumeTimer.isActive()) _resumeTimer.start(int(now.msecsTo(_pausedUntil)));
        return;
    }
    while (_running < maxRunning && !_queue.isEmpty()) {
        // The slot is taken before the coroutine starts; each way out of runLocal that still finds
        // the queue alive must give it back, or fewer titles would run at once from then on.
        ++_running;
        runLocal(_queue.takeLast()); // newest first; it calls pump again when it ends
    }
}

// Nobody awaits the returned task, so failures of the subtitle search are caught and dealt with in
// here.
QCoro::Task<void> LevellingQueue::runLocal(Job job)
{
    const QPointer<LevellingQueue> alive(this); // checked after every wait: tests end states early
    QElapsedTimer took;
    took.start();
    const QString scoreId = job.meta.scoreId();
    std::optional<Score> score;
    try {
        score = co_await scoreFromSubs(job.meta, job.lang, QStringLiteral("subtitles"));
        if (alive && !score && job.lang.id != englishLang().id)
            score = co_await scoreFromSubs(job.meta, englishLang(), QStringLiteral("english"));
    } catch (const std::exception& e) {
        if (!alive) co_return;
        const auto* http = dynamic_cast<const HttpFail*>(&e);
        _file.logLine(QStringLiteral("score %1 %2 failed: %3 %4")
                          .arg(scoreId, job.lang.id, failureText(e),
                               http ? net::redactUrl(http->url) : QString()));
        if (transient(e)) {
            // The pause is set before the signals, so that listeners already see paused() as true
            // and a title they queue is not started.
            _pausedUntil = QDateTime::currentDateTime().addMSecs(_pace.ms(180000));
            _scoring.remove(job.key);
            Q_EMIT countsChanged();
            Q_EMIT levellingPaused(job.key, failureText(e));
            // The key has left _scoring, so queue() accepts the title again. At 185 s against a
            // pause of 180 s, the retry falls after the pause this failure set.
            QTimer::singleShot(_pace.ms(185000), this,
                               [this, meta = job.meta, lang = job.lang] { queue(meta, lang); });
            --_running;
            pump();
            co_return;
        }
        score.reset();
    }
    if (!alive) co_return;
    _file.logLine(QStringLiteral("score %1 %2 -> %3 (%4) in %5 ms")
                      .arg(scoreId, job.lang.id, score ? score->level : QStringLiteral("none"),
                           score ? score->source : QString())
                      .arg(took.elapsed()));
    _scores.store(job.lang.id, scoreId, score);
    _scoring.remove(job.key);
    ++_scoredCount;
    --_running;
    Q_EMIT countsChanged(); // screens see the title leave the queue, and the new count
    pump();
}

// Uses no member of the queue after a wait, which is why it has no check that the queue is alive;
// code added here that does would need one. A failed download ends the whole attempt and reaches
// runLocal.
QCoro::Task<std::optional<Score>> LevellingQueue::scoreFromSubs(Meta meta, Lang lang,
                                                                QString source)
{
    // A film has one entry. A series starts with its scoreId, id:1:1, and goes on through id:1:5
    // until 1500 tokens are counted.
    QStringList episodes{meta.scoreId()};
    if (meta.type == QLatin1String("series"))
        for (int e = 2; e <= 5; ++e)
            episodes << QStringLiteral("%1:1:%2").arg(meta.id).arg(e);
    QList<Cue> collected;
    int counted = 0;
    for (const QString& episode : episodes) {
        if (counted >= 1500) break;
        QList<SubFile> files;
        for (const SubFile& f : co_await fetchSubtitleFiles(meta.type, episode))
            if (lang.isSubtitleCode(f.lang) && files.size() < 3) files << f;
        for (const SubFile& f : files) {
            // Subtitle files come in legacy encodings too: decode them as subtitle files.
            const QList<Cue> cues = parseSubtitles(
                decodeText(co_await net::getBytes(f.url, net::cap::subtitles, {}, 40s)));
            const auto score = co_await scoreCues(cues, lang, source);
            // The first file good enough settles the episode. Short or badly matching files are
            // passed over, so they do not distort the joint score.
            if (score && score->tokens >= 100 && score->unk < 0.12) {
                collected += cues;
                counted += score->tokens;
                break;
            }
        }
    }
    // Two episodes of 160 tokens make 320 and are scored together; a film with 250 gets no level.
    if (counted < 300) co_return std::nullopt;
    co_return co_await scoreCues(collected, lang, source);
}

// Removes the job as it returns it. Requests can overlap, because jobs stay in _pending while one
// is under way; whichever answer comes first takes the job, and the later one finds none.
std::optional<LevellingQueue::Job> LevellingQueue::takePending(const QString& key)
{
    for (qsizetype i = 0; i < _pending.size(); ++i)
        if (_pending[i].key == key) return _pending.takeAt(i);
    return std::nullopt;
}

QCoro::Task<void> LevellingQueue::askShared()
{
    const QPointer<LevellingQueue> alive(this);
    if (_pending.isEmpty()) co_return;
    const QList<Job> batch = _pending.mid(0, batchSize);
    QList<shared_levels::Item> items;
    for (const Job& j : batch)
        items.append(
            {j.key, j.lang.id, j.meta.type, j.meta.id, j.meta.scoreId(), _urgent.contains(j.key)});
    shared_levels::Answer answer;
    try {
        answer = co_await shared_levels::ask(_server, _session, items);
    } catch (const std::exception& e) {
        if (!alive) co_return;
        _file.logLine(QStringLiteral("shared levels unavailable (%1); scoring on this device")
                          .arg(failureText(e)));
        for (const Job& j : batch)
            if (const auto job = takePending(j.key)) queueLocal(*job);
        co_return;
    }
    if (!alive) co_return;
    _serverBusy = answer.busy;
    for (const auto& [key, score] : answer.results) {
        const auto job = takePending(key);
        if (!job) continue;
        _scores.store(job->lang.id, job->meta.scoreId(), score);
        _scoring.remove(job->key);
        ++_scoredCount;
    }
    // Asking again would give the same answer: the title is levelled here.
    for (const QString& key : answer.unreadable)
        if (const auto job = takePending(key)) queueLocal(*job);
    // Estimates come after the results and only for titles still pending, so a level just stored
    // is not followed by an estimate.
    for (const auto& [key, score] : answer.estimates.asKeyValueRange())
        if (std::any_of(_pending.cbegin(), _pending.cend(),
                        [&](const Job& j) { return j.key == key; }))
            _scores.estimate(key, score);
    if (_serverBusy) {
        // A busy server would keep urgent titles waiting, so they are levelled here. The loop
        // walks a copy because it removes from _urgent.
        for (const QString& key : QSet<QString>(_urgent)) {
            _urgent.remove(key);
            if (const auto job = takePending(key)) queueLocal(*job);
        }
    }
    for (const QString& key : QSet<QString>(_urgent))
        if (std::none_of(_pending.cbegin(), _pending.cend(),
                         [&](const Job& j) { return j.key == key; }))
            _urgent.remove(key);
    Q_EMIT countsChanged();
    // Titles the server has not settled are asked for again after 12 s, unless a title queued
    // meanwhile has already set the timer.
    if (!_pending.isEmpty() && !_askTimer.isActive()) _pace.start(_askTimer, 12000);
}
