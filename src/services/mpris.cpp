// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/mpris.h"

#include "services/bg_audio.h"

#include <QCoreApplication>
#include <QCoroDBusPendingCall>
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QLoggingCategory>

// Publishes the background player on D-Bus under the MPRIS interfaces, so that desktop media
// controls can show and steer it. Two adaptors hang on one Mpris object: property reads and
// commands go through them to BgAudio, while changes travel the other way through announce(),
// which sends only what differs from the last time. Nothing is announced until start() has won a
// bus name. BgAudio counts in milliseconds and MPRIS in microseconds, so each time crossing the
// border is converted.
Q_DECLARE_LOGGING_CATEGORY(lcBgAudio)

namespace {

const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// 1500 ms becomes 1500000 µs.
qlonglong toUs(qint64 ms)
{
    return qlonglong(ms) * 1000;
}

} // namespace

// org.mpris.MediaPlayer2: who we are. The window is not raised or closed from outside.
class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)

public:
    explicit MprisRoot(Mpris* parent)
        : QDBusAbstractAdaptor(parent)
    {}
    bool canQuit() const { return false; }
    bool canRaise() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("mirsa"); }
    QString desktopEntry() const { return QStringLiteral(MIRSA_APP_ID); }
    QStringList none() const { return {}; }

public slots:
    // The interface requires both methods, so they exist but do nothing, in line with CanRaise and
    // CanQuit being false.
    void Raise() {}
    void Quit() {}
};

// org.mpris.MediaPlayer2.Player: the published state and the commands. Next and Previous are
// the fast-forward and rewind steps; there is no playlist.
class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ attached)
    Q_PROPERTY(bool CanGoPrevious READ attached)
    Q_PROPERTY(bool CanPlay READ attached)
    Q_PROPERTY(bool CanPause READ attached)
    Q_PROPERTY(bool CanSeek READ attached)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    explicit MprisPlayer(Mpris* parent)
        : QDBusAbstractAdaptor(parent)
        , _mpris(parent)
    {
        // Passes the signal straight on; Mpris::seeked already carries microseconds.
        connect(parent, &Mpris::seeked, this, &MprisPlayer::Seeked);
    }
    QString playbackStatus() const { return _mpris->playbackStatus(); }
    double rate() const { return audio()->playbackState().speed; }
    QVariantMap metadata() const { return _mpris->metadata(); }
    // The player counts in percent, MPRIS from 0.0 to 1.0: 70 becomes 0.7. Without a player it
    // reads as full volume.
    double volume() const { return audio()->player() ? audio()->player()->volume() / 100.0 : 1.0; }
    // Read afresh on each request and left out of announce(): MPRIS clients work out the position
    // from Rate and the Seeked signal.
    qlonglong position() const { return toUs(audio()->currentPosition()); }
    bool attached() const { return _mpris->attached(); }
    // Constant by the MPRIS rules, so true: commands are simply ignored while nothing plays.
    bool canControl() const { return true; }

public slots:
    void Next() { audio()->fastForward(); }
    void Previous() { audio()->rewind(); }
    void Pause() { audio()->pause(); }
    void PlayPause()
    {
        if (audio()->playbackState().playing)
            audio()->pause();
        else
            audio()->play();
    }
    void Stop() { audio()->stop(); }
    void Play() { audio()->play(); }
    void Seek(qlonglong Offset)
    {
        // The offset is relative and may be negative: -5000000 µs is a jump of -5000 ms, which
        // jumpTarget turns into the position to seek to.
        if (MediaPlayer* p = audio()->player()) audio()->seek(p->jumpTarget(Offset / 1000));
    }
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position)
    {
        // MPRIS: a stale track id or a position outside the track is ignored.
        MediaPlayer* p = audio()->player();
        if (!p || TrackId.path() != _mpris->trackId() || Position < 0) return;
        // The upper limit applies only once the duration is known. For a track of 60000 ms,
        // 60000000 µs is accepted and 60001000 µs ignored.
        if (p->duration() > 0 && Position / 1000 > p->duration()) return;
        audio()->seek(Position / 1000);
    }

signals:
    // The signal's name is its name on the bus, as with the slots above, hence the capitals.
    void Seeked(qlonglong Position);

private:
    BgAudio* audio() const { return _mpris->audio(); }
    Mpris* _mpris;
};

