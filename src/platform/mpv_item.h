// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture of an MpvPlayer, drawn by mpv's render API into an OpenGL framebuffer. No
// controls and no subtitles of its own; it keeps the display awake while it shows.

#include "platform/media_player.h"
#include "platform/screen_saver.h"

#include <QPointer>
#include <QQuickFramebufferObject>

#include <memory>

class MpvPlayer;
namespace mpvitem {
struct Sink;
}

// Start-up step beside initMediaPlayer(): mpv's render API here is OpenGL, so Qt Quick must
// use OpenGL too. Call before the first window.
void initVideoOutput();

class MpvItem : public QQuickFramebufferObject {
    Q_OBJECT
    Q_PROPERTY(MediaPlayer* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(int framesRendered READ framesRendered NOTIFY frameRendered)

public:
    explicit MpvItem(QQuickItem* parent = nullptr);
    ~MpvItem() override;

    Renderer* createRenderer() const override;

    MediaPlayer* player() const;
    // A view shows one player for its life; only an MpvPlayer has a picture to show.
    void setPlayer(MediaPlayer* player);
    // Pictures of the video drawn so far (for tests and benchmarks).
    int framesRendered() const { return _frames; }
    bool keepsDisplayAwake() const { return _inhibitor.active(); }

signals:
    void playerChanged();
    void frameRendered();

private:
    friend class MpvRenderer;
    friend struct mpvitem::Sink;
    void watchWindow(QQuickWindow* window);
    void updateInhibit();

    QPointer<MpvPlayer> _player;
    std::shared_ptr<mpvitem::Sink> _sink;
    ScreenSaverInhibitor _inhibitor;
    QMetaObject::Connection _windowVisible;
    int _frames = 0;
};
