// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mpv_item.h"

#include "platform/mpv_player.h"

#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

#include <mpv/render_gl.h>

#include <mutex>

Q_LOGGING_CATEGORY(lcVideo, "mirsa.video", QtInfoMsg)

// mpv calls back from its own threads and the renderer lives on the render thread, either of
// which may outlast the item. They reach the item only through this, under its mutex, and
// only to post to the GUI thread.
struct mpvitem::Sink {
    std::mutex mutex;
    MpvItem* item = nullptr;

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

class MpvRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit MpvRenderer(std::shared_ptr<mpvitem::Sink> sink)
        : _sink(std::move(sink))
    {}

    ~MpvRenderer() override
    {
        // The context goes before the core (the handle we hold keeps the core alive).
        if (_ctx) mpv_render_context_free(_ctx);
        _mpv.reset();
    }

    // Runs on the render thread with the GUI thread blocked and the GL context current, so
    // the item may be read and the context made here, before the player opens anything.
    void synchronize(QQuickFramebufferObject* item) override
    {
        if (_ctx || _failed) return;
        MpvPlayer* player = static_cast<MpvItem*>(item)->_player;
        if (!player || !player->wantsVideo() || !player->handle()) return;
        _mpv = player->handle();
        mpv_opengl_init_params gl{&MpvRenderer::procAddress, nullptr};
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
        mpv_render_context_set_update_callback(_ctx, &MpvRenderer::onUpdate, _sink.get());
        QMetaObject::invokeMethod(player, &MpvPlayer::renderContextReady, Qt::QueuedConnection);
    }

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
        return new QOpenGLFramebufferObject(size, format);
    }

    void render() override
    {
        if (!_ctx) return;
        const bool frame = mpv_render_context_update(_ctx) & MPV_RENDER_UPDATE_FRAME;
        QOpenGLFramebufferObject* fbo = framebufferObject();
        mpv_opengl_fbo target{int(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flipY = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        // No lock is held here: mpv may call onUpdate from inside this call.
        mpv_render_context_render(_ctx, params);
        QQuickOpenGLUtils::resetOpenGLState();
        if (frame) _sink->post(true);
    }

private:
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
};

void initVideoOutput()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

MpvItem::MpvItem(QQuickItem* parent)
    : QQuickFramebufferObject(parent)
    , _sink(std::make_shared<mpvitem::Sink>())
    , _inhibitor(QStringLiteral("Playing a video"))
{
    _sink->item = this;
    // The framebuffer follows the item's size in pixels, so nothing is scaled when it is
    // drawn; nearest sampling gives the same picture for less work.
    setSmooth(false);
    connect(this, &QQuickItem::visibleChanged, this, &MpvItem::updateInhibit);
    connect(this, &QQuickItem::windowChanged, this, &MpvItem::watchWindow);
    // Made with a parent, the item is already in its window and no change will be signalled.
    watchWindow(window());
}

void MpvItem::watchWindow(QQuickWindow* window)
{
    disconnect(_windowVisible);
    if (window)
        _windowVisible = connect(window, &QWindow::visibleChanged, this, &MpvItem::updateInhibit);
    updateInhibit();
}

MpvItem::~MpvItem()
{
    // QQuickItem's destructor still signals window and visibility changes, which must not
    // reach this half-destroyed object.
    disconnect(this, nullptr, this, nullptr);
    disconnect(_windowVisible);
    std::lock_guard lock(_sink->mutex);
    _sink->item = nullptr;
}

QQuickFramebufferObject::Renderer* MpvItem::createRenderer() const
{
    return new MpvRenderer(_sink);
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
    emit playerChanged();
    update();
}

void MpvItem::updateInhibit()
{
    _inhibitor.setActive(isVisible() && window() && window()->isVisible());
}
