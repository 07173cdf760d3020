// SPDX-License-Identifier: GPL-3.0-or-later
// Levels of titles: the score store, the levelling queue on this device and the client of the
// shared-levels server.

#include "platform/private_files.h"
#include "services/freq_load.h"
#include "services/net.h"
#include "services/net_reply.h"
#include "services/store.h"
#include "services/stremio.h"
#include "services/subs.h"
#include "services/text_decode.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>

using namespace jsonr;
using namespace std::chrono_literals;

namespace {

// Finds a level for each queued title, either from the shared server or from subtitles scored on
// this device. queueScore puts a job in _pending when a server is set, otherwise in _queue;
// _askShared sends batches and hands titles to _queueLocal when the server fails, is busy with an
// urgent one, or gives an unreadable score. _pump starts up to maxRunning runLocal coroutines, and
// storeScore saves the outcome in memory and on disk. A key stays in _scoring from queueing until
// its result is stored or a temporary failure puts it off, which keeps a title from being queued
// twice.
constexpr int maxRunning = 3;
constexpr int batchSize = 300;

// Tells failures worth retrying from final ones: status 429 or 500 and above, timeouts and lost
// connections. A 404 is final, and runLocal then stores the title as having no level.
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

// An empty score becomes JSON null. scoreOf reads such a file back as tried without a level, so
// the title is not levelled again after a restart.
Json scoreJson(const std::optional<Score>& score)
{
    return score ? score->toJson() : Json();
}

} // namespace

void AppState::startTimer(QTimer& timer, double ms)
{
    // timerScale stretches or shrinks the delays together, and a negative result becomes 0, which
    // fires on the next pass of the event loop.
    timer.start(int(std::max(0.0, ms * timerScale)));
}

QString AppState::_scoreKey(const QString& langId, const QString& scoreId)
{
    return langId + QLatin1Char('|') + scoreId;
}

// Returns an empty path for an id that cannot be a plain name; scoreOf and storeScore then work
// from memory alone. Language "de" and id "x:1:2" give de_x_1_2.json, and a character outside the
// list below is percent-encoded, so é becomes %C3%A9.
QString AppState::_scoreFile(const QString& langId, const QString& scoreId) const
{
    // Ids come from catalogues, other media and server answers: only a plain name is a file.
    if (scoreId.isEmpty() || scoreId.contains(QLatin1Char('/')) ||
        scoreId.contains(QLatin1Char('\\')) || scoreId.contains(QLatin1String("..")))
        return {};
    QString name = langId + QLatin1Char('_') + scoreId;
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    QString safe;
    for (const QChar c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_' || c == '-' || c == '.')
            safe += c;
        else
            safe += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
    }
    return scoreDir().filePath(safe + QStringLiteral(".json"));
}

std::optional<Score> AppState::scoreOf(const QString& scoreId, const QString& langId)
{
    const QString lang = langId.isEmpty() ? langCode : langId;
    const QString key = _scoreKey(lang, scoreId);
    // A cached entry may itself be empty, meaning the title was tried and has no level. A missing
    // file is not cached, and triedScore depends on that difference.
    if (const auto it = scores.constFind(key); it != scores.cend()) return *it;
    const QString path = _scoreFile(lang, scoreId);
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    std::optional<Score> score;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const Json j = jsonr::parse(f.readAll());
        try {
            if (j.is_object()) score = Score::fromJson(j);
        } catch (const Failure&) {
            // An unreadable file is no level for this run.
        }
    }
    // Cached even when the file gave no score, so it is not read again on the next call.
    scores.insert(key, score);
    return score;
}

bool AppState::triedScore(const QString& scoreId, const QString& langId)
{
    const QString lang = langId.isEmpty() ? langCode : langId;
    // Called for its side effect: it loads a stored file into scores, so the lookup below also
    // sees results from earlier runs.
    scoreOf(scoreId, lang);
    return scores.contains(_scoreKey(lang, scoreId));
}

bool AppState::isScoring(const QString& scoreId) const
{
    return _scoring.contains(_scoreKey(langCode, scoreId));
}

bool AppState::scoringPaused() const
{
    return _pausedUntil > QDateTime::currentDateTime() || (_serverBusy && !_pending.isEmpty());
}

