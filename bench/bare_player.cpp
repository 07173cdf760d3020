// SPDX-License-Identifier: GPL-3.0-or-later
#include "bare_player.h"

#include "loop_until.h"
#include "platform/mpv_player.h"

#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QTest>
#include <QWindow>

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <functional>
#include <memory>

namespace bench {
namespace {

// Measures how long a minimal libmpv client takes to show a file's first picture. The order of
// calls matters: the window must be exposed before start() makes the OpenGL context current on it
// and creates the render context, and open() comes last because it starts the clock. Both mpv
// callbacks go through wakeup(), which queues drawIfNew() on the window's thread, where events are
// drained and a pending frame is rendered and swapped. The first swap after open() fixes the time
// and calls onFirstFrame, which lets the waiting function's loop end.
class BarePlayer : public QWindow {
public:
    BarePlayer(QSize size, MpvPlayer::Options options)
    {
        setSurfaceType(QSurface::OpenGLSurface);
        resize(size);
        _gl.create();
        _mpv.reset(mpv_create());
        // Set between mpv_create and mpv_initialize, since some mpv options only take effect
        // before the core is initialized.
        for (const auto& [name, value] : MpvPlayer::startOptions(options))
            mpv_set_option_string(_mpv.get(), name, value);
        mpv_initialize(_mpv.get());
        mpv_set_wakeup_callback(_mpv.get(), &BarePlayer::wakeup, this);
    }

    ~BarePlayer() override
    {
        if (_ctx) {
            // The render context must be freed with its GL context current and before the core is
            // destroyed. This body runs before the members are destroyed, so _mpv is still alive
            // here.
            _gl.makeCurrent(this);
            mpv_render_context_free(_ctx);
        }
    }

    // The render context, made on the exposed window as a real client makes it.
    bool start()
    {
        if (!_gl.makeCurrent(this)) return false;
        mpv_opengl_init_params init{&BarePlayer::procAddress, &_gl};
        char api[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&_ctx, _mpv.get(), params) < 0) return false;
        mpv_render_context_set_update_callback(_ctx, &BarePlayer::wakeup, this);
        return true;
    }

    void open(const QString& file)
    {
        _file = file.toUtf8();
        const char* args[] = {"loadfile", _file.constData(), nullptr};
        _clock.start();
        mpv_command_async(_mpv.get(), 0, args);
    }

    double firstFrameMs() const { return _firstFrameMs; }
    // Called once the first picture is on screen.
    std::function<void()> onFirstFrame;

private:
    static void wakeup(void* self)
    {
        auto* player = static_cast<BarePlayer*>(self);
        // mpv may call this from its own threads and forbids calling its API from the callback, so
        // the work is queued to the window's thread.
        QMetaObject::invokeMethod(
            player, [player] { player->drawIfNew(); }, Qt::QueuedConnection);
    }

    static void* procAddress(void* gl, const char* name)
    {
        return reinterpret_cast<void*>(static_cast<QOpenGLContext*>(gl)->getProcAddress(name));
    }

    // Reads the events (none is used) and draws a new picture, if there is one.
    void drawIfNew()
    {
        // A timeout of 0 returns at once, with MPV_EVENT_NONE when the queue is empty, so this
        // drains it without blocking.
        while (mpv_wait_event(_mpv.get(), 0)->event_id != MPV_EVENT_NONE) {
        }
        if (!_ctx || !(mpv_render_context_update(_ctx) & MPV_RENDER_UPDATE_FRAME)) return;
        _gl.makeCurrent(this);
        // The framebuffer is measured in device pixels: a 1280x800 window at ratio 2 needs
        // 2560x1600.
        const QSize pixels = size() * devicePixelRatio();
        mpv_opengl_fbo fbo{int(_gl.defaultFramebufferObject()), pixels.width(), pixels.height(), 0};
        // OpenGL's default framebuffer has its origin at the bottom left, so the picture is
        // flipped to stand upright.
        int flipY = 1;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(_ctx, params);
        _gl.swapBuffers(this);
        // The clock is invalid until open(), so earlier draws don't count, and a time already set
        // is kept.
        if (_firstFrameMs == 0 && _clock.isValid()) {
            _firstFrameMs = double(_clock.nsecsElapsed()) / 1e6;
            if (onFirstFrame) onFirstFrame();
        }
    }

    struct Destroy {
        void operator()(mpv_handle* mpv) const { mpv_terminate_destroy(mpv); }
    };
    QOpenGLContext _gl;
    std::unique_ptr<mpv_handle, Destroy> _mpv;
    mpv_render_context* _ctx = nullptr;
    QByteArray _file;
    QElapsedTimer _clock;
    double _firstFrameMs = 0;
};

} // namespace

std::optional<double> barePlayerFirstFrame(const QString& file, QSize size,
                                           MpvPlayer::Options options)
{
    BarePlayer player(size, options);
    player.show();
    if (!QTest::qWaitForWindowExposed(&player) || !player.start()) return std::nullopt;
    QTest::qWait(300); // settled, as the player under test is
    LoopUntil drawn([&] { return player.firstFrameMs() > 0; });
    player.onFirstFrame = [&] { drawn.check(); };
    player.open(file);
    if (!drawn.run(20000)) return std::nullopt;
    return player.firstFrameMs();
}

} // namespace bench
