// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/player_session.h"

#include "platform/mpv_player.h"
#include "services/bg_audio.h"
#include "services/freq_load.h"
#include "services/store.h"
#include "services/torbox.h"
#include "ui/shell/messages.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>

using std::chrono::milliseconds;

namespace {

// The screens open now, for the closing work on quitting.
QList<PlayerSession*>& openSessions()
{
    // Sessions append themselves when constructed, so the newest is last; dispose() relies on that
    // order.
    static QList<PlayerSession*> sessions;
    return sessions;
}

// Volume and speed handed from a screen to the one that takes its place.
struct Carried {
    double volume;
    double rate;
};
// Filled by _switchTo(), used up by the next open(), and dropped by switchEnded().
std::optional<Carried> carried;

QString episodeLabel(const Episode& e)
{
    return e.name.isEmpty() ? e.label() : e.label() + QStringLiteral(" · ") + e.name;
}

// Levels the lines shown, after the screen is gone: it touches only the state.
QCoro::Task<void> levelCues(QList<Cue> cues, Lang lang, QString source, QString key)
{
    // The parameters are copies in the coroutine's own frame, so they outlast the session that
    // started it. Nothing awaits this task, so a failure ends in the log.
    try {
        const std::optional<Score> score = co_await app().scoreCues(cues, lang, source);
        if (score) co_await app().storeScore(lang.id, key, score);
    } catch (const Failure& f) {
        app().logLine(QStringLiteral("level %1 %2 failed: %3").arg(key, lang.id, f.text()));
    }
}

} // namespace

// Wires the timers, but makes no player: _player is null until open().
PlayerSession::PlayerSession(QObject* parent)
    : QObject(parent)
{
    openSessions() << this;
    _hideTimer.setSingleShot(true);
    connect(&_hideTimer, &QTimer::timeout, this, [this] {
        // Checked when the timer fires, since playback may have paused or full screen ended during
        // the wait.
        if (_disposed || !_full || !_playing) return;
        _controlsShown = false;
        Q_EMIT changed();
    });
    connect(&_rememberTimer, &QTimer::timeout, this, [this] { _remember(); });
    connect(&_nextTimer, &QTimer::timeout, this, &PlayerSession::_tickNext);
    connect(&_sleep, &SleepTimer::expired, this, [this] {
        if (!_disposed) _player->pause();
    });
}

PlayerSession::~PlayerSession()
{
    // Does nothing the second time, so a session already closed by closeAll() is not finished
    // twice.
    dispose();
    openSessions().removeOne(this);
}

void PlayerSession::closeAll()
{
    // Loops over a copy, so a session leaving the list during the closing work cannot upset the
    // iteration.
    for (PlayerSession* s : QList(openSessions()))
        s->dispose();
}