int AppState::levellingLeft(const QString& langId) const
{
    // The bar is part of the prefix so that one language id cannot match a longer one that starts
    // with the same letters.
    const QString prefix = langId + QLatin1Char('|');
    return int(std::count_if(_scoring.cbegin(), _scoring.cend(),
                             [&](const QString& k) { return k.startsWith(prefix); }));
}

QCoro::Task<void> AppState::storeScore(QString langId, QString scoreId, std::optional<Score> score)
{
    // Memory is updated before the file, so a failed write still leaves the result usable for this
    // run.
    scores.insert(_scoreKey(langId, scoreId), score);
    const QString path = _scoreFile(langId, scoreId);
    if (!path.isEmpty()) {
        // Written whole or not at all, so a crash or a full disk never leaves half a score.
        if (const auto failure =
                writeWhole(path, QByteArray::fromStdString(scoreJson(score).dump())))
            logLine(QStringLiteral("could not store the level of %1: %2").arg(scoreId, *failure));
    }
    notifyListeners();
    co_return;
}

QCoro::Task<std::optional<Score>> AppState::scoreCues(QList<Cue> cues, Lang lang, QString source)
{
    // Too few cues, or a language that cannot be scored, end here before the frequency list is
    // loaded.
    if (cues.size() < 10 || !lang.canScore) co_return std::nullopt;
    const std::shared_ptr<FreqList> list = co_await loadFreq(lang);
    co_return scoreCueList(cues, lang, *list, source);
}

void AppState::queueScore(const Meta& meta, bool urgent)
{
    const Lang& lang = this->lang();
    if (!lang.canScore) return;
    const QString key = _scoreKey(lang.id, meta.scoreId());
    if (urgent) _urgent.insert(key);
    const bool pending =
        std::any_of(_pending.cbegin(), _pending.cend(), [&](const Job& j) { return j.key == key; });
    if (_scoring.contains(key)) {
        // The title is already waiting for the server, so the request is brought forward: starting
        // a running QTimer again replaces its remaining time with 200 ms.
        if (urgent && pending) startTimer(_askTimer, 200);
        return;
    }
    if (triedScore(meta.scoreId(), lang.id)) {
        // A title with a stored result is left alone, even when that result is empty. The
        // exception is a score whose source starts with "other:", which is queued again for a
        // level of its own.
        const auto& stored = scores[key];
        if (!(stored && stored->source.startsWith(QLatin1String("other:")))) return;
    }
    _scoring.insert(key);
    if (!_sharedServer().isEmpty()) {
        _pending.append({meta, lang, key});
        // The timer is not restarted while it runs, so titles queued within the 400 ms share one
        // request and a steady stream of them cannot keep pushing it back.
        if (!_askTimer.isActive()) startTimer(_askTimer, 400);
    } else {
        _queueLocal(meta, lang, key);
    }
}

void AppState::_queueLocal(const Meta& meta, const Lang& lang, const QString& key)
{
    _queue.append({meta, lang, key});
    _pump();
}

void AppState::_pump()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (_pausedUntil > now) {
        // The queue is kept during a pause, and the timer is set to what is left of it.
        if (!_resumeTimer.isActive()) _resumeTimer.start(int(now.msecsTo(_pausedUntil)));
        return;
    }
    while (_running < maxRunning && !_queue.isEmpty()) {
        // Counted before the call because a QCoro task starts running at once and may reach _pump
        // again before this line returns.
        ++_running;
        runLocal(_queue.takeLast()); // newest first; it calls _pump again when it ends
    }
}

