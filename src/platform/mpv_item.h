// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture of an MpvPlayer, drawn by mpv's render API straight into the window's OpenGL
// framebuffer when the view sits in the window's lower left corner (as when it fills the
// window), otherwise into a framebuffer of its own that is copied into place. It is drawn as an
// opaque upright rectangle, whatever the view's opacity or rotation; items under it are drawn in
// vain, so leave that area empty (mpv draws its own black bars). No controls and no subtitles
// of its own; it keeps the display awake while it shows a picture that plays.

#include "platform/media_player.h"
#include "platform/screen_saver.h"

#include <QPointer>
#include <QQuickItem>

#include <memory>
#include <thread>

class MpvPlayer;
namespace mpvitem {
struct Sink;
}

// Start-up step beside initMediaPlayer(): mpv's render API here is OpenGL, so Qt Quick must
// use OpenGL too. Call before the first window.
void initVideoOutput();
// Loads the OpenGL driver, the slowest step of showing the first window, on a thread of its
// own while start-up goes on; the returned thread ends once it is loaded. Join it before the
// first window is made: the window asks the same question, whose answer is kept unguarded.
std::jthread openGraphicsDriver();

class MpvItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(MediaPlayer* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(int framesRendered READ framesRendered NOTIFY frameRendered)

public:
    explicit MpvItem(QQuickItem* parent = nullptr);
    ~MpvItem() override;

    MediaPlayer* player() const;
    // A view shows one player for its life; only an MpvPlayer has a picture to show.
    void setPlayer(MediaPlayer* player);
    // Pictures of the video shown so far, each counted once its frame of the window went to the
    // screen (for tests and benchmarks).
    int framesRendered() const { return _frames; }
    bool keepsDisplayAwake() const { return _inhibitor.active(); }

signals:
    void playerChanged();
    void frameRendered();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    friend class MpvNode;
    friend struct mpvitem::Sink;
    void watchWindow(QQuickWindow* window);
    void updateInhibit();

    QPointer<MpvPlayer> _player;
    std::shared_ptr<mpvitem::Sink> _sink;
    ScreenSaverInhibitor _inhibitor;
    QMetaObject::Connection _windowVisible;
    QMetaObject::Connection _windowSwapped;
    int _frames = 0;
};