// The order matters: the player is made first, its signals are connected next, and the media is
// opened after that, so no early report is missed.
void PlayerSession::open(PlayerArgs args)
{
    _args = std::move(args);
    // A missing or negative start counts as 0.
    _startMs = std::max<qint64>(0, _args.startAt.value_or(0));
    // makePlayer, when set, supplies the player in place of the mpv one; either is told whether
    // video is wanted.
    _player = makePlayer ? makePlayer(!_args.audio)
                         : std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = !_args.audio});
    MediaPlayer* p = _player.get();
    _sources.open();
    // The connections are kept so that dispose() can cut them before it shuts the player down.
    _subs << connect(p, &MediaPlayer::positionChanged, this, &PlayerSession::_onPos)
          << connect(p, &MediaPlayer::durationChanged, this,
                     [this](qint64 d) {
                         _dur = d;
                         Q_EMIT changed();
                     })
          << connect(p, &MediaPlayer::playingChanged, this,
                     [this](bool on) {
                         // Time counts while playing, not while paused; the sum decides whether
                         // attemptClose() leads to a question and gives _finish() its minutes.
                         if (on)
                             _watched.start();
                         else
                             _watched.stop();
                         _playing = on;
                         Q_EMIT changed();
                         // A pause brings the controls back, to stay while paused.
                         if (!on) showControls();
                     })
          << connect(p, &MediaPlayer::bufferingChanged, this,
                     [this](bool on) {
                         _buffering = on;
                         Q_EMIT changed();
                     })
          << connect(p, &MediaPlayer::bufferedChanged, this, [this](qint64 b) { _buffered = b; })
          << connect(p, &MediaPlayer::subtitleTextsChanged, this, &PlayerSession::_onSubtitleTexts)
          << connect(p, &MediaPlayer::tracksChanged, this, &PlayerSession::tracksReported)
          << connect(p, &MediaPlayer::errorOccurred, this, &PlayerSession::_onError)
          << connect(p, &MediaPlayer::completedChanged, this, [this](bool on) {
                 if (on) _onCompleted();
             });
    // The place is saved repeatedly while the screen is open, besides at completion and in
    // dispose().
    _rememberTimer.start(player_timers::ms(15));
    // The screen this one replaced hands on how loud and how fast the learner listened.
    if (carried) {
        setVolume(carried->volume);
        setRate(carried->rate);
        carried.reset();
    }
    // A key is no playable address: the link is fetched first and the player opens once it has
    // come.
    if (const auto file = fromTorboxKey(_args.url))
        _openTorbox(file->first, file->second);
    else
        p->open(_args.url, _startMs);
    _attachMediaControls();

    if (_args.lang.canScore) {
        // The lambda captures nothing: the guard and the language are parameters, which the
        // coroutine keeps in its frame after the lambda object is gone.
        [](QPointer<PlayerSession> self, Lang lang) -> QCoro::Task<void> {
            try {
                std::shared_ptr<FreqList> list = co_await loadFreq(lang);
                if (!self || self->_disposed) co_return;
                self->_freq = std::move(list);
                // The cues may have been set before the word list arrived, so the strip gets them
                // again together with it.
                self->_strip.setLines(self->_cues, self->_args.lang, self->_freq);
            } catch (const Failure&) {
                // Lines then carry no marks and nothing is levelled from them.
            }
        }(this, _args.lang);
    }

    // Supplied cues are used at once and no search is signalled. A catalogue video signals for
    // online subtitles now and for automatic ones after a wait; audio with a score key signals for
    // the automatic ones alone.
    if (_args.cues) {
        _setCues(_args.cues);
        _source = QStringLiteral("Transcript");
        _subMode = SubMode::Target;
    } else if (_args.type && _args.videoId) {
        Q_EMIT onlineSubsWanted();
        QTimer::singleShot(player_timers::ms(8), this, [this] {
            if (!_disposed) Q_EMIT autoSubsDue();
        });
    } else if (_args.audio && _args.scoreKey) {
        QTimer::singleShot(player_timers::ms(2), this, [this] {
            if (!_disposed) Q_EMIT autoSubsDue();
        });
    }
}

QCoro::Task<void> PlayerSession::_openTorbox(TbItem item, TbFile file)
{
    // The link grants the download and expires: it goes to the player alone, never to the
    // history, the log or the media controls.
    const QPointer<PlayerSession> alive(this);
    try {
        // The session may be closed or destroyed while the link is fetched, so both are tested
        // before a member is touched again.
        const QString link = co_await TorBox(app().profile().torbox).link(item, file);
        if (alive && !_disposed) _player->open(link, _startMs);
    } catch (const std::exception& e) {
        if (!alive || _disposed) co_return;
        // Without a link there is nothing to play, so the page closes after the message.
        Messages::instance().show(QString::fromUtf8(e.what()), 4000);
        leave();
    }
}

void PlayerSession::_attachMediaControls()
{
    // Videos too: the media keys and the desktop's controls drive whatever plays.
    BgAudio* audio = bgAudio();
    if (!audio) return;
    MediaItem item;
    item.id = _args.url;
    item.title = _args.label.isEmpty() ? _args.title : _args.label;
    item.album = QStringLiteral("mirsa · ") + _args.lang.name;
    // The title goes here when the label has taken its place above: label "E1" of title "Show"
    // gives title "E1" and artist "Show".
    if (!_args.label.isEmpty()) item.artist = _args.title;
    QString art = _args.image.value_or(QString());
    if (art.isEmpty() && _args.meta) art = _args.meta->poster.value_or(QString());
    const QUrl artUrl(art, QUrl::StrictMode);
    if (!art.isEmpty() && artUrl.isValid()) item.artUri = artUrl;
    // Also reached from another session's dispose(), which hands the controls back to this one.
    audio->attach(_player.get(), item);
}

// Replaces the target lines by a list. From here on currentTarget() reads the cues, not the text
// the player reports.
void PlayerSession::useCues(QList<Cue> cues, const QString& source)
{
    _setCues(std::move(cues));
    _source = source;
    _fromFile = false;
    Q_EMIT changed();
    Q_EMIT linesChanged();
}