QCoro::Task<void> AppState::runLocal(Job job)
{
    const QPointer<AppState> alive(this); // checked after every wait: tests end states early
    QElapsedTimer took;
    took.start();
    const QString scoreId = job.meta.scoreId();
    std::optional<Score> score;
    try {
        score = co_await _scoreFromSubs(job.meta, job.lang, QStringLiteral("subtitles"));
        // Without a usable score in the title's own language, English subtitles are scored with
        // the English list. The result is still stored under the job's language, and its source
        // "english" tells the two apart.
        if (alive && !score && job.lang.id != englishLang().id)
            score = co_await _scoreFromSubs(job.meta, englishLang(), QStringLiteral("english"));
    } catch (const std::exception& e) {
        if (!alive) co_return;
        const auto* http = dynamic_cast<const HttpFail*>(&e);
        logLine(QStringLiteral("score %1 %2 failed: %3 %4")
                    .arg(scoreId, job.lang.id, failureText(e),
                         http ? net::redactUrl(http->url) : QString()));
        if (transient(e)) {
            // Stops new local jobs for 180 s at a timerScale of 1; jobs already running go on.
            _pausedUntil = QDateTime::currentDateTime().addMSecs(qint64(180000 * timerScale));
            // Nothing is stored and the key is released, because queueScore would otherwise turn
            // the retry away as already queued or already tried.
            _scoring.remove(job.key);
            notifyListeners();
            Q_EMIT levellingPaused(job.key, failureText(e));
            const Meta meta = job.meta;
            // Fires 5 s after the pause set above would end, so the retry does not run straight
            // into it.
            QTimer::singleShot(int(185000 * timerScale), this, [this, meta] { queueScore(meta); });
            --_running;
            _pump();
            co_return;
        }
        // A lasting failure goes on as an empty score, which storeScore records as tried.
        score.reset();
    }
    if (!alive) co_return;
    logLine(QStringLiteral("score %1 %2 -> %3 (%4) in %5 ms")
                .arg(scoreId, job.lang.id, score ? score->level : QStringLiteral("none"),
                     score ? score->source : QString())
                .arg(took.elapsed()));
    co_await storeScore(job.lang.id, scoreId, score);
    // Released after storing: a listener that calls queueScore during the notification in
    // storeScore still finds the key and does not queue the title again.
    _scoring.remove(job.key);
    ++scoredCount;
    --_running;
    notifyListeners(); // screens see the title leave the queue, and the new count
    _pump();
}

QCoro::Task<std::optional<Score>> AppState::_scoreFromSubs(Meta meta, Lang lang, QString source)
{
    QStringList episodes{meta.scoreId()};
    // A series is judged on more than one episode: the ids "id:1:2" to "id:1:5" are added to the
    // title's own scoreId.
    if (meta.type == QLatin1String("series"))
        for (int e = 2; e <= 5; ++e)
            episodes << QStringLiteral("%1:1:%2").arg(meta.id).arg(e);
    QList<Cue> collected;
    int counted = 0;
    for (const QString& episode : episodes) {
        // Enough text ends the downloads early. With 400 tokens an episode the count goes 400,
        // 800, 1200, 1600, and the fifth episode is not fetched.
        if (counted >= 1500) break;
        QList<SubFile> files;
        for (const SubFile& f : co_await fetchSubtitleFiles(meta.type, episode))
            if (lang.isSubtitleCode(f.lang) && files.size() < 3) files << f;
        for (const SubFile& f : files) {
            // Subtitle files come in legacy encodings too: decode them as subtitle files.
            const QList<Cue> cues = parseSubtitles(
                decodeText(co_await net::getBytes(f.url, net::cap::subtitles, {}, 40s)));
            const auto score = co_await scoreCues(cues, lang, source);
            // The first file with at least 100 tokens and an unk below 0.12 stands for the
            // episode. Its cues are kept rather than its score, since the final score is worked
            // out over the joined text.
            if (score && score->tokens >= 100 && score->unk < 0.12) {
                collected += cues;
                counted += score->tokens;
                break;
            }
        }
    }
    if (counted < 300) co_return std::nullopt;
    co_return co_await scoreCues(collected, lang, source);
}

