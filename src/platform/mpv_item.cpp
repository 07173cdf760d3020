// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mpv_item.h"

#include "platform/mpv_player.h"

#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QQuickWindow>
#include <QSGRenderNode>

#include <mpv/render_gl.h>

#include <atomic>
#include <cmath>
#include <mutex>

Q_LOGGING_CATEGORY(lcVideo, "mirsa.video", QtInfoMsg)

// mpv calls back from its own threads and the node lives on the render thread, either of
// which may outlast the item. They reach the item only through this, under its mutex, and
// only to post to the GUI thread.
struct mpvitem::Sink {
    std::mutex mutex;
    MpvItem* item = nullptr;
    // A picture of the video drawn in the frame now being rendered; it counts once swapped.
    std::atomic<bool> drawn = false;

    // On the render thread, after the window's frame went to the screen.
    void swapped()
    {
        if (drawn.exchange(false)) post(true);
    }

    void post(bool frame)
    {
        std::lock_guard lock(mutex);
        if (!item) return;
        if (frame)
            QMetaObject::invokeMethod(
                item,
                [i = item] {
                    ++i->_frames;
                    emit i->frameRendered();
                },
                Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(item, &QQuickItem::update, Qt::QueuedConnection);
    }
};

// Draws the picture in its place among the scene's nodes. Owned by the scene graph, so it is
// made, used and deleted on the render thread with the GL context current.
class MpvNode : public QSGRenderNode {
public:
    explicit MpvNode(std::shared_ptr<mpvitem::Sink> sink)
        : _sink(std::move(sink))
    {}

    ~MpvNode() override
    {
        // The context goes before the core (the handle we hold keeps the core alive).
        if (_ctx) mpv_render_context_free(_ctx);
        _mpv.reset();
    }