void PlayerSession::_setCues(std::optional<QList<Cue>> cues)
{
    // Indexes into the old list would name other lines of the new one, or lie past its end, so
    // they are reset with it. The −2 matches no index, not even the −1 that stands for no line.
    _cues = std::move(cues);
    _cueIdx = -1;
    _targetAt = -1;
    _spokenIdx = -1;
    _pausedAfter = -2;
    _strip.setLines(_cues, _args.lang, _freq);
}

QVariantList PlayerSession::readyRanges() const
{
    QVariantList ranges;
    for (const auto& [start, end] : _sources.ready())
        ranges << QVariantMap{{QStringLiteral("start"), qint64(start.count())},
                              {QStringLiteral("end"), qint64(end.count())}};
    return ranges;
}

void PlayerSession::setSubMode(SubMode mode)
{
    if (mode == _subMode) return;
    _subMode = mode;
    Q_EMIT linesChanged();
}

QString PlayerSession::currentTarget() const
{
    // With cues loaded, a gap between lines gives an empty text; it does not fall back to the
    // player's own line.
    if (_cues) return _targetAt >= 0 ? (*_cues)[_targetAt].text : QString();
    return _fromFile ? _fileLine : QString();
}

QString PlayerSession::currentEnglish() const
{
    // English cues come first, even when no line of theirs is playing, then the file's English
    // track, then a lone subtitle.
    if (_enCues) return _englishAt >= 0 ? (*_enCues)[_englishAt].text : QString();
    if (_enFromFile) return _fileEnLine;
    // A subtitle the player shows on its own is taken as the English line.
    if (!_fromFile && !_cues) return _fileLine;
    return {};
}

void PlayerSession::setAutoPause(bool on)
{
    _autoPause = on;
    // The line playing now does not pause at its end.
    _pausedAfter = _cueIdx;
    Q_EMIT changed();
}

void PlayerSession::setOffsetMs(int ms)
{
    _offsetMs = ms;
    // Running the same position again moves the lines at once, even while paused, and cannot count
    // as a jump because the distance is 0.
    _onPos(_pos);
    Q_EMIT linesChanged();
}

// Each report of the position moves the current lines and decides on the automatic pause. Cues are
// looked up by time; without them, the pause depends on the player's own line becoming empty.
void PlayerSession::_onPos(qint64 position)
{
    _pos = position;
    // Reports further apart than jumpMs, in either direction, are taken for a seek.
    const bool jump = std::abs(position - _lastPos) > jumpMs;
    _lastPos = position;
    // The landing of a seek the screen made itself is no jump of the learner's: the line it
    // sought still pauses at its end.
    const bool ownSeek = _ownSeek && std::abs(position - *_ownSeek) <= jumpMs;
    // The expected landing is used up on arrival or by another jump. An ordinary report that comes
    // before the seek takes effect leaves it standing.
    if (ownSeek || jump) _ownSeek.reset();
    // Landing on the start may report a little past it.
    if (position > _startMs + 1000) _movedPastStart = true;
    if (_cues) {
        // Converts the position to the cues' own time, in microseconds. With an offset of 500,
        // position 10000 looks up 9.5 s, so a positive offset shows lines later.
        const auto t = std::chrono::microseconds((position - _offsetMs) * 1000);
        const int b = int(cueIndexBefore(*_cues, t));
        const int c = int(cueIndexAt(*_cues, t));
        if (jump) {
            // The line landed in does not pause at its end.
            _spokenIdx = -1;
            // For a seek of the screen's own, seekCue() has already set _pausedAfter to the line
            // before the target, and it must stay so.
            if (!ownSeek) _pausedAfter = b;
        } else if (c >= 0) {
            // A line must be found playing by an ordinary report before it can cause a pause, so
            // lines skipped over cause none.
            _spokenIdx = c;
        }
        if (_autoPause && _playing && !jump && b >= 0 && b == _spokenIdx && (*_cues)[b].end < t &&
            b != _pausedAfter) {
            _pausedAfter = b;
            _player->pause();
        }
        // In a gap c is −1, which clears the text, while b stays on the line just ended, so that
        // replay() and stepping still have a place to start from.
        if (b != _cueIdx || c != _targetAt) {
            const bool moved = b != _cueIdx;
            _cueIdx = b;
            _targetAt = c;
            if (moved) _sources.onCueChanged();
            Q_EMIT changed();
            Q_EMIT linesChanged();
        }
    } else if (_autoPause && _playing && !jump && _fileLine.isEmpty() && !_prevFileLine.isEmpty()) {
        // The embedded line has just ended. A seek clears the line too, before or after its
        // jump is reported, and must not pause.
        _player->pause();
    }
    // After a jump no line counts as the previous one, so the next report cannot take the cleared
    // text for a line's end.
    _prevFileLine = jump ? QString() : _fileLine;
    if (_enCues) {
        // The English offset comes on top of the common one: with 500 and 250, an English line
        // timed at 10.0 s shows at 10.75 s.
        const auto t = std::chrono::microseconds((position - _offsetMs - _enOffsetMs) * 1000);
        const int e = int(cueIndexAt(*_enCues, t));
        if (e != _englishAt) {
            _englishAt = e;
            Q_EMIT linesChanged();
        }
    }
}

