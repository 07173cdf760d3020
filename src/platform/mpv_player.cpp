// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mpv_player.h"

#include "services/net.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <mpv/client.h>

#include <clocale>
#include <cmath>
#include <cstring>

Q_DECLARE_LOGGING_CATEGORY(lcPlayer)

namespace {

qint64 toMs(double seconds)
{
    return std::llround(seconds * 1000.0);
}

QByteArray seconds(qint64 ms)
{
    return QByteArray::number(double(ms) / 1000.0, 'f', 3);
}

// One line for the learner; mpv's own messages name paths and URLs, so they go to the log only.
QString errorText(int error)
{
    switch (error) {
    case MPV_ERROR_LOADING_FAILED: return QStringLiteral("the media could not be opened");
    case MPV_ERROR_UNKNOWN_FORMAT:
        return QStringLiteral("this is not a media format that can be played");
    case MPV_ERROR_NOTHING_TO_PLAY:
        return QStringLiteral("the media has no audio or video to play");
    case MPV_ERROR_AO_INIT_FAILED: return QStringLiteral("no audio output is available");
    case MPV_ERROR_VO_INIT_FAILED: return QStringLiteral("no video output is available");
    default:
        return QStringLiteral("playback failed (%1)")
            .arg(QString::fromUtf8(mpv_error_string(error)));
    }
}

QVariant fromNode(const mpv_node& node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING: return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG: return node.u.flag != 0;
    case MPV_FORMAT_INT64: return qlonglong(node.u.int64);
    case MPV_FORMAT_DOUBLE: return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node.u.list->num; ++i)
            list << fromNode(node.u.list->values[i]);
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]), fromNode(node.u.list->values[i]));
        return map;
    }
    default: return {};
    }
}

} // namespace

void initMediaPlayer()
{
    std::setlocale(LC_NUMERIC, "C");
}

MpvPlayer::MpvPlayer(QObject* parent)
    : MpvPlayer(Options{}, parent)
{}

MpvPlayer::MpvPlayer(Options options, QObject* parent)
    : MediaPlayer(parent)
    , _options(options)
{
    initMediaPlayer();
    mpv_handle* raw = mpv_create();
    if (!raw) {
        qCWarning(lcPlayer) << "mpv_create failed";
        return;
    }
    _mpv = std::shared_ptr<mpv_handle>(raw, mpv_terminate_destroy);
    for (const auto& [name, value] : startOptions(_options))
        if (int err = mpv_set_option_string(raw, name, value); err < 0)
            qCWarning(lcPlayer) << "option" << name << mpv_error_string(err);
    if (int err = mpv_initialize(raw); err < 0) {
        qCWarning(lcPlayer) << "mpv_initialize failed:" << mpv_error_string(err);
        _mpv.reset();
        return;
    }
    mpv_request_log_messages(raw, "warn");
    for (const mpvprop::Row& row : mpvprop::observed)
        mpv_observe_property(raw, std::uint64_t(row.id), row.name, row.format);
    mpv_set_wakeup_callback(raw, &MpvPlayer::wakeup, this);
    _render = _options.video ? Render::Waiting : Render::NotNeeded;
}

