// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The media player over libmpv's client API. Every report comes from an observed property
// (see mpv_props.h); mpv's wakeups are queued onto the Qt event loop, so nothing here runs on
// mpv's threads except the wakeup callback itself.

#include "platform/media_player.h"
#include "platform/mpv_props.h"

#include <QByteArray>

#include <atomic>
#include <memory>
#include <optional>

struct mpv_handle;

// Start-up step for the player library: libmpv refuses to start under a numeric locale other
// than "C", and QCoreApplication has just set the user's. Idempotent.
void initMediaPlayer();

class MpvPlayer : public MediaPlayer {
    Q_OBJECT

public:
    struct Options {
        // The picture goes to an MpvItem; opening then waits for the item's render context,
        // since mpv drops the video output for good when a file starts without one.
        bool video = true;
        // false: no audio device (tests, benchmarks).
        bool audio = true;
    };

    // One option mpv is given before its core starts.
    struct StartOption {
        const char* name;
        const char* value;
    };

    explicit MpvPlayer(QObject* parent = nullptr);
    explicit MpvPlayer(Options options, QObject* parent = nullptr);
    ~MpvPlayer() override;

    void open(const QString& url, qint64 startMs = 0) override;
    void openFile(const QString& path, qint64 startMs = 0) override;
    void play() override;
    void pause() override;
    void seek(qint64 ms) override;
    void setRate(double rate) override;
    void setVolume(double volume) override;
    void selectAudioTrack(const QString& id) override;
    void selectSubtitleTrack(const QString& id) override;
    bool hasNamedProperties() const override { return true; }
    void setPlayerProperty(const QString& name, const QVariant& value) override;
    QVariant playerProperty(const QString& name) const override;
    void dispose() override;

    // For the video view: the core, shared so that it outlives the player while a render
    // context still uses it (mpv requires the context to go first). Empty after dispose().
    std::shared_ptr<mpv_handle> handle() const { return _mpv; }
    bool wantsVideo() const { return _options.video; }
    // The options a player with `options` starts its core with, in the order they are set.
    static QList<StartOption> startOptions(Options options);

public slots:
    // Called (queued) by the video view once its render context exists, or failed to.
    void renderContextReady();
    void renderContextFailed();

private:
    static void wakeup(void* self);
    void drain();
    void onEvent(const struct mpv_event& event);
    void onProperty(mpvprop::Observed id, const struct mpv_event_property& prop);
    void onEndFile(const struct mpv_event_end_file& end);
    void onTrackList(const struct mpv_node& list);
    void start(const QByteArray& target, qint64 startMs);
    void load(const QByteArray& target, qint64 startMs);
    void failSoon(const QString& message);
    void setAsync(const char* name, const QByteArray& value);
    void updatePlaying();
    void updateBuffering();

    Options _options;
    std::shared_ptr<mpv_handle> _mpv;
    std::atomic<bool> _wakeupQueued{false};
    enum class Render { NotNeeded, Waiting, Ready } _render = Render::NotNeeded;
    std::optional<std::pair<QByteArray, qint64>> _pendingOpen;
    // Raw flags behind the derived reports.
    bool _loaded = false;  // file-loaded seen, end-file not yet
    bool _loading = false; // start-file seen, first playback-restart not yet
    bool _pause = false;
    bool _pausedForCache = false;
    bool _seeking = false;
    bool _eof = false;
    QString _sub;
    QString _secondarySub;
};