namespace {

// A line shown again within 8 s of where it was first noted is the same line.
constexpr qint64 sameLineMs = 8000;

// The index of a line reading `text` that starts within sameLineMs of `at`, or −1.
int heardNear(const QList<Cue>& lines, const QString& text, qint64 at)
{
    // The limit is exclusive: 7999 ms away is the same line, 8000 ms is another. A refrain
    // repeated later thus gets an entry of its own.
    for (int i = 0; i < lines.size(); ++i) {
        const qint64 start = std::chrono::duration_cast<milliseconds>(lines[i].start).count();
        if (lines[i].text == text && std::abs(start - at) < sameLineMs) return i;
    }
    return -1;
}

// Where a line starting at `at` goes: after the last line that starts at or before it.
int heardSlot(const QList<Cue>& lines, qint64 at)
{
    // Needs the list sorted by start, and inserting at the result keeps it so, also after a seek
    // back. Starts of 2, 5, 5 and 9 s with a line at 5 s give slot 3.
    const auto t = std::chrono::microseconds(at * 1000);
    return int(std::upper_bound(lines.begin(), lines.end(), t,
                                [](auto v, const Cue& c) { return v < c.start; }) -
               lines.begin());
}

Cue heardLine(qint64 at, qint64 lastsMs, const QString& text)
{
    // The end is the start plus a length the caller picks, since the report of a text carries no
    // end time.
    return Cue{std::chrono::microseconds(at * 1000),
               std::chrono::microseconds((at + lastsMs) * 1000), text};
}

} // namespace

void PlayerSession::_onSubtitleTexts(const QStringList& texts)
{
    // The first text is the primary subtitle, the second the hidden English one; value() gives an
    // empty string when the list is shorter.
    const QString line = cleanCueText(texts.value(0));
    const QString en = cleanCueText(texts.value(1));
    if (!en.isEmpty() && heardNear(_heardEn, en, _pos) < 0)
        _heardEn.insert(heardSlot(_heardEn, _pos), heardLine(_pos, 4000, en));
    // Only lines of a track in the language are the title's heard lines (the learner may show
    // a track of another language).
    if (!line.isEmpty() && _fromFile && _sources.primaryIsLang()) {
        // Each distinct text enters _heardSet once, in the order heard, so replayed lines do not
        // weigh twice when _finish() levels them.
        if (!_heardIndex.contains(line)) {
            _heardIndex.insert(line);
            _heardSet << line;
        }
        const int i = heardNear(_heard, line, _pos);
        if (i < 0) {
            // _heard and _heardEnText run in parallel: the same index is used for both inserts,
            // and views are told after both are done.
            const int at = heardSlot(_heard, _pos);
            _heard.insert(at, heardLine(_pos, 3000, line));
            _heardEnText.insert(at, en);
            Q_EMIT heardInserted(at);
        } else if (!en.isEmpty() && _heardEnText[i].isEmpty()) {
            // The English may be reported later than its line. It fills a blank, and does not
            // replace a text already there.
            _heardEnText[i] = en;
            Q_EMIT heardUpdated(i);
        }
    }
    _fileLine = line;
    _fileEnLine = en;
    _sources.onTexts(line, en);
    Q_EMIT changed();
    Q_EMIT linesChanged();
}

void PlayerSession::_onCompleted()
{
    const qint64 d = _player->duration();
    // A stream that breaks off is reported as ended too: only near the end is it the end.
    if (d > 0 && !nearlyDone(_player->position(), d)) {
        // Saves the place where the stream broke off, not the end, so the title is not noted as
        // finished.
        _remember();
        _onError(QStringLiteral("it ended early"));
        return;
    }
    // Notes the title at its full duration before the countdown to the next episode can begin.
    _remember(true);
    _maybeNextEpisode();
}

