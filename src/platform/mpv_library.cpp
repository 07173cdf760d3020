// SPDX-License-Identifier: GPL-3.0-or-later
// The player library is opened when the first player is made instead of being linked. Linked, it
// and the some 180 libraries it needs were loaded at every start and searched by every later
// symbol lookup of the process (each Qt plugin, each first call of a function), which cost about
// 0.2 s and 30 MiB before the first frame. Opened on its own (RTLD_LOCAL), they stay out of the
// way. The functions below stand in for the ones the app calls and forward to the library's own;
// a function newly called needs its line here.
#include <QLibrary>
#include <QLoggingCategory>

#include <mpv/render.h>

Q_DECLARE_LOGGING_CATEGORY(lcPlayer)

namespace {

// The library whose interface the headers describe, opened on first use; none when missing.
QLibrary* library()
{
    static QLibrary* const opened = [] {
        auto* lib = new QLibrary(QStringLiteral("mpv"), int(MPV_CLIENT_API_VERSION >> 16));
        if (lib->load()) return lib;
        qCWarning(lcPlayer) << "the player library could not be opened:" << lib->errorString();
        delete lib;
        return static_cast<QLibrary*>(nullptr);
    }();
    return opened;
}

// The library's function named `name`, of the type of its stand-in `Self`, looked up once.
template <auto Self> decltype(Self) real(const char* name)
{
    static const auto function = [name] {
        QLibrary* lib = library();
        auto found = reinterpret_cast<decltype(Self)>(lib ? lib->resolve(name) : nullptr);
        if (!found) qFatal("the player library has no %s", name);
        return found;
    }();
    return function;
}

} // namespace

#define MIRSA_FORWARD(type, name, params, args)                                                    \
    type name params                                                                               \
    {                                                                                              \
        return real<&name>(#name) args;                                                            \
    }

// Every other call needs a handle, so only this one meets a library that failed to open.
mpv_handle* mpv_create()
{
    return library() ? real<&mpv_create>("mpv_create")() : nullptr;
}

MIRSA_FORWARD(int, mpv_initialize, (mpv_handle * ctx), (ctx))
MIRSA_FORWARD(void, mpv_terminate_destroy, (mpv_handle * ctx), (ctx))
MIRSA_FORWARD(const char*, mpv_error_string, (int error), (error))
MIRSA_FORWARD(int, mpv_set_option_string, (mpv_handle * ctx, const char* name, const char* data),
              (ctx, name, data))
MIRSA_FORWARD(int, mpv_request_log_messages, (mpv_handle * ctx, const char* min_level),
              (ctx, min_level))
MIRSA_FORWARD(int, mpv_observe_property,
              (mpv_handle * mpv, uint64_t reply_userdata, const char* name, mpv_format format),
              (mpv, reply_userdata, name, format))
MIRSA_FORWARD(void, mpv_set_wakeup_callback, (mpv_handle * ctx, void (*cb)(void* d), void* d),
              (ctx, cb, d))
MIRSA_FORWARD(mpv_event*, mpv_wait_event, (mpv_handle * ctx, double timeout), (ctx, timeout))
MIRSA_FORWARD(int, mpv_command_async,
              (mpv_handle * ctx, uint64_t reply_userdata, const char** args),
              (ctx, reply_userdata, args))
MIRSA_FORWARD(int, mpv_set_property_async,
              (mpv_handle * ctx, uint64_t reply_userdata, const char* name, mpv_format format,
               void* data),
              (ctx, reply_userdata, name, format, data))
MIRSA_FORWARD(int, mpv_get_property,
              (mpv_handle * ctx, const char* name, mpv_format format, void* data),
              (ctx, name, format, data))
MIRSA_FORWARD(void, mpv_free_node_contents, (mpv_node * node), (node))
MIRSA_FORWARD(int, mpv_render_context_create,
              (mpv_render_context * *res, mpv_handle* mpv, mpv_render_param* params),
              (res, mpv, params))
MIRSA_FORWARD(void, mpv_render_context_free, (mpv_render_context * ctx), (ctx))
MIRSA_FORWARD(void, mpv_render_context_set_update_callback,
              (mpv_render_context * ctx, mpv_render_update_fn callback, void* callback_ctx),
              (ctx, callback, callback_ctx))
MIRSA_FORWARD(uint64_t, mpv_render_context_update, (mpv_render_context * ctx), (ctx))
MIRSA_FORWARD(int, mpv_render_context_render, (mpv_render_context * ctx, mpv_render_param* params),
              (ctx, params))