QList<MpvPlayer::StartOption> MpvPlayer::startOptions(Options options)
{
    return {
        {mpvprop::vo, options.video ? "libmpv" : "null"},
        // The desktop's sound services, in mpv's own order. Not SDL, which mpv tries after them:
        // it reaches only the same services, and on a machine with none its probe holds the
        // first picture back by up to 0.1 s. With none, the film plays without sound as before.
        {mpvprop::ao, options.audio ? "pipewire,pulse,alsa,jack" : "null"},
        // The desktop's mixer lists the stream under the application's name.
        {mpvprop::audioClientName, "mirsa"},
        // The screen draws its own two lines; mpv still reports both texts.
        {mpvprop::subVisibility, "no"},
        {mpvprop::secondarySubVisibility, "no"},
        // Stay on the last frame at the end so the learner can seek back; eof-reached says
        // "done".
        {mpvprop::keepOpen, "yes"},
        {mpvprop::idle, "yes"},
        {mpvprop::inputDefaultBindings, "no"},
        {mpvprop::inputVoKeyboard, "no"},
        {mpvprop::osc, "no"},
        // Built-in scripts we never use; each would cost start-up time.
        {mpvprop::ytdl, "no"},
        {mpvprop::loadStatsOverlay, "no"},
        {mpvprop::loadOsdConsole, "no"},
        {mpvprop::loadAutoProfiles, "no"},
        // Decoding is in software, yet a render context loads every interop mpv has for hardware
        // decoding (VA-API, CUDA, DRM PRIME) unless told otherwise.
        {mpvprop::gpuHwdecInterop, "no"},
        // By default the decoder runs a thread per core, each holding frames of its own: on a
        // machine of 16 cores that is some 90 MB more for 1080p, for no faster playback. Four
        // keep 1080p in real time.
        {mpvprop::decoderThreads, "4"},
    };
}

MpvPlayer::~MpvPlayer()
{
    dispose();
}

void MpvPlayer::wakeup(void* self)
{
    // On one of mpv's threads: only post, and only once until the loop has drained.
    auto* player = static_cast<MpvPlayer*>(self);
    if (!player->_wakeupQueued.exchange(true))
        QMetaObject::invokeMethod(player, &MpvPlayer::drain, Qt::QueuedConnection);
}

void MpvPlayer::drain()
{
    _wakeupQueued = false;
    QPointer<MpvPlayer> alive(this);
    while (alive && _mpv) {
        mpv_event* event = mpv_wait_event(_mpv.get(), 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        onEvent(*event);
    }
}

void MpvPlayer::onEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        onProperty(mpvprop::Observed(event.reply_userdata),
                   *static_cast<const mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_START_FILE:
        _loading = true;
        _loaded = false;
        reportCompleted(false);
        updateBuffering();
        updatePlaying();
        break;
    case MPV_EVENT_FILE_LOADED:
        _loaded = true;
        updatePlaying();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        _loading = false;
        updateBuffering();
        break;
    case MPV_EVENT_END_FILE: onEndFile(*static_cast<const mpv_event_end_file*>(event.data)); break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* msg = static_cast<const mpv_event_log_message*>(event.data);
        const QString text = QString::fromUtf8(msg->text).trimmed();
        if (msg->log_level <= MPV_LOG_LEVEL_ERROR)
            qCWarning(lcPlayer).noquote() << msg->prefix << text;
        else
            qCDebug(lcPlayer).noquote() << msg->prefix << text;
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (event.error < 0) qCInfo(lcPlayer) << "request failed:" << mpv_error_string(event.error);
        break;
    default: break;
    }
}

void MpvPlayer::onProperty(mpvprop::Observed id, const mpv_event_property& prop)
{
    using mpvprop::Observed;
    const bool none = prop.format == MPV_FORMAT_NONE || !prop.data;
    const double number = prop.format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(prop.data) : 0;
    const bool flag = prop.format == MPV_FORMAT_FLAG && *static_cast<int*>(prop.data) != 0;
    const QString text = prop.format == MPV_FORMAT_STRING
                             ? QString::fromUtf8(*static_cast<char**>(prop.data))
                             : QString();
    switch (id) {
    case Observed::TimePos:
        if (!none) reportPosition(toMs(number));
        break;
    case Observed::Duration: reportDuration(none ? 0 : toMs(number)); break;
    case Observed::Pause:
        _pause = flag;
        updatePlaying();
        break;
    case Observed::PausedForCache:
        _pausedForCache = flag;
        updateBuffering();
        break;
    case Observed::Seeking:
        _seeking = flag;
        updateBuffering();
        break;
    case Observed::CacheDuration: reportBuffered(none ? 0 : toMs(number)); break;
    case Observed::EofReached:
        _eof = flag;
        if (!none) reportCompleted(flag);
        updatePlaying();
        break;
    case Observed::Speed:
        if (!none) reportRate(number);
        break;
    case Observed::Volume:
        if (!none) reportVolume(number);
        break;
    case Observed::SubText:
        _sub = text;
        reportSubtitleTexts(_sub, _secondarySub);
        break;
    case Observed::SecondarySubText:
        _secondarySub = text;
        reportSubtitleTexts(_sub, _secondarySub);
        break;
    case Observed::TrackList:
        if (prop.format == MPV_FORMAT_NODE) onTrackList(*static_cast<mpv_node*>(prop.data));
        break;
    case Observed::Aid:
        if (!none) reportAudioTrack(text);
        break;
    case Observed::Sid:
        if (!none) reportSubtitleTrack(text);
        break;
    }
}