void PlayerSession::_remember(bool atEnd)
{
    if (!_player) return;
    const qint64 d = _player->duration();
    qint64 p = atEnd ? d : _player->position();
    // Without a known duration nothing is stored, and a place before rememberFromMs is passed over
    // unless the title has ended.
    if (d <= 0 || (p < rememberFromMs && !atEnd)) return;
    // Opened and closed at once, the start would be written back, a little earlier each time.
    if (!atEnd && !_movedPastStart) return;
    p = std::min(p, d);
    WatchEntry e;
    e.p = p;
    e.d = d;
    e.ts = QDateTime::currentMSecsSinceEpoch();
    if (_args.audio) {
        e.k = _args.url;
        e.kind = QStringLiteral("podcast");
        e.t = _args.title;
        e.s = _args.label;
        e.i = _args.image;
        e.v = _args.url;
        e.tr = _args.transcriptUrl;
    } else {
        // A video that came without its title's data or its id leaves no entry.
        if (!_args.meta || !_args.videoId) return;
        const Meta& meta = *_args.meta;
        const Episode* current = nullptr;
        const Episode* next = nullptr;
        // Finds the playing episode and the one listed after it. The pointers lead into
        // _args.meta, which stays unchanged while they are used.
        for (qsizetype i = 0; i < meta.videos.size(); ++i)
            if (meta.videos[i].id == _args.videoId) {
                current = &meta.videos[i];
                if (i + 1 < meta.videos.size()) next = &meta.videos[i + 1];
                break;
            }
        e.k = meta.id;
        e.t = meta.name;
        // An episode found in the list is described by its own label and name; failing that, a
        // film gives "Film" and anything else the label the page opened with.
        e.s = current                               ? episodeLabel(*current)
              : meta.type == QLatin1String("movie") ? QStringLiteral("Film")
                                                    : _args.label;
        e.i = meta.poster;
        e.st = current && current->thumbnail ? current->thumbnail : meta.background;
        e.ty = meta.type;
        e.v = *_args.videoId;
        if (next) {
            e.n = next->id;
            e.nl = episodeLabel(*next);
        }
    }
    app().recordWatch(_args.lang.id, e);
}

QString PlayerSession::_levelKey() const
{
    // The given score key wins over the video id. An empty result means the media cannot be
    // levelled, and callers test for it.
    return _args.scoreKey ? *_args.scoreKey : _args.videoId.value_or(QString());
}

void PlayerSession::_finish()
{
    // Whole minutes: 119999 ms counts as 1. They are added before the tests below, so media that
    // cannot be levelled still counts as time spent.
    app().addMinutes(_watched.elapsedMs() / 60000, _args.lang.id);
    const QString key = _levelKey();
    if (key.isEmpty()) return;
    const std::optional<Score> stored = app().scoreOf(key, _args.lang.id);
    // A measured score stays; an estimate may be replaced by one from the lines themselves.
    if (stored && !stored->estimated()) return;
    // With fewer than ten cues the heard lines are levelled instead, if there are enough of them
    // and the word list has loaded.
    if (!_cues || _cues->size() < 10) {
        if (_heardSet.size() >= heardLinesToLevel && _freq) {
            const Score score =
                scoreLines(_heardSet, _args.lang, *_freq, QStringLiteral("subtitles in the file"));
            app().storeScore(_args.lang.id, key, score);
        }
        return;
    }
    // Started but not awaited: it works on copies, as the session may be gone before it ends.
    levelCues(*_cues, _args.lang, _source, key);
}

void PlayerSession::_onError(const QString& message)
{
    const QString file = _args.stream ? _args.stream->filename.value_or(QString()) : QString();
    const qint64 at = _player->position();
    app().logLine(QStringLiteral("player %1 | %2 | %3s | %4")
                      .arg(_args.title, file, QString::number(at / 1000), message));
    // Playback may recover from an error, so the message waits and appears if the player is still
    // stopped at the same place. _errorShown keeps it to one message a session.
    QTimer::singleShot(player_timers::ms(5), this, [this, at, message] {
        if (_disposed || _player->playing() || _player->position() != at || _errorShown) return;
        _errorShown = true;
        Messages::instance().show(QStringLiteral("This stream stopped: ") + message +
                                      QStringLiteral(". Try another stream from the list."),
                                  8000);
    });
}

const QList<Episode>& PlayerSession::_episodes() const
{
    // A reference is returned, so the empty list has to outlive the call.
    static const QList<Episode> none;
    return _args.meta && _args.meta->type == QLatin1String("series") ? _args.meta->videos : none;
}

