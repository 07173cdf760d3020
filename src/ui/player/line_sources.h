// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the player screen's two lines come from, and the switching between sources: the
// file's own subtitle tracks (a silent one gives way to the next), online subtitle files, the
// learner's subtitle maker, the English line as the player's hidden secondary subtitle, and the
// track sheet where the learner chooses. The learner's choices are remembered per title (per
// series for episodes). The lines themselves live in the session; this sets them.

#include "platform/media_player.h"
#include "services/autosubs.h"
#include "services/stremio.h"
#include "services/subs.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QTimer>
#include <QVariantList>

#include <chrono>
#include <optional>
#include <utility>

class PlayerSession;
struct Lang;

// Whether a track of the file is in the language: its tag is one of the language's and its
// title names no other language.
bool trackIsLang(const MediaTrack& track, const Lang& lang);
// The tags of English tracks.
bool isEnglishTag(const QString& tag);

class LineSources : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a session makes its sources")
    // The track sheet's timing rows: "+0.0 s", "+0.25 s".
    Q_PROPERTY(QString offsetText READ offsetText NOTIFY changed)
    Q_PROPERTY(QString enOffsetText READ enOffsetText NOTIFY changed)
    // English lines come from a list, so they can be moved on their own.
    Q_PROPERTY(bool enTiming READ enTiming NOTIFY changed)

public:
    using Range = std::pair<std::chrono::milliseconds, std::chrono::milliseconds>;

    static constexpr int targetSilenceLimit = 8;
    static constexpr int englishSilenceLimit = 10;
    static constexpr int onlineTargetTiles = 8;
    static constexpr int onlineEnglishTiles = 5;
    static constexpr int offsetStepMs = 500;
    static constexpr int enOffsetStepMs = 250;

    explicit LineSources(PlayerSession& session);

    // At opening, before the player reports anything: the learner's remembered timing.
    void open();
    // Each report of the subtitle texts (cleaned), after the session took them.
    void onTexts(const QString& line, const QString& en);
    // The current line of the cues changed.
    void onCueChanged();
    // The player's primary subtitle is a track in the target language: its lines are heard
    // lines of the title.
    bool primaryIsLang() const;
    // Stretches of the audio the subtitle maker has made lines for.
    const QList<Range>& ready() const { return _ready; }
    const QList<SubFile>& online() const { return _online; }

    QString offsetText() const;
    QString enOffsetText() const;
    bool enTiming() const;

    // The track sheet, as the player's tracks are when it opens: a map of its sections (see
    // TrackSheet.qml); every tile carries what its tap passes back.
    Q_INVOKABLE QVariantMap sheet() const;
    Q_INVOKABLE void pickMaker();
    Q_INVOKABLE void pickOnline(int index);
    Q_INVOKABLE void pickTrack(const QString& id);
    Q_INVOKABLE void pickOnlineEnglish(int index);
    Q_INVOKABLE void pickEnglishTrack(const QString& id);
    Q_INVOKABLE void pickAudio(const QString& id);
    // One step later (+1) or earlier (−1).
    Q_INVOKABLE void shiftTarget(int steps);
    Q_INVOKABLE void shiftEnglish(int steps);

Q_SIGNALS:
    void changed();

private:
    // What the learner chose, kept for the next opening of the title.
    struct Choice {
        QString kind;   // "file", "online", "maker"; "" for none
        int index = -1; // the online file's place in its list
        QString title;  // an embedded track by its title and tag, else its id
        QString tag;
        QString id;
        static Choice of(const QString& kind, int index = -1, const MediaTrack& track = {})
        {
            return {kind, index, track.title, track.language, track.id};
        }
    };

    void _onTracks();
    bool _isForced(const MediaTrack& track) const;
    QList<MediaTrack> _sorted(QList<MediaTrack> tracks) const;
    void _checkTargetSilent(const QString& target, const QString& english);
    void _checkEnglishSilent(const QString& target, const QString& english);
    void _nextTarget();
    QCoro::Task<void> _nextEnglish();
    QCoro::Task<void> _loadOnlineSubs();
    QCoro::Task<void> _useTarget(SubFile file);
    QCoro::Task<void> _useOnlineEnglish(SubFile file, bool picked);
    void _useEmbeddedEnglish(const MediaTrack& track);
    void _dropEmbeddedEnglish();
    void _alignEnglish();
    QCoro::Task<void> _maybeAutoSubs();
    QCoro::Task<void> _startAuto();
    QCoro::Task<void> _pollAuto();
    void _stopAuto();
    void _useFileTrack(const MediaTrack& track);
    QString _secondarySid() const;
    void _selectSubtitle(const QString& id);
    QList<SubFile> _targetFiles() const;
    QList<SubFile> _englishFiles() const;
    QString _onlineLabel() const;
    bool _gone() const;
    void _redraw();

    QString _memoryKey() const;
    void _remember();
    static QJsonObject _choiceJson(const Choice& c);
    static Choice _choiceFrom(const QVariant& v);
    std::optional<MediaTrack> _matching(const Choice& c) const;

    PlayerSession& _s;
    QList<SubFile> _online;
    std::optional<QString> _cuesUrl;
    std::optional<QString> _enUrl;
    bool _enFromMaker = false;
    bool _enPicked = false;
    // After the learner chose the target line, nothing automatic replaces it.
    bool _targetPicked = false;
    QSet<QString> _triedEn;
    int _enSilence = 0;
    QString _enSilenceLine;
    QSet<QString> _triedTarget;
    int _targetSilence = 0;
    QString _targetSilenceLine;
    bool _tracksSeen = false;
    QString _primary; // the subtitle track last given to the player
    // Each download of a line counts; only the newest one's lines are used.
    int _targetRequest = 0;
    int _enRequest = 0;

    QTimer _autoTimer;
    int _autoTicks = 0;
    std::optional<AutoSubs> _auto;
    std::optional<QString> _autoJob;
    bool _autoStarted = false;
    // Each start of the maker from the sheet begins a new run; polls of an older run are
    // dropped, and a run has at most one poll (with its restart) on the way.
    int _autoRun = 0;
    bool _polling = false;
    QList<Cue> _makerEn;
    QList<Range> _ready;

    Choice _target;
    Choice _english;
    std::optional<int> _keptEnOffset; // the learner's English timing, over the aligned one
};
