// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One viewing on the player screen, from opening to closing: the player's reports, the place
// kept in the watch history, broken streams, the next episode, full screen, the keys, the
// question on leaving, and the closing work (minutes played, levelling from the lines heard).
// The page draws what this holds; everything here runs on the UI thread.

#include "data/languages.h"
#include "platform/media_player.h"
#include "services/meta.h"
#include "services/scoring.h"
#include "services/stremio.h"
#include "services/subs.h"
#include "ui/player/line_sources.h"
#include "ui/player/difficulty_strip.h"
#include "services/torbox.h"
#include "ui/player/player_args.h"
#include "ui/player/player_timers.h"
#include "ui/player/sleep_timer.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

class FreqList;

class PlayerSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a page's controller makes its session")
    Q_PROPERTY(MediaPlayer* player READ player CONSTANT)
    Q_PROPERTY(bool full READ full NOTIFY changed)
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY changed)
    Q_PROPERTY(bool canLeave READ canLeave NOTIFY changed)
    // The question on leaving is open: the page shows its sheet until answer() is called.
    Q_PROPERTY(bool asking READ asking NOTIFY changed)
    // The next-episode bar's text; empty while there is no bar.
    Q_PROPERTY(QString nextText READ nextText NOTIFY changed)
    // The window that full screen switches and whose keys the screen takes; the page sets it.
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY changed)
    // The page-level keys go to the screen before any control of it (a focused button must not
    // take Space, a list not the arrows); off while something is open over the screen.
    Q_PROPERTY(bool keysEnabled MEMBER _keysEnabled NOTIFY changed)
    // The target language's English name.
    Q_PROPERTY(QString langName READ langName NOTIFY changed)
    Q_PROPERTY(QString langId READ langId NOTIFY changed)
    Q_PROPERTY(Lang lang READ lang NOTIFY changed)
    // How many words of each line of the cues the learner does not know yet.
    Q_PROPERTY(DifficultyStrip* difficulty READ difficulty CONSTANT)

    // The two study lines under the picture: which show, and what they read now.
    Q_PROPERTY(SubMode subMode READ subMode WRITE setSubMode NOTIFY linesChanged)
    Q_PROPERTY(QString currentTarget READ currentTarget NOTIFY linesChanged)
    Q_PROPERTY(QString currentEnglish READ currentEnglish NOTIFY linesChanged)
    // Where the target line comes from ("Subtitles in the file", "Transcript", …); "" for none.
    Q_PROPERTY(QString source READ source NOTIFY linesChanged)
    // The target line has a source: a list of lines or a track of the file.
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY linesChanged)
    // There is an English line to show (a list of English lines or an embedded English track).
    Q_PROPERTY(bool hasEnglish READ hasEnglish NOTIFY linesChanged)
    // The subtitle maker's progress or trouble; "" when it has nothing to say.
    Q_PROPERTY(QString autoNote READ autoNote NOTIFY linesChanged)
    // The line of the cues last started (−1 before the first), by the position less the offset.
    Q_PROPERTY(int cueIdx READ cueIdx NOTIFY linesChanged)
    // Where the lines come from, and the track sheet that chooses them.
    Q_PROPERTY(LineSources* sources READ sources CONSTANT)
    // The stretches the subtitle maker has made lines for, as {start, end} in ms, for the seek
    // bar.
    Q_PROPERTY(QVariantList readyRanges READ readyRanges NOTIFY linesChanged)
    // Pauses the player once its minutes are up; cancelled when the screen closes.
    Q_PROPERTY(SleepTimer* sleep READ sleep CONSTANT)

    // The controls' state: how loud, how fast, whether each line pauses at its end.
    Q_PROPERTY(double volume READ volume NOTIFY changed)
    Q_PROPERTY(double rate READ rate NOTIFY changed)
    Q_PROPERTY(bool autoPause READ autoPause WRITE setAutoPause NOTIFY changed)
    // The target language's short name, such as DE.
    Q_PROPERTY(QString langAbbr READ langAbbr NOTIFY changed)
    // The series this episode belongs to, for the episode sheet; an empty title for a film.
    Q_PROPERTY(Meta series READ series NOTIFY changed)
    Q_PROPERTY(QString videoId READ videoId NOTIFY changed)
    Q_PROPERTY(bool hasEpisodes READ hasEpisodes NOTIFY changed)
    // Another stream of this title can be chosen.
    Q_PROPERTY(bool canChangeSource READ canChangeSource NOTIFY changed)

