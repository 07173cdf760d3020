// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/bg_audio.h"

#include "services/mpris.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QLoggingCategory>

// Mirrors one attached player into a published state and media item, and passes commands back to
// that player. Changes in the player, and a timer, lead to _push(), which takes a fresh snapshot
// and signals it; commands go to the player, whose own signals then bring the new state back
// round. Attaching always drops the earlier player first, and detaching works only for the player
// currently held. initBgAudio() has to succeed before bgAudio() returns a handler.
Q_LOGGING_CATEGORY(lcBgAudio, "mirsa.bgaudio", QtInfoMsg)

namespace {
// Set only once the media controls have started, so it is null before and during that start as
// well as after a failure.
BgAudio* handler = nullptr;
} // namespace

BgAudio::BgAudio(QObject* parent)
    : QObject(parent)
{
    // No position signal is connected in attach(), so this timer keeps the published position from
    // falling more than about five seconds behind.
    _refresh.setInterval(5000);
    connect(&_refresh, &QTimer::timeout, this, &BgAudio::_push);
}

BgAudio::~BgAudio()
{
    _drop();
}

// A null player only lets go of the old one; the last published state and item remain.
void BgAudio::attach(MediaPlayer* player, MediaItem mediaItem)
{
    // Comes first so that attaching the same player twice does not leave two sets of connections.
    _drop();
    if (!player) return;
    _player = player;
    // A player that already knows its length publishes it with the item.
    if (player->duration() > 0) mediaItem.duration = player->duration();
    publishItem(std::move(mediaItem));
    _subs << connect(player, &MediaPlayer::playingChanged, this, &BgAudio::_push)
          << connect(player, &MediaPlayer::bufferingChanged, this, &BgAudio::_push)
          << connect(player, &MediaPlayer::rateChanged, this, &BgAudio::_push)
          << connect(player, &MediaPlayer::completedChanged, this, &BgAudio::_push)
          << connect(player, &MediaPlayer::durationChanged, this, [this](qint64 duration) {
                 // Unknown and unchanged lengths are skipped, so listeners hear of the item only
                 // when its length really differs.
                 if (!_mediaItem || duration <= 0 || duration == _mediaItem->duration) return;
                 MediaItem copy = *_mediaItem;
                 copy.duration = duration;
                 publishItem(std::move(copy));
             });
    _refresh.start();
    _push();
}

void BgAudio::detach(MediaPlayer* player)
{
    // Closing an older screen must not clear a newer one.
    if (!_player || player != _player) return;
    _drop();
    // With the player dropped, _push() would return early, so the idle state is set and signalled
    // by hand.
    _state = PlaybackState{};
    emit playbackStateChanged();
    publishItem(std::nullopt);
}

void BgAudio::_push()
{
    // The QPointer turns null when a player is destroyed without detach(), while the timer may
    // still be running.
    if (!_player) return;
    const MediaPlayer& p = *_player;
    PlaybackState s;
    s.controls = {MediaControl::Rewind, p.playing() ? MediaControl::Pause : MediaControl::Play,
                  MediaControl::FastForward};
    // These are positions in the controls list above, so the two must change together. Index 1 is
    // the button that switches between play and pause.
    s.compactIndices = {0, 1, 2};
    s.systemActions = {SystemAction::Seek, SystemAction::SeekForward, SystemAction::SeekBackward};
    // Completed is tested first and so wins when the player also reports buffering.
    s.processing = p.completed()   ? ProcessingState::Completed
                   : p.buffering() ? ProcessingState::Buffering
                                   : ProcessingState::Ready;
    s.playing = p.playing();
    s.position = p.position();
    s.buffered = p.buffered();
    s.speed = p.rate();
    _state = s;
    emit playbackStateChanged();
}

void BgAudio::_drop()
{
    // Each connection is cut by its own handle, which needs no live player.
    for (const auto& c : std::as_const(_subs))
        disconnect(c);
    _subs.clear();
    _refresh.stop();
    _player = nullptr;
}

void BgAudio::publishItem(std::optional<MediaItem> item)
{
    _mediaItem = std::move(item);
    emit mediaItemChanged();
}

qint64 BgAudio::currentPosition() const
{
    // Asks the player directly because the stored position may be seconds old between refreshes.
    return _player ? _player->position() : _state.position;
}

void BgAudio::play()
{
    // No _push() is needed here: the player's playingChanged leads to it.
    if (_player) _player->play();
}

void BgAudio::pause()
{
    if (_player) _player->pause();
}

void BgAudio::stop()
{
    // The player stays open, so play resumes where it stopped.
    if (!_player) return;
    _player->pause();
    _push();
}

void BgAudio::seek(qint64 position)
{
    if (!_player) return;
    // The new state is published before seeked is emitted. The signal carries the requested
    // target, not a position read back from the player.
    _player->seek(position);
    _push();
    emit seeked(position);
}

void BgAudio::rewind()
{
    _jump(-rewindStep);
}

void BgAudio::fastForward()
{
    _jump(fastForwardStep);
}

void BgAudio::_jump(qint64 offset)
{
    // Goes through seek(), so a jump also publishes the state and emits seeked. The offset is
    // signed: rewind passes -10000 ms.
    if (_player) seek(_player->jumpTarget(offset));
}

QCoro::Task<void> initBgAudio()
{
    if (handler) co_return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcBgAudio) << "no session bus; playing without the system's media controls";
        co_return;
    }
    auto* audio = new BgAudio(QCoreApplication::instance());
    auto* mpris = new Mpris(audio, bus, audio);
    // The coroutine can be suspended here, and bgAudio() still returns null meanwhile.
    if (!co_await mpris->start()) {
        qCInfo(lcBgAudio) << "media controls unavailable; playing without them";
        delete audio;
        co_return;
    }
    // The system audio session for spoken audio has no Linux counterpart beyond the stream's
    // name, which the player sets for itself.
    handler = audio;
}

BgAudio* bgAudio()
{
    return handler;
}