QCoro::Task<void> AppState::_askShared()
{
    const QPointer<AppState> alive(this);
    if (_pending.isEmpty()) co_return;
    const QString server = _sharedServer();
    // A copy, because _pending can change while the request is under way; the catch block needs
    // the jobs as they were sent.
    const QList<Job> batch = _pending.mid(0, batchSize);
    try {
        Json items = Json::array();
        for (const Job& j : batch) {
            Json item{{"lang", sstr(j.lang.id)},
                      {"type", sstr(j.meta.type)},
                      {"id", sstr(j.meta.id)},
                      {"scoreId", sstr(j.meta.scoreId())}};
            if (_urgent.contains(j.key)) item["urgent"] = true;
            items.push_back(item);
        }
        QNetworkRequest req(QUrl(server + QStringLiteral("/scores")));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // The session goes along only while the profile names no server of its own, so it is not
        // sent to one entered there.
        if (profile().subServer.trimmed().isEmpty() && !profile().session.isEmpty())
            req.setRawHeader("Authorization", "Bearer " + profile().session.toUtf8());
        const Json body{{"items", items}};
        net::Call call{.request = req,
                       .method = "POST",
                       .body = QByteArray::fromStdString(body.dump()),
                       .timeout = 20s};
        const net::Answer reply = co_await net::send(std::move(call));
        if (!alive) co_return;
        // Thrown to the handler below, so a refused request ends like a lost connection, with the
        // batch levelled on this device.
        if (reply.status != 200) throw HttpFail(reply.status, server + QStringLiteral("/scores"));
        const Json answer = jsonr::parse(reply.body);
        if (!answer.is_object())
            throw FormatError(QStringLiteral("the answer is not a JSON object"));
        _serverBusy = answer.contains("busy") && answer["busy"] == true;

        // Removes the job as it finds it, so an answer is used once and keys that are not waiting
        // are ignored.
        const auto takePending = [this](const QString& key) -> std::optional<Job> {
            for (qsizetype i = 0; i < _pending.size(); ++i)
                if (_pending[i].key == key) return _pending.takeAt(i);
            return std::nullopt;
        };
        if (const auto results = answer.find("results");
            results != answer.end() && results->is_object()) {
            for (const auto& [k, value] : results->items()) {
                const auto job = takePending(qstr(k));
                if (!job) continue;
                std::optional<Score> score;
                try {
                    // A null value is a real answer: the server has no level for the title, and
                    // that is stored as tried.
                    if (!value.is_null()) score = Score::fromJson(value);
                } catch (const Failure&) {
                    // Asking again would give the same answer: the title is levelled here.
                    _queueLocal(job->meta, job->lang, job->key);
                    continue;
                }
                co_await storeScore(job->lang.id, job->meta.scoreId(), score);
                if (!alive) co_return;
                _scoring.remove(job->key);
                ++scoredCount;
            }
        }
        if (const auto estimates = answer.find("estimates");
            estimates != answer.end() && estimates->is_object()) {
            // An estimate is put in memory for display but not on disk, and its job stays in
            // _pending, so the next request asks for the real score.
            for (const auto& [k, value] : estimates->items()) {
                const QString key = qstr(k);
                if (std::none_of(_pending.cbegin(), _pending.cend(),
                                 [&](const Job& j) { return j.key == key; }))
                    continue;
                if (scores.value(key)) continue; // a real score in memory wins
                try {
                    scores.insert(key, Score::fromJson(value));
                } catch (const Failure&) {
                }
            }
        }
        if (_serverBusy) {
            // A busy server would keep urgent titles waiting, so they move to the local queue. The
            // loop runs over a copy because it removes keys from _urgent itself.
            for (const QString& key : QSet<QString>(_urgent)) {
                _urgent.remove(key);
                if (const auto job = takePending(key)) _queueLocal(job->meta, job->lang, job->key);
            }
        }
        for (const QString& key : QSet<QString>(_urgent))
            if (std::none_of(_pending.cbegin(), _pending.cend(),
                             [&](const Job& j) { return j.key == key; }))
                _urgent.remove(key);
        notifyListeners();
        // Titles without a result are asked for again after 12 s.
        if (!_pending.isEmpty() && !_askTimer.isActive()) startTimer(_askTimer, 12000);
    } catch (const std::exception& e) {
        if (!alive) co_return;
        logLine(QStringLiteral("shared levels unavailable (%1); scoring on this device")
                    .arg(failureText(e)));
        for (const Job& j : batch) {
            // Jobs answered before the failure have already left _pending and are skipped, so they
            // are not levelled a second time.
            const auto it = std::find_if(_pending.begin(), _pending.end(),
                                         [&](const Job& p) { return p.key == j.key; });
            if (it == _pending.end()) continue;
            _pending.erase(it);
            _queueLocal(j.meta, j.lang, j.key);
        }
    }
}

QCoro::Task<std::optional<Meta>> AppState::resolvePick(QString title, QString type)
{
    const QString key = type + QLatin1Char('|') + title;
    if (const auto it = metas.constFind(key); it != metas.cend()) co_return *it;
    // A failed search is passed on: the row tells "not reached" from "not found".
    const std::optional<Meta> found = co_await searchTitle(title, type);
    // A title that was not found is not cached, so the next call searches again.
    if (!found) co_return std::nullopt;
    metas.insert(key, *found);
    if (RecordStore* r = records()) r->setMeta(key, *found);
    co_return found;
}