public:
    // Offered in this order; the screen starts in Both, or Target with a ready transcript.
    enum class SubMode { Target, Both, English, Off };
    Q_ENUM(SubMode)

    // The player of a screen: with a picture, or audio only (a player made for a picture waits
    // for a video view that an audio screen never has).
    using PlayerMaker = std::function<std::unique_ptr<MediaPlayer>(bool video)>;
    // Where the players come from; none: libmpv. Tests set it.
    static inline PlayerMaker makePlayer;

    static constexpr qint64 jumpMs = 1500;          // a position report further off is a jump
    static constexpr qint64 rememberFromMs = 30000; // a title merely opened is not remembered
    static constexpr qint64 askAfterMs = 240000;    // playing time before the question
    static constexpr int heardLinesToLevel = 40;
    static constexpr int linesToAsk = 20;

    explicit PlayerSession(QObject* parent = nullptr);
    ~PlayerSession() override;

    // Opening: subscribes to the player, starts remembering and opens the media.
    void open(PlayerArgs args);
    // Closing: remembers the place, adds the minutes and levels what was heard. Idempotent.
    Q_INVOKABLE void dispose();
    // Runs the closing work of every open screen; for quitting, before the state is written.
    static void closeAll();

    MediaPlayer* player() const { return _player.get(); }
    const PlayerArgs& args() const { return _args; }
    QString langName() const { return _args.lang.name; }
    QString langAbbr() const { return _args.lang.abbr; }
    Meta series() const { return hasEpisodes() ? *_args.meta : Meta(); }
    QString videoId() const { return _args.videoId.value_or(QString()); }
    bool hasEpisodes() const { return !_episodes().isEmpty(); }
    bool canChangeSource() const { return _args.meta && _args.videoId; }
    bool autoPause() const { return _autoPause; }
    QString langId() const { return _args.lang.id; }
    Lang lang() const { return _args.lang; }
    bool full() const { return _full; }
    bool controlsShown() const { return _controlsShown; }
    bool canLeave() const { return _canLeave; }
    bool asking() const { return _asking; }
    QString nextText() const { return _nextText; }
    QWindow* window() const { return _window; }
    void setWindow(QWindow* window);
    qint64 watchedMs() const { return _watched.elapsedMs(); }
    int cueIdx() const { return _cueIdx; }
    double volume() const { return _volume; }
    double rate() const { return _rate; }
    QString fileLine() const { return _fileLine; }
    const QStringList& heardLines() const { return _heardSet; }
    QString source() const { return _source; }
    SubMode subMode() const { return _subMode; }
    void setSubMode(SubMode mode);
    QString currentTarget() const;
    QString currentEnglish() const;
    bool hasLines() const { return _cues.has_value() || _fromFile; }
    bool hasEnglish() const { return _enCues.has_value() || _enFromFile; }
    QString autoNote() const { return _autoNote; }
    LineSources* sources() { return &_sources; }
    QVariantList readyRanges() const;
    const std::optional<QList<Cue>>& cues() const { return _cues; }
    const std::optional<QList<Cue>>& enCues() const { return _enCues; }
    // The lines heard from the file's own tracks, by when they were first shown, with the
    // English shown beside each (the same index; "" when none came).
    const QList<Cue>& heard() const { return _heard; }
    const QStringList& heardEnText() const { return _heardEnText; }
    const QList<Cue>& heardEn() const { return _heardEn; }
    // The target line is the one the player shows from the file's own tracks.
    bool fromFile() const { return _fromFile; }
    DifficultyStrip* difficulty() { return &_strip; }
    int offsetMs() const { return _offsetMs; }
    int enOffsetMs() const { return _enOffsetMs; }
    qint64 position() const { return _pos; }
    qint64 duration() const { return _dur; }
    bool playing() const { return _playing; }
    bool buffering() const { return _buffering; }
    SleepTimer* sleep() { return &_sleep; }
    // The language's frequency list has come: lines can be marked and levelled.
    bool freqLoaded() const { return _freq != nullptr; }

    // A list of target lines from `source` (a transcript, an online file, the subtitle maker).
    void useCues(QList<Cue> cues, const QString& source);
    void setAutoPause(bool on);
    // The timing of the target lines, in ms added to their times.
    void setOffsetMs(int ms);

    // The page-level keys; true when the key was one of them.
    Q_INVOKABLE bool handleKey(int key, int modifiers = 0);
    // Every refused attempt to close the screen: asks the question when it should, then leaves.
    Q_INVOKABLE void attemptClose();
    // The question's answer (0 to 1), or a negative value for Skip or a dismissed sheet.
    Q_INVOKABLE void answer(double followed);
    Q_INVOKABLE void cancelNext();
    Q_INVOKABLE void setFull(bool on);
    Q_INVOKABLE void showControls();
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void setRate(double rate);
    Q_INVOKABLE void seekCue(int index);
    Q_INVOKABLE void replay();
    // Plays a heard line from a little before it starts.
    Q_INVOKABLE void seekHeard(int index);
    // To the next (step 1) or the previous (−1) line with exactly one word the learner does
    // not know: the lines one learns most from.
    Q_INVOKABLE void seekEasyLine(int step);
    // Back or ahead from the position, not before the start nor past the end.
    Q_INVOKABLE void jumpBy(double seconds);
    // The cleaned text of the line `step` lines from the current one, or "" when there is none.
    Q_INVOKABLE QString lineAround(int step) const;
    Q_INVOKABLE void changeSource();
    Q_INVOKABLE void switchTo(const QString& videoId, const QString& label);
    // The play flow asked for by switchRequested has ended, with a new screen in this one's
    // place or, when it found no stream, without.
    Q_INVOKABLE void switchEnded();

