// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A media player whose reports the test makes: position, duration, tracks, subtitle texts,
// errors and completion. It records what it was asked to do; play and pause take effect at once.

#include "platform/media_player.h"

#include <QList>
#include <QString>

#include <optional>

class FakePlayer : public MediaPlayer {
    Q_OBJECT

public:
    using MediaPlayer::MediaPlayer;

    // What the player was asked.
    QString opened;
    qint64 openedAt = -1;
    QList<qint64> seeks;
    int pauses = 0;
    bool disposed = false;

    void open(const QString& url, qint64 startMs) override
    {
        opened = url;
        openedAt = startMs;
        reportPosition(startMs);
    }
    void openFile(const QString& path, qint64 startMs) override { open(path, startMs); }
    void play() override { reportPlaying(true); }
    void pause() override
    {
        ++pauses;
        reportPlaying(false);
    }
    void seek(qint64 ms) override
    {
        seeks << ms;
        reportPosition(ms);
    }
    void setRate(double rate) override { reportRate(rate); }
    void setVolume(double volume) override { reportVolume(volume); }
    void selectAudioTrack(const QString& id) override { reportAudioTrack(id); }
    void selectSubtitleTrack(const QString& id) override { reportSubtitleTrack(id); }
    void dispose() override { disposed = true; }

    // The reports, as the real player gives them.
    void at(qint64 ms) { reportPosition(ms); }
    void lasting(qint64 ms) { reportDuration(ms); }
    void plays(bool on) { reportPlaying(on); }
    void buffers(bool on) { reportBuffering(on); }
    void lines(const QString& primary, const QString& secondary = {})
    {
        reportSubtitleTexts(primary, secondary);
    }
    void tracks(QList<MediaTrack> audio, QList<MediaTrack> subtitles)
    {
        reportTracks(std::move(audio), std::move(subtitles));
    }
    void fail(const QString& message) { Q_EMIT errorOccurred(message); }
    // The end of the file as the player reports it, wherever playback stopped.
    void complete()
    {
        reportPlaying(false);
        reportCompleted(true);
    }
};
