// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Background audio: the one handler between an audio player screen's player and the system's
// media controls. It publishes a playback state and a media item, and turns the system's
// commands into player calls. On Linux the system side is MPRIS (services/mpris).

#include "platform/media_player.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <optional>

struct MediaItem {
    QString id; // the media URL
    QString title;
    QString album;
    QString artist;      // may be empty
    QUrl artUri;         // may be empty
    qint64 duration = 0; // ms; 0 until the player knows it
    bool playable = true;
    bool operator==(const MediaItem&) const = default;
};

enum class MediaControl { Rewind, Play, Pause, FastForward };
enum class SystemAction { Seek, SeekForward, SeekBackward };
enum class ProcessingState { Idle, Buffering, Ready, Completed };

struct PlaybackState {
    QList<MediaControl> controls;
    QList<int> compactIndices;
    QList<SystemAction> systemActions;
    ProcessingState processing = ProcessingState::Idle;
    bool playing = false;
    qint64 position = 0; // ms
    qint64 buffered = 0; // ms
    double speed = 1.0;
    bool operator==(const PlaybackState&) const = default;
};

class BgAudio : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 fastForwardStep = 30000;
    static constexpr qint64 rewindStep = 10000;

    explicit BgAudio(QObject* parent = nullptr);
    ~BgAudio() override;

    void attach(MediaPlayer* player, MediaItem mediaItem);
    void detach(MediaPlayer* player);

    // Commands from the system; each does nothing without an attached player.
    void play();
    void pause();
    void stop();
    void seek(qint64 position);
    void rewind();
    void fastForward();

    MediaPlayer* player() const { return _player; }
    const PlaybackState& playbackState() const { return _state; }
    const std::optional<MediaItem>& mediaItem() const { return _mediaItem; }
    // The position now: the attached player's, else the last published one.
    qint64 currentPosition() const;

signals:
    void playbackStateChanged();
    void mediaItemChanged();
    // After a seek command, with the target.
    void seeked(qint64 position);

private:
    void _push();
    void _drop();
    void _jump(qint64 offset);
    void publishItem(std::optional<MediaItem> item);

    QPointer<MediaPlayer> _player;
    QList<QMetaObject::Connection> _subs;
    QTimer _refresh;
    PlaybackState _state;
    std::optional<MediaItem> _mediaItem;
};

// Starts the service once at start-up. When it cannot (no session bus, the name is refused),
// bgAudio() stays none and the app plays without the system's media controls.
QCoro::Task<void> initBgAudio();
// The handler, or nullptr when the service did not start; every caller checks.
BgAudio* bgAudio();