void MpvPlayer::onEndFile(const mpv_event_end_file& end)
{
    _loaded = false;
    _loading = false;
    if (end.reason == MPV_END_FILE_REASON_EOF) reportCompleted(true);
    updateBuffering();
    updatePlaying();
    if (end.reason == MPV_END_FILE_REASON_ERROR) {
        qCInfo(lcPlayer) << "end of file with error:" << mpv_error_string(end.error);
        emit errorOccurred(errorText(end.error));
    }
}

void MpvPlayer::onTrackList(const mpv_node& list)
{
    if (list.format != MPV_FORMAT_NODE_ARRAY) return;
    QList<MediaTrack> audio, subtitles;
    for (int i = 0; i < list.u.list->num; ++i) {
        const QVariantMap entry = fromNode(list.u.list->values[i]).toMap();
        const QString type = entry.value(QStringLiteral("type")).toString();
        MediaTrack track{entry.value(QStringLiteral("id")).toString(),
                         entry.value(QStringLiteral("title")).toString(),
                         entry.value(QStringLiteral("lang")).toString()};
        if (type == QLatin1String("audio"))
            audio << track;
        else if (type == QLatin1String("sub"))
            subtitles << track;
    }
    reportTracks(std::move(audio), std::move(subtitles));
}

void MpvPlayer::updatePlaying()
{
    reportPlaying(_loaded && !_pause && !_eof);
}

void MpvPlayer::updateBuffering()
{
    reportBuffering(_loading || _pausedForCache || _seeking);
}

void MpvPlayer::setAsync(const char* name, const QByteArray& value)
{
    if (!_mpv) return;
    const char* data = value.constData();
    mpv_set_property_async(_mpv.get(), 0, name, MPV_FORMAT_STRING, &data);
}

void MpvPlayer::open(const QString& url, qint64 startMs)
{
    if (!net::isWebAddress(QUrl(url))) {
        failSoon(QStringLiteral("only web addresses (http or https) can be played"));
        return;
    }
    start(url.toUtf8(), startMs);
}

void MpvPlayer::openFile(const QString& path, qint64 startMs)
{
    // An absolute path is never read as a protocol or as "-" (standard input).
    start(QFileInfo(path).absoluteFilePath().toUtf8(), startMs);
}

void MpvPlayer::start(const QByteArray& target, qint64 startMs)
{
    if (!_mpv) {
        failSoon(QStringLiteral("the player could not start"));
        return;
    }
    startMs = std::max<qint64>(0, startMs);
    _sub.clear();
    _secondarySub.clear();
    reportSubtitleTexts({}, {});
    reportCompleted(false);
    reportDuration(0);
    reportPosition(startMs);
    _loading = true;
    updateBuffering();
    if (_render == Render::Waiting) {
        _pendingOpen.emplace(target, startMs);
        return;
    }
    load(target, startMs);
}

void MpvPlayer::failSoon(const QString& message)
{
    // Reported from the event loop, as mpv's own failures are: a caller may open before it
    // starts the loop.
    QMetaObject::invokeMethod(
        this, [this, message] { emit errorOccurred(message); }, Qt::QueuedConnection);
}