Q_SIGNALS:
    void changed();
    // The question sheet is to open.
    void questionAsked();
    // The screen may close now: the page leaves.
    void leaveRequested();
    // Another episode or another source of this title is to open in this screen's place
    // (startAtMs < 0: none); the page runs the play flow and then calls switchEnded().
    void switchRequested(const QString& label, const Meta& meta, const QString& videoId,
                         bool choose, qint64 startAtMs);
    // Hooks of the lines' sources: the player listed its tracks; the online subtitles of this
    // video are wanted; the subtitle maker may start.
    void tracksReported();
    void onlineSubsWanted();
    void autoSubsDue();
    // What the two lines read, their mode or their sources changed.
    void linesChanged();
    // A line was added to the heard lines at this index; the English of one was filled in.
    void heardInserted(int index);
    void heardUpdated(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lines' sources set the lines' state.
    friend class LineSources;

    void _onPos(qint64 position);
    // A new list of target lines (none: the lines come from elsewhere); the place in the old
    // list means nothing in the new one.
    void _setCues(std::optional<QList<Cue>> cues);
    void _onSubtitleTexts(const QStringList& texts);
    void _onCompleted();
    void _remember(bool atEnd = false);
    void _finish();
    void _onError(const QString& message);
    void _maybeNextEpisode();
    void _tickNext();
    QString _nextBarText() const;
    void _switchTo(const QString& videoId, const QString& label, bool choose,
                   std::optional<qint64> startAt);
    void _applyFull(bool on);
    QCoro::Task<void> _askHowMuch();
    void leave();
    QString _levelKey() const;
    int _epIndex() const;
    const QList<Episode>& _episodes() const;
    void _attachMediaControls();
    QCoro::Task<void> _openTorbox(TbItem item, TbFile file);

    PlayerArgs _args;
    std::unique_ptr<MediaPlayer> _player;
    QList<QMetaObject::Connection> _subs;
    std::shared_ptr<FreqList> _freq;
    std::optional<QList<Cue>> _cues;
    std::optional<QList<Cue>> _enCues;
    QString _source;
    QString _autoNote;
    SubMode _subMode = SubMode::Both;
    QString _fileLine;
    QString _fileEnLine;
    bool _enFromFile = false;
    int _enOffsetMs = 0;
    int _targetAt = -1;  // the line of _cues the position is in, −1 between lines
    int _englishAt = -1; // the same for _enCues
    QList<Cue> _heard;
    QStringList _heardEnText;
    QList<Cue> _heardEn;
    QStringList _heardSet; // in order of first hearing
    QSet<QString> _heardIndex;
    bool _fromFile = false;
    bool _autoPause = false;
    double _rate = 1.0;
    double _volume = 100;
    double _unmuted = 100;
    bool _full = false;
    bool _controlsShown = true;
    QTimer _hideTimer;
    int _offsetMs = 0;
    qint64 _pos = 0;
    qint64 _dur = 0;
    bool _playing = false;
    bool _buffering = true;
    qint64 _buffered = 0;
    int _cueIdx = -1;
    int _pausedAfter = -2;
    // Where the screen itself last sought a line, until the player lands there.
    std::optional<qint64> _ownSeek;
    DifficultyStrip _strip;
    Stopwatch _watched;
    int _spokenIdx = -1;
    qint64 _lastPos = 0;
    QString _prevFileLine;
    bool _errorShown = false;
    QTimer _rememberTimer;
    QTimer _nextTimer;
    SleepTimer _sleep;
    int _nextLeft = 0;
    QString _nextText;
    bool _switching = false;
    bool _canLeave = false;
    bool _checking = false; // from a refused close until the screen may leave
    bool _asking = false;
    std::optional<Score> _checkScore; // the level the open question is about
    bool _disposed = false;
    // The place playback started from; nothing is remembered until it has moved past it.
    qint64 _startMs = 0;
    bool _movedPastStart = false;
    QPointer<QWindow> _window;
    bool _keysEnabled = true;
    Qt::WindowStates _windowBefore = Qt::WindowNoState;
    // Last: it holds on to the session's state and goes first.
    LineSources _sources{*this};
};
