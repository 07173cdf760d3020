// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media_player.h"

#include <QLoggingCategory>

#include <algorithm>

// Keeps the last state a player implementation reported and turns those reports into change
// signals. Implementations call the report methods, which drop a repeated value, store a new one,
// and only then emit, so a slot that reads the getter sees the new value. Commands such as play
// and pause are left to the implementation.
Q_LOGGING_CATEGORY(lcPlayer, "mirsa.player", QtInfoMsg)

namespace {

QList<MediaTrack> withPseudoTracks(QList<MediaTrack> tracks)
{
    tracks.prepend(MediaTrack{QStringLiteral("no"), {}, {}});
    // Prepended last, so "auto" comes first: the order is "auto", "no", then the real tracks.
    tracks.prepend(MediaTrack{QStringLiteral("auto"), {}, {}});
    return tracks;
}

} // namespace

// Both lists start with the pseudo tracks, so a first report of two empty lists changes nothing
// and emits nothing.
MediaPlayer::MediaPlayer(QObject* parent)
    : QObject(parent)
    , _audioTracks(withPseudoTracks({}))
    , _subtitleTracks(withPseudoTracks({}))
{}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::playOrPause()
{
    // Goes by the last reported state, not by the last command given.
    if (_playing)
        pause();
    else
        play();
}

qint64 MediaPlayer::jumpTarget(qint64 offsetMs) const
{
    const qint64 target = std::max<qint64>(0, _position + offsetMs);
    // A duration of 0 counts as unknown and sets no upper bound. At 55000 of 60000, a jump of
    // 10000 gives 60000; at 5000, a jump of -10000 gives 0.
    return _duration > 0 ? std::min(target, _duration) : target;
}

void MediaPlayer::setPlayerProperty(const QString& name, const QVariant&)
{
    // Hidden by default, as the category starts at info level.
    qCDebug(lcPlayer) << "player has no named properties; ignored" << name;
}

QVariant MediaPlayer::playerProperty(const QString&) const
{
    return {};
}

void MediaPlayer::reportPosition(qint64 ms)
{
    if (ms == _position) return;
    _position = ms;
    emit positionChanged(ms);
}

void MediaPlayer::reportDuration(qint64 ms)
{
    if (ms == _duration) return;
    _duration = ms;
    emit durationChanged(ms);
}

void MediaPlayer::reportPlaying(bool on)
{
    if (on == _playing) return;
    _playing = on;
    emit playingChanged(on);
}

void MediaPlayer::reportBuffering(bool on)
{
    if (on == _buffering) return;
    _buffering = on;
    emit bufferingChanged(on);
}

void MediaPlayer::reportBuffered(qint64 ms)
{
    if (ms == _buffered) return;
    _buffered = ms;
    emit bufferedChanged(ms);
}

void MediaPlayer::reportCompleted(bool on)
{
    if (on == _completed) return;
    _completed = on;
    emit completedChanged(on);
}

void MediaPlayer::reportRate(double rate)
{
    if (rate == _rate) return;
    _rate = rate;
    emit rateChanged(rate);
}

void MediaPlayer::reportVolume(double volume)
{
    if (volume == _volume) return;
    _volume = volume;
    emit volumeChanged(volume);
}

void MediaPlayer::reportSubtitleTexts(const QString& primary, const QString& secondary)
{
    if (primary == _subText && secondary == _secondarySubText) return;
    _subText = primary;
    _secondarySubText = secondary;
    emit subtitleTextsChanged(subtitleTexts());
}

void MediaPlayer::reportTracks(QList<MediaTrack> audio, QList<MediaTrack> subtitles)
{
    // The stored lists include the pseudo tracks, so they must be added before comparing, or an
    // unchanged report would look new.
    audio = withPseudoTracks(std::move(audio));
    subtitles = withPseudoTracks(std::move(subtitles));
    if (audio == _audioTracks && subtitles == _subtitleTracks) return;
    _audioTracks = std::move(audio);
    _subtitleTracks = std::move(subtitles);
    emit tracksChanged();
}

void MediaPlayer::reportAudioTrack(const QString& id)
{
    // The id is not checked against the track list.
    if (id == _audioTrack) return;
    _audioTrack = id;
    emit audioTrackChanged(id);
}

void MediaPlayer::reportSubtitleTrack(const QString& id)
{
    if (id == _subtitleTrack) return;
    _subtitleTrack = id;
    emit subtitleTrackChanged(id);
}
