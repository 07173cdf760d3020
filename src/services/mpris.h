// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exports the background-audio handler as an MPRIS 2 player on the session bus, so the
// desktop's media controls, media keys and playerctl see and drive it.

#include <QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

class BgAudio;

class Mpris : public QObject {
    Q_OBJECT

public:
    static inline const QString baseName = QStringLiteral("org.mpris.MediaPlayer2.mirsa");

    Mpris(BgAudio* audio, QDBusConnection bus, QObject* parent = nullptr);
    ~Mpris() override;

    // Registers the object and asks for the bus name (another instance of the app holding it
    // gives a per-process name, as MPRIS recommends). False when neither works.
    QCoro::Task<bool> start();
    QString serviceName() const { return _name; }

    BgAudio* audio() const { return _audio; }
    // The properties of org.mpris.MediaPlayer2.Player as they read now.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    QString trackId() const;
    bool attached() const;

signals:
    void seeked(qlonglong positionUs);

private:
    void announce();

    BgAudio* _audio;
    QDBusConnection _bus;
    QString _name;
    QVariantMap _announced;
    QString _trackOf; // the media item id the current track number belongs to
    int _track = 0;
    bool _registered = false;
};