int PlayerSession::_epIndex() const
{
    const QList<Episode>& eps = _episodes();
    // Without a video id nothing matches, since an empty optional equals no string, and the result
    // is −1.
    for (qsizetype i = 0; i < eps.size(); ++i)
        if (eps[i].id == _args.videoId) return int(i);
    return -1;
}

void PlayerSession::_maybeNextEpisode()
{
    const int i = _epIndex();
    // The test for i < 0 is needed: with −1, i + 1 would be 0 and an unknown episode would lead on
    // to the first one.
    if (!app().profile().autoplayNext || i < 0 || i + 1 >= _episodes().size() || _disposed) return;
    _nextLeft = 10;
    _nextText = _nextBarText();
    _nextTimer.start(player_timers::ms(1));
    Q_EMIT changed();
}

QString PlayerSession::_nextBarText() const
{
    // Needs a following episode to exist, which _maybeNextEpisode() checked before starting the
    // countdown.
    const Episode& next = _episodes()[_epIndex() + 1];
    return QStringLiteral("Next: %1 in %2s").arg(episodeLabel(next)).arg(_nextLeft);
}

void PlayerSession::_tickNext()
{
    // The bar starts at 10, nine ticks show 9 down to 1, and the tenth switches.
    --_nextLeft;
    if (_nextLeft > 0) {
        _nextText = _nextBarText();
        Q_EMIT changed();
        return;
    }
    _nextTimer.stop();
    const Episode next = _episodes()[_epIndex() + 1];
    // Cleared before the switch, with the timer already stopped, so _switchTo() finds no countdown
    // to cancel.
    _nextText.clear();
    Q_EMIT changed();
    _switchTo(next.id, next.label(), false, std::nullopt);
}

void PlayerSession::cancelNext()
{
    _nextTimer.stop();
    _nextText.clear();
    Q_EMIT changed();
}

void PlayerSession::switchTo(const QString& videoId, const QString& label)
{
    _switchTo(videoId, label, false, std::nullopt);
}

void PlayerSession::_switchTo(const QString& videoId, const QString& label, bool choose,
                              std::optional<qint64> startAt)
{
    // One switch at a time: further calls are ignored until switchEnded() clears the flag.
    if (_switching || !_args.meta || _disposed) return;
    _switching = true;
    if (!_nextText.isEmpty() || _nextTimer.isActive()) cancelNext();
    setFull(false);
    carried = Carried{_volume, _rate};
    // As in PlayerArgs, −1 stands for no starting place.
    Q_EMIT switchRequested(label, *_args.meta, videoId, choose, startAt.value_or(-1));
}

void PlayerSession::switchEnded()
{
    // A switch that found no stream leaves this screen playing; nothing is handed on.
    carried.reset();
    _switching = false;
}

void PlayerSession::changeSource()
{
    if (!_args.meta || !_args.videoId) return;
    const qint64 at = _player->position();
    // A place past 5 s is handed on, so 12000 carries over; at 5000 or less none is given. The
    // true asks for a choice of stream.
    _switchTo(*_args.videoId, _args.label, true,
              at > 5000 ? std::optional<qint64>(at) : std::nullopt);
}

void PlayerSession::setWindow(QWindow* window)
{
    if (_window == window) return;
    // The filter leaves the old window before the new one gets it, so keys from a window no longer
    // used do not reach this session.
    if (_window) _window->removeEventFilter(this);
    _window = window;
    if (_window) _window->installEventFilter(this);
    Q_EMIT changed();
}

bool PlayerSession::eventFilter(QObject* watched, QEvent* event)
{
    // While the closing question is open, keys pass through to the window and do not steer the
    // player.
    if (event->type() != QEvent::KeyPress || !_keysEnabled || _asking || _disposed)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key that was handled returns true, which keeps the window from seeing it too.
    return handleKey(key->key(), int(key->modifiers())) || QObject::eventFilter(watched, event);
}

void PlayerSession::setFull(bool on)
{
    // Returning when nothing changes also protects _windowBefore: entering twice would store the
    // full-screen state as the one to go back to.
    if (_args.audio || on == _full) return;
    _full = on;
    Q_EMIT changed();
    // Comes after _full is set, because showControls() starts the hiding timer in full screen
    // alone.
    showControls();
    _applyFull(on);
}

void PlayerSession::_applyFull(bool on)
{
    if (!_window) return;
    if (on) {
        // Leaving full screen gives the window back as it was, maximised or not.
        _windowBefore = _window->windowStates();
        _window->showFullScreen();
    } else {
        _window->setWindowStates(_windowBefore);
    }
}