Mpris::Mpris(BgAudio* audio, QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , _audio(audio)
    , _bus(std::move(bus))
{
    // The adaptors are owned by this object as its children, and ExportAdaptors in start()
    // publishes them from there.
    new MprisRoot(this);
    new MprisPlayer(this);
    // Both signals may fire for one change; announce() compares with what it last sent, so the
    // second call sends nothing new.
    connect(audio, &BgAudio::playbackStateChanged, this, &Mpris::announce);
    connect(audio, &BgAudio::mediaItemChanged, this, &Mpris::announce);
    connect(audio, &BgAudio::seeked, this, [this](qint64 ms) { emit seeked(toUs(ms)); });
}

// Gives back only what start() obtained, since it may have failed before or after registering the
// object.
Mpris::~Mpris()
{
    if (!_name.isEmpty()) _bus.unregisterService(_name);
    if (_registered) _bus.unregisterObject(objectPath);
}

QCoro::Task<bool> Mpris::start()
{
    // The object is registered before the name is requested, so a client that sees the name appear
    // finds the player already there.
    if (!_bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) {
        qCInfo(lcBgAudio) << "cannot register the MPRIS object:" << _bus.lastError().message();
        co_return false;
    }
    _registered = true;
    // The plain name goes to the first instance that asks; another one falls back to a name made
    // unique by its process id, such as one ending in .instance4321.
    const QStringList names{baseName, baseName + QStringLiteral(".instance") +
                                          QString::number(QCoreApplication::applicationPid())};
    for (const QString& name : names) {
        QDBusMessage msg = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
        // Without this flag the bus could queue the request and hand over the plain name later,
        // when start() has already moved on to the second one.
        const uint doNotQueue = 4;
        msg << name << doNotQueue;
        QDBusPendingCall call = _bus.asyncCall(msg, 5000);
        const QDBusMessage reply = co_await call;
        const uint primaryOwner = 1;
        // An error or a timeout of 5 s is not a ReplyMessage, and any answer but primary owner
        // means the name is taken; both lead to the next name.
        if (reply.type() == QDBusMessage::ReplyMessage &&
            reply.arguments().value(0).toUInt() == primaryOwner) {
            // Set before announce(), which sends nothing while the name is empty.
            _name = name;
            qCDebug(lcBgAudio) << "media controls on the bus as" << name;
            announce();
            co_return true;
        }
        qCInfo(lcBgAudio) << "bus name" << name << "refused:" << reply.errorMessage();
    }
    co_return false;
}

bool Mpris::attached() const
{
    return _audio->player() != nullptr;
}

QString Mpris::playbackStatus() const
{
    const PlaybackState& s = _audio->playbackState();
    // An item that is loaded but idle counts as stopped; Paused is left for an item that is ready
    // or getting there.
    if (!_audio->mediaItem() || s.processing == ProcessingState::Idle)
        return QStringLiteral("Stopped");
    return s.playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QString Mpris::trackId() const
{
    return QStringLiteral("/app/mirsa/track/%1").arg(_track);
}

QVariantMap Mpris::metadata() const
{
    const auto& item = _audio->mediaItem();
    if (!item) return {};
    QVariantMap m;
    // Wrapped so that it travels as a D-Bus object path, the type MPRIS prescribes, and not as a
    // string. SetPosition compares against the same path.
    m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId())));
    m.insert(QStringLiteral("xesam:title"), item->title);
    m.insert(QStringLiteral("xesam:album"), item->album);
    if (!item->artist.isEmpty())
        m.insert(QStringLiteral("xesam:artist"), QStringList{item->artist});
    if (item->artUri.isValid() && !item->artUri.isEmpty())
        m.insert(QStringLiteral("mpris:artUrl"), item->artUri.toString());
    // An unknown length is left out instead of being sent as 0; 90000 ms is sent as 90000000 µs.
    if (item->duration > 0) m.insert(QStringLiteral("mpris:length"), toUs(item->duration));
    return m;
}

void Mpris::announce()
{
    // A new media item is a new track; the same item with its duration filled in is not.
    const auto& item = _audio->mediaItem();
    // Tracks are counted even before a bus name is held, so the track id is right from the first
    // announcement.
    if (item && item->id != _trackOf) {
        _trackOf = item->id;
        ++_track;
    } else if (!item) {
        // Forgetting the id makes the same item count as a new track when it is loaded again after
        // a stop.
        _trackOf.clear();
    }
    if (_name.isEmpty()) return;
    const PlaybackState& s = _audio->playbackState();
    // The keys must match the property names of MprisPlayer; a property that should notify clients
    // has to be listed here too.
    const QVariantMap now{
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("Rate"), s.speed},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("CanGoNext"), attached()},
        {QStringLiteral("CanGoPrevious"), attached()},
        {QStringLiteral("CanPlay"), attached()},
        {QStringLiteral("CanPause"), attached()},
        {QStringLiteral("CanSeek"), attached()},
    };
    QVariantMap changed;
    // _announced lacks every key at first, so the first announcement carries the full set; after a
    // mere pause only PlaybackStatus differs.
    for (auto it = now.begin(); it != now.end(); ++it)
        if (_announced.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    _announced = now;
    if (changed.isEmpty()) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The last list names properties that changed without their value being sent; it is empty
    // because the values are all in `changed`.
    signal << playerInterface << changed << QStringList{};
    _bus.send(signal);
}

#include "mpris.moc"