void MpvPlayer::load(const QByteArray& target, qint64 startMs)
{
    // The start position is the "start" option rather than a loadfile argument: the argument
    // list of loadfile differs between mpv versions. Requests run in the order they are made.
    setAsync(mpvprop::start, startMs > 0 ? seconds(startMs) : QByteArray("none"));
    // The address is one element of the argument array; mpv never parses it as options.
    const char* args[] = {mpvprop::loadfile, target.constData(), "replace", nullptr};
    mpv_command_async(_mpv.get(), 0, args);
}

void MpvPlayer::renderContextReady()
{
    if (_render != Render::Waiting) return;
    _render = Render::Ready;
    if (_pendingOpen) {
        auto [target, at] = *std::exchange(_pendingOpen, std::nullopt);
        load(target, at);
    }
}

void MpvPlayer::renderContextFailed()
{
    if (_render != Render::Waiting) return;
    qCWarning(lcPlayer) << "no render context for the picture; playing without video";
    setAsync(mpvprop::vo, "null");
    renderContextReady();
}

void MpvPlayer::play()
{
    if (!_mpv) return;
    _pause = false;
    setAsync(mpvprop::pause, "no");
    updatePlaying();
}

void MpvPlayer::pause()
{
    if (!_mpv) return;
    _pause = true;
    setAsync(mpvprop::pause, "yes");
    updatePlaying();
}

void MpvPlayer::seek(qint64 ms)
{
    if (!_mpv) return;
    ms = std::max<qint64>(0, ms);
    const QByteArray target = seconds(ms);
    const char* args[] = {mpvprop::seek, target.constData(), "absolute", nullptr};
    mpv_command_async(_mpv.get(), 0, args);
    // Report the target at once: whoever seeks reads the position next, before mpv answers.
    reportPosition(ms);
}

void MpvPlayer::setRate(double rate)
{
    setAsync(mpvprop::speed, QByteArray::number(std::clamp(rate, 0.01, 100.0), 'f', 4));
}

void MpvPlayer::setVolume(double volume)
{
    setAsync(mpvprop::volume, QByteArray::number(std::clamp(volume, 0.0, 100.0), 'f', 2));
}

void MpvPlayer::selectAudioTrack(const QString& id)
{
    setAsync(mpvprop::aid, id.toUtf8());
}

void MpvPlayer::selectSubtitleTrack(const QString& id)
{
    setAsync(mpvprop::sid, id.toUtf8());
}

void MpvPlayer::setPlayerProperty(const QString& name, const QVariant& value)
{
    if (!_mpv) return;
    const QByteArray key = name.toUtf8();
    mpv_node node{};
    switch (value.typeId()) {
    case QMetaType::Bool:
        node.format = MPV_FORMAT_FLAG;
        node.u.flag = value.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        node.format = MPV_FORMAT_INT64;
        node.u.int64 = value.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        node.format = MPV_FORMAT_DOUBLE;
        node.u.double_ = value.toDouble();
        break;
    default:
        // Text is parsed by mpv the way an option value is ("no", "2", "auto").
        setAsync(key.constData(), value.toString().toUtf8());
        return;
    }
    mpv_set_property_async(_mpv.get(), 0, key.constData(), MPV_FORMAT_NODE, &node);
}

QVariant MpvPlayer::playerProperty(const QString& name) const
{
    if (!_mpv) return {};
    mpv_node node{};
    if (mpv_get_property(_mpv.get(), name.toUtf8().constData(), MPV_FORMAT_NODE, &node) < 0)
        return {};
    QVariant value = fromNode(node);
    mpv_free_node_contents(&node);
    return value;
}

void MpvPlayer::dispose()
{
    if (!_mpv) return;
    mpv_set_wakeup_callback(_mpv.get(), nullptr, nullptr);
    const char* args[] = {mpvprop::stop, nullptr};
    mpv_command_async(_mpv.get(), 0, args);
    _pendingOpen.reset();
    // A video view may still hold the core; it is destroyed with the last holder.
    _mpv.reset();
}