void PlayerSession::showControls()
{
    // Stopping and starting again gives the full wait after each movement or key.
    _hideTimer.stop();
    if (!_controlsShown) {
        _controlsShown = true;
        Q_EMIT changed();
    }
    if (_full) _hideTimer.start(player_timers::ms(3));
}

void PlayerSession::setVolume(double volume)
{
    _volume = std::clamp(volume, 0.0, 100.0);
    _player->setVolume(_volume);
    Q_EMIT changed();
}

void PlayerSession::toggleMute()
{
    if (_volume > 0) {
        // Kept for the way back: 70 mutes to 0 and returns to 70. If nothing was ever kept, the
        // sound returns at 100.
        _unmuted = _volume;
        setVolume(0);
    } else {
        setVolume(_unmuted > 0 ? _unmuted : 100);
    }
}

void PlayerSession::setRate(double rate)
{
    _rate = rate;
    _player->setRate(rate);
    Q_EMIT changed();
}

void PlayerSession::seekCue(int index)
{
    if (_cues && !_cues->isEmpty()) {
        const int j = std::clamp(index, 0, int(_cues->size()) - 1);
        // The seek may land slightly early, on the line before; marking that one as done keeps it
        // from pausing, while line j can still pause at its end.
        _pausedAfter = j - 1;
        const auto start = std::chrono::duration_cast<milliseconds>((*_cues)[j].start);
        // The landing place in player time, by which _onPos() knows this seek: a line at 9500 with
        // an offset of 500 gives 10000.
        _ownSeek = start.count() + _offsetMs;
        _player->seek(*_ownSeek);
        _player->play();
        return;
    }
    // Without cues the index tells just the direction: above _cueIdx goes 5 s on, anything else 5
    // s back, but not before 0.
    _player->seek(std::max<qint64>(0, index > _cueIdx ? _pos + 5000 : _pos - 5000));
}

void PlayerSession::seekHeard(int index)
{
    // An index out of range is ignored here, where seekCue() would clamp it.
    if (index < 0 || index >= _heard.size()) return;
    const auto start = std::chrono::duration_cast<milliseconds>(_heard[index].start);
    // Lands 300 ms ahead, since a heard line's start is the position last reported when its text
    // came, not an exact time.
    _player->seek(std::max<qint64>(0, start.count() - 300));
    _player->play();
}

void PlayerSession::replay()
{
    // In a gap _cueIdx is still the line just ended, so that one is repeated. Without cues, or
    // before the first line, playback goes back 4 s instead.
    if (_cues && _cueIdx >= 0) {
        seekCue(_cueIdx);
        return;
    }
    _player->seek(std::max<qint64>(0, _pos - 4000));
    _player->play();
}

void PlayerSession::seekEasyLine(int step)
{
    const int j = _strip.nextEasy(_cueIdx, step);
    if (j >= 0) {
        seekCue(j);
        return;
    }
    Messages::instance().show(step > 0
                                  ? QStringLiteral("No line with one new word further on.")
                                  : QStringLiteral("No line with one new word before this one."));
}

void PlayerSession::jumpBy(double seconds)
{
    _player->seek(_player->jumpTarget(std::llround(seconds * 1000)));
}

QString PlayerSession::lineAround(int step) const
{
    if (!_cues || _cueIdx < 0) return {};
    const qsizetype i = qsizetype(_cueIdx) + step;
    // A step past either end of the cues gives an empty text.
    return i >= 0 && i < _cues->size() ? cleanCueText((*_cues)[i].text) : QString();
}

bool PlayerSession::handleKey(int key, int modifiers)
{
    // Tested ahead of the other keys because N may come with Shift, which turns the search
    // backwards; the test below rejects Shift for the rest.
    if (key == Qt::Key_N && (modifiers & ~Qt::ShiftModifier) == 0) {
        seekEasyLine(modifiers & Qt::ShiftModifier ? -1 : 1);
        return true;
    }
    // Arrows of the number pad carry a modifier of their own.
    if (modifiers & ~Qt::KeypadModifier) return false;
    // Every key of the screen shows the controls, as a movement of the mouse does.
    showControls();
    switch (key) {
    case Qt::Key_Space: _player->playOrPause(); return true;
    case Qt::Key_Left: seekCue(_cueIdx - 1); return true;
    case Qt::Key_Right: seekCue(_cueIdx + 1); return true;
    case Qt::Key_R: replay(); return true;
    case Qt::Key_F: setFull(!_full); return true;
    case Qt::Key_Escape:
        if (_full)
            setFull(false);
        else
            attemptClose();
        return true;
    case Qt::Key_M: toggleMute(); return true;
    case Qt::Key_Up: setVolume(_volume + 10); return true;
    case Qt::Key_Down: setVolume(_volume - 10); return true;
    default: return false;
    }
}