    // Runs on the render thread with the GUI thread blocked and the GL context current, so the
    // item may be read and the context made here, before the player opens anything.
    void synchronize(MpvItem* item)
    {
        _size = item->size();
        _dpr = item->window()->effectiveDevicePixelRatio();
        if (_ctx || _failed) return;
        MpvPlayer* player = item->_player;
        if (!player || !player->wantsVideo() || !player->handle()) return;
        _mpv = player->handle();
        mpv_opengl_init_params gl{&MpvNode::procAddress, nullptr};
        char api[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (int err = mpv_render_context_create(&_ctx, _mpv.get(), params); err < 0) {
            qCWarning(lcVideo) << "no render context:" << mpv_error_string(err);
            _ctx = nullptr;
            _failed = true;
            _mpv.reset();
            QMetaObject::invokeMethod(player, &MpvPlayer::renderContextFailed,
                                      Qt::QueuedConnection);
            return;
        }
        mpv_render_context_set_update_callback(_ctx, &MpvNode::onUpdate, _sink.get());
        QMetaObject::invokeMethod(player, &MpvPlayer::renderContextReady, Qt::QueuedConnection);
    }

    // The node's matrix is only good here, not in render().
    void prepare() override { _scene = matrix()->mapRect(rect()); }

    void render(const RenderState* state) override
    {
        const QRect area = pixelRect(state);
        if (!_ctx || area.isEmpty()) return;
        QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
        GLint target = 0;
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        const bool frame = mpv_render_context_update(_ctx) & MPV_RENDER_UPDATE_FRAME;
        // mpv draws from the framebuffer's origin (its lower left corner). A view placed there,
        // unclipped, is drawn straight into the window; any other goes through a framebuffer
        // of its own, which keeps the last picture, and is copied into place.
        const bool direct = area.topLeft() == QPoint(0, 0) &&
                            (!state->scissorEnabled() || state->scissorRect().contains(area));
        if (direct) {
            _fbo.reset();
            draw(gl, target, area.size());
        } else {
            const bool fresh = !_fbo || _fbo->size() != area.size();
            if (fresh) _fbo = std::make_unique<QOpenGLFramebufferObject>(area.size());
            if (fresh || frame) draw(gl, int(_fbo->handle()), area.size());
            gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo->handle());
            gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
            if (state->scissorEnabled()) {
                const QRect clip = state->scissorRect();
                gl->glEnable(GL_SCISSOR_TEST);
                gl->glScissor(clip.x(), clip.y(), clip.width(), clip.height());
            } else {
                gl->glDisable(GL_SCISSOR_TEST);
            }
            gl->glBlitFramebuffer(0, 0, area.width(), area.height(), area.x(), area.y(),
                                  area.x() + area.width(), area.y() + area.height(),
                                  GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        if (frame) _sink->drawn = true;
    }

    void releaseResources() override { _fbo.reset(); }

    StateFlags changedStates() const override
    {
        return DepthState | StencilState | ScissorState | ColorState | BlendState | CullState |
               ViewportState | RenderTargetState;
    }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return {QPointF(), _size}; }

private:
    // The view's rectangle in the target's pixels, counted from its lower left corner.
    QRect pixelRect(const RenderState* state) const
    {
        const QMatrix4x4& projection = *state->projectionMatrix();
        const qreal sceneHeight = 2 / std::abs(projection(1, 1));
        return QRectF(_scene.x() * _dpr, (sceneHeight - _scene.bottom()) * _dpr,
                      _scene.width() * _dpr, _scene.height() * _dpr)
            .toRect();
    }

    void draw(QOpenGLExtraFunctions* gl, int fbo, QSize size)
    {
        // mpv sets up blending only for the passes that blend, and never the scene's depth and
        // stencil tests, which must not clip its drawing.
        gl->glDisable(GL_BLEND);
        gl->glDisable(GL_DEPTH_TEST);
        gl->glDisable(GL_STENCIL_TEST);
        mpv_opengl_fbo target{fbo, size.width(), size.height(), 0};
        // Both kinds of target have the lower-left origin of a window.
        int flipY = 1;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        // No lock is held here: mpv may call onUpdate from inside this call.
        mpv_render_context_render(_ctx, params);
    }

    static void* procAddress(void*, const char* name)
    {
        QOpenGLContext* gl = QOpenGLContext::currentContext();
        return gl ? reinterpret_cast<void*>(gl->getProcAddress(name)) : nullptr;
    }

    static void onUpdate(void* sink) { static_cast<mpvitem::Sink*>(sink)->post(false); }

    std::shared_ptr<mpvitem::Sink> _sink;
    std::shared_ptr<mpv_handle> _mpv;
    mpv_render_context* _ctx = nullptr;
    bool _failed = false;
    QSizeF _size;
    qreal _dpr = 1;
    QRectF _scene;
    std::unique_ptr<QOpenGLFramebufferObject> _fbo;
};

void initVideoOutput()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

std::jthread openGraphicsDriver()
{
    // Asking whether OpenGL may draw on a thread of its own makes the test context that the
    // first window's render loop would otherwise make on the GUI thread (the answer is kept for
    // the process); making it loads the driver, which stays loaded for the windows' contexts.
    return std::jthread([] { QOpenGLContext::supportsThreadedOpenGL(); });
}

MpvItem::MpvItem(QQuickItem* parent)
    : QQuickItem(parent)
    , _sink(std::make_shared<mpvitem::Sink>())
    , _inhibitor(QStringLiteral("Playing a video"))
{
    _sink->item = this;
    setFlag(ItemHasContents);
    connect(this, &QQuickItem::visibleChanged, this, &MpvItem::updateInhibit);
    connect(this, &QQuickItem::windowChanged, this, &MpvItem::watchWindow);
    // Made with a parent, the item is already in its window and no change will be signalled.
    watchWindow(window());
}

void MpvItem::watchWindow(QQuickWindow* window)
{
    disconnect(_windowVisible);
    disconnect(_windowSwapped);
    if (window) {
        _windowVisible = connect(window, &QWindow::visibleChanged, this, &MpvItem::updateInhibit);
        // Emitted on the render thread, which must not wait for the GUI thread.
        _windowSwapped = connect(
            window, &QQuickWindow::frameSwapped, this, [sink = _sink] { sink->swapped(); },
            Qt::DirectConnection);
    }
    updateInhibit();
}

MpvItem::~MpvItem()
{
    // QQuickItem's destructor still signals window and visibility changes, which must not
    // reach this half-destroyed object.
    disconnect(this, nullptr, this, nullptr);
    disconnect(_windowVisible);
    disconnect(_windowSwapped);
    std::lock_guard lock(_sink->mutex);
    _sink->item = nullptr;
}

QSGNode* MpvItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = old ? static_cast<MpvNode*>(old) : new MpvNode(_sink);
    node->synchronize(this);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

void MpvItem::geometryChange(const QRectF& now, const QRectF& before)
{
    QQuickItem::geometryChange(now, before);
    update();
}

void MpvItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged) update();
}

MediaPlayer* MpvItem::player() const
{
    return _player;
}

void MpvItem::setPlayer(MediaPlayer* player)
{
    auto* mpv = qobject_cast<MpvPlayer*>(player);
    if (mpv == _player) return;
    if (_player) {
        qCWarning(lcVideo) << "a video view shows one player; keeping the first";
        return;
    }
    _player = mpv;
    if (mpv) connect(mpv, &MediaPlayer::playingChanged, this, &MpvItem::updateInhibit);
    emit playerChanged();
    updateInhibit();
    update();
}

void MpvItem::updateInhibit()
{
    // A paused picture lets the display sleep.
    _inhibitor.setActive(isVisible() && window() && window()->isVisible() && _player &&
                         _player->playing());
}
