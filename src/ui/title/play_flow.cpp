// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/title/play_flow.h"

#include "messages.h"
#include "services/store.h"

namespace {

// Carries a play request through coroutines and signals until the player's arguments are ready.
// play() packs the request into a shared Call and sets the busy flag; run() gets the add-on's base
// and starts the stream request, then hands over to the picker or to the automatic choice. Both
// lead to open(), which emits playerReady, and to end(), without which play() would ignore further
// requests. Cancelling marks the Call itself, so a late answer is told apart from that of a newer
// request.
void say(const QString& text)
{
    Messages::instance().show(text, 4000);
}

QString failureText(const std::exception& e)
{
    if (const auto* f = dynamic_cast<const Failure*>(&e)) return f->text();
    return QString::fromUtf8(e.what());
}

} // namespace

std::optional<qint64> resumeFor(const Meta& meta, const QString& videoId)
{
    const std::optional<WatchEntry> entry = app().watchEntry(meta.id);
    if (!entry || entry->v != videoId) return std::nullopt;
    const qint64 p = entry->p, d = entry->d;
    // Finished means past 93 % or less than 90 s from the end. For 100 minutes the first limit
    // applies, at 93 minutes; for 10 minutes the second comes earlier, at 8.5. A length of 0 skips
    // the test.
    if (d > 0 && (double(p) > 0.93 * double(d) || d - p < 90000)) return std::nullopt;
    // Starts 5 s early to give some context: 600000 watched resumes at 595000.
    if (p >= 60000) return p - 5000;
    return std::nullopt;
}

PlayFlow::PlayFlow(QObject* parent)
    : QObject(parent)
{}

PlayFlow::~PlayFlow()
{
    // The screen goes: so does whatever it still shows for this flow.
    if (_finding) _finding->cancelled = true;
}

void PlayFlow::play(const QString& label, const Meta& meta, const QString& videoId, bool choose,
                    bool replace, qint64 startAtMs)
{
    if (_busy) return;
    _busy = true;
    Q_EMIT busyChanged();
    auto call = std::make_shared<Call>();
    call->label = label;
    call->meta = meta;
    call->videoId = videoId;
    call->choose = choose;
    call->replace = replace;
    if (startAtMs >= 0) call->startAt = startAtMs;
    run(std::move(call));
}

QCoro::Task<void> PlayFlow::run(std::shared_ptr<Call> call)
{
    const QPointer<PlayFlow> alive(this);
    const Lang lang = app().lang();
    QString base;
    try {
        base = co_await app().addonBase();
    } catch (const std::exception& e) {
        if (!alive) co_return;
        say(failureText(e));
        end();
        co_return;
    }
    if (!alive) co_return;
    auto streams = fetchStreams(base, call->meta.type, call->videoId);
    if (call->choose || app().profile().pickSource)
        openPicker(std::move(call), lang, std::move(streams));
    else
        awaitBest(std::move(call), lang, std::move(streams));
}

void PlayFlow::openPicker(std::shared_ptr<Call> call, const Lang& lang,
                          QCoro::Task<QList<StreamItem>> streams)
{
    auto* picker = new StreamPickerModel(lang, this);
    _picker = picker;
    connect(picker, &StreamPickerModel::closed, this,
            [this, picker, call, lang](std::optional<StreamItem> stream) {
                Q_EMIT pickerClosed();
                // Deleted later, because the picker is still emitting closed() while this handler
                // runs.
                picker->deleteLater();
                if (stream) open(*call, lang, *stream);
                end();
            });
    picker->load(std::move(streams));
    Q_EMIT pickerShown(picker);
}

QCoro::Task<void> PlayFlow::awaitBest(std::shared_ptr<Call> call, Lang lang,
                                      QCoro::Task<QList<StreamItem>> streams)
{
    const QPointer<PlayFlow> alive(this);
    // Through this pointer cancel(), chooseMyself() and the destructor reach the running search.
    _finding = call;
    Q_EMIT findingShown(QStringLiteral("Finding the best source for ") + call->label +
                        QStringLiteral("\u2026"));
    std::optional<StreamItem> best;
    try {
        best = bestStream(co_await std::move(streams), lang);
    } catch (const std::exception& e) {
        if (!alive || call->cancelled) co_return;
        closeFinding();
        say(dynamic_cast<const AddonRefusal*>(&e)
                ? failureText(e)
                : QStringLiteral("Couldn\u2019t load sources: ") + failureText(e));
        end();
        co_return;
    }
    // After a cancel the flow may already serve a newer call, so a late answer must not close that
    // call's dialog or clear its busy flag.
    if (!alive || call->cancelled) co_return;
    closeFinding();
    if (best)
        open(*call, lang, *best);
    else
        say(QStringLiteral("No sources found for this one."));
    end();
}

void PlayFlow::cancel()
{
    if (!_finding) return;
    closeFinding();
    end();
}

void PlayFlow::chooseMyself()
{
    if (!_finding) return;
    // A copy, since closeFinding() lets go of the shared call.
    const Call again = *_finding;
    closeFinding();
    // Must come before play(), which returns at once while the flow is busy.
    end();
    play(again.label, again.meta, again.videoId, true, again.replace, again.startAt.value_or(-1));
}

void PlayFlow::open(const Call& call, const Lang& lang, const StreamItem& stream)
{
    PlayerArgs args;
    args.title = call.meta.name;
    args.label = call.label;
    args.url = stream.url;
    args.lang = lang;
    args.type = call.meta.type;
    args.videoId = call.videoId;
    args.stream = stream;
    args.audio = false;
    args.meta = call.meta;
    // A start given by the caller wins, even 0; the history is asked only when there is none.
    args.startAt = call.startAt ? call.startAt : resumeFor(call.meta, call.videoId);
    Q_EMIT playerReady(args, call.replace);
}

void PlayFlow::closeFinding()
{
    if (!_finding) return;
    _finding->cancelled = true;
    // Reset before the signal, so that a dialog calling cancel() as it closes finds no search and
    // changes nothing.
    _finding.reset();
    Q_EMIT findingClosed();
}

void PlayFlow::end()
{
    if (!_busy) return;
    _busy = false;
    Q_EMIT busyChanged();
}