void PlayerSession::attemptClose()
{
    // One question per viewing, however often Back is pressed while it is being prepared.
    if (_checking || _canLeave || _disposed) return;
    // Stays set until leave(), so pressing Back again while a score is being worked out, or while
    // the question is open, starts nothing new.
    _checking = true;
    // The countdown to the next episode waits while the learner is leaving.
    _nextTimer.stop();
    _askHowMuch();
}

QCoro::Task<void> PlayerSession::_askHowMuch()
{
    const QPointer<PlayerSession> alive(this);
    const QString key = _levelKey();
    const Lang lang = _args.lang;
    // Too short a viewing, no key or a language that cannot be scored closes the page without a
    // question.
    if (_watched.elapsedMs() < askAfterMs || key.isEmpty() || !lang.canScore) {
        leave();
        co_return;
    }
    std::optional<Score> score = app().scoreOf(key, lang.id);
    // An answer has to be set against a measured score, so a missing or estimated one is worked
    // out from the cues if there are enough.
    if ((!score || score->estimated()) && _cues && _cues->size() >= linesToAsk) {
        try {
            score = co_await app().scoreCues(*_cues, lang, _source);
        } catch (const Failure&) {
            // A failed scoring leads to leaving without a question, never to a page that cannot be
            // closed.
            score.reset();
        }
        if (!alive || _disposed) co_return;
    }
    if (!score || score->estimated()) {
        leave();
        co_return;
    }
    _player->pause();
    // Stored before _asking is set, since answer() reads it without a test whenever _asking is
    // true.
    _checkScore = std::move(score);
    _asking = true;
    Q_EMIT changed();
    Q_EMIT questionAsked();
}

void PlayerSession::answer(double followed)
{
    // A second answer, or one that comes after dispose(), is ignored.
    if (!_asking) return;
    _asking = false;
    const Lang& lang = _args.lang;
    // A negative value leaves without recording anything; 0 is a real answer.
    if (followed >= 0) {
        // The level is read before and after the check is recorded, so the message appears when
        // the answer moved it.
        const QString before = app().progressFor(lang.id).level;
        app().recordCheck(*_checkScore, lang.id, followed);
        const QString after = app().progressFor(lang.id).level;
        if (after != before)
            Messages::instance().show(
                QStringLiteral("Your %1 level is now %2.").arg(lang.name, after), 4000);
    }
    leave();
}

void PlayerSession::leave()
{
    // Set before the signal goes out, so an attemptClose() that follows from it does not begin the
    // question again.
    _canLeave = true;
    _checking = false;
    Q_EMIT changed();
    setFull(false);
    Q_EMIT leaveRequested();
}

void PlayerSession::dispose()
{
    // A session that was never opened has no player and nothing to close.
    if (_disposed || !_player) return;
    // Set first: waiting timers and coroutines test it and stop, even while the object still
    // exists.
    _disposed = true;
    for (const auto& c : std::as_const(_subs))
        disconnect(c);
    _subs.clear();
    _hideTimer.stop();
    _nextTimer.stop();
    _rememberTimer.stop();
    _sleep.set(0);
    // A bar left behind would count down to nothing.
    _nextText.clear();
    // Reads the position from the player, so it has to come before the player's own dispose().
    _remember();
    // The controls may belong to another session's player by now; then they are left alone.
    if (BgAudio* audio = bgAudio(); audio && audio->player() == _player.get()) {
        audio->detach(_player.get());
        // A screen still open under this one (an audio screen under a video) takes the media
        // controls back, with its own item.
        const QList<PlayerSession*>& open = openSessions();
        // Walks from the newest session back, so the screen nearest beneath this one gets the
        // controls.
        for (auto it = open.crbegin(); it != open.crend(); ++it)
            if (*it != this && !(*it)->_disposed && (*it)->_player) {
                (*it)->_attachMediaControls();
                break;
            }
    }
    // Restores the window directly; setFull() would also show the controls and start the hiding
    // timer again.
    if (_full) _applyFull(false);
    _finish();
    _player->dispose();
    // An open question ends without an answer.
    _asking = false;
    Q_EMIT changed();
}
