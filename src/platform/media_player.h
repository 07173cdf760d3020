// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The media player as the player screen and background audio see it: a few commands, a few
// named low-level properties, and reports as notify signals. Times are milliseconds.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// An audio or subtitle track as the player lists it; "auto" and "no" are pseudo tracks.
struct MediaTrack {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString language MEMBER language)

public:
    QString id;
    QString title;    // may be empty
    QString language; // the file's language tag, may be empty
    bool operator==(const MediaTrack&) const = default;
};

class MediaPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged)
    Q_PROPERTY(qint64 buffered READ buffered NOTIFY bufferedChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY completedChanged)
    Q_PROPERTY(double rate READ rate WRITE setRate NOTIFY rateChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(QStringList subtitleTexts READ subtitleTexts NOTIFY subtitleTextsChanged)
    Q_PROPERTY(QList<MediaTrack> audioTracks READ audioTracks NOTIFY tracksChanged)
    Q_PROPERTY(QList<MediaTrack> subtitleTracks READ subtitleTracks NOTIFY tracksChanged)
    Q_PROPERTY(QString audioTrack READ audioTrack NOTIFY audioTrackChanged)
    Q_PROPERTY(QString subtitleTrack READ subtitleTrack NOTIFY subtitleTrackChanged)

public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Opens a web address (http or https) and starts playing at startMs (0: the beginning).
    // Addresses come from outside sources (add-ons, feeds, download services): any other kind
    // is refused with errorOccurred, since the player would also read local files and inline
    // data.
    Q_INVOKABLE virtual void open(const QString& url, qint64 startMs = 0) = 0;
    // Opens a local file the learner chose, in the same way.
    Q_INVOKABLE virtual void openFile(const QString& path, qint64 startMs = 0) = 0;
    Q_INVOKABLE virtual void play() = 0;
    Q_INVOKABLE virtual void pause() = 0;
    Q_INVOKABLE void playOrPause();
    // Where a jump by offsetMs from the position lands: not before the start, nor past the end
    // once the duration is known.
    qint64 jumpTarget(qint64 offsetMs) const;
    Q_INVOKABLE virtual void seek(qint64 ms) = 0;
    Q_INVOKABLE virtual void setRate(double rate) = 0;
    // 0 to 100; values outside are clamped.
    Q_INVOKABLE virtual void setVolume(double volume) = 0;
    Q_INVOKABLE virtual void selectAudioTrack(const QString& id) = 0;
    // "no" turns subtitles off.
    Q_INVOKABLE virtual void selectSubtitleTrack(const QString& id) = 0;

    // Named low-level properties such as "secondary-sid" and "secondary-sub-visibility";
    // only meaningful when hasNamedProperties().
    virtual bool hasNamedProperties() const { return false; }
    Q_INVOKABLE virtual void setPlayerProperty(const QString& name, const QVariant& value);
    Q_INVOKABLE virtual QVariant playerProperty(const QString& name) const;

    // Stops playback and releases the player; no report follows. Idempotent.
    Q_INVOKABLE virtual void dispose() = 0;

    qint64 position() const { return _position; }
    qint64 duration() const { return _duration; }
    bool playing() const { return _playing; }
    bool buffering() const { return _buffering; }
    qint64 buffered() const { return _buffered; }
    bool completed() const { return _completed; }
    double rate() const { return _rate; }
    double volume() const { return _volume; }
    // Always two elements: the primary subtitle's text, then the secondary's.
    QStringList subtitleTexts() const { return {_subText, _secondarySubText}; }
    QList<MediaTrack> audioTracks() const { return _audioTracks; }
    QList<MediaTrack> subtitleTracks() const { return _subtitleTracks; }
    QString audioTrack() const { return _audioTrack; }
    QString subtitleTrack() const { return _subtitleTrack; }

signals:
    void positionChanged(qint64 position);
    void durationChanged(qint64 duration);
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void bufferedChanged(qint64 buffered);
    void completedChanged(bool completed);
    void rateChanged(double rate);
    void volumeChanged(double volume);
    void subtitleTextsChanged(const QStringList& texts);
    void tracksChanged();
    void audioTrackChanged(const QString& id);
    void subtitleTrackChanged(const QString& id);
    // One line, for the learner: what went wrong with the media.
    void errorOccurred(const QString& message);

protected:
    // For implementations: update the cached state and emit only on change.
    void reportPosition(qint64 ms);
    void reportDuration(qint64 ms);
    void reportPlaying(bool on);
    void reportBuffering(bool on);
    void reportBuffered(qint64 ms);
    void reportCompleted(bool on);
    void reportRate(double rate);
    void reportVolume(double volume);
    void reportSubtitleTexts(const QString& primary, const QString& secondary);
    // Lists without the pseudo tracks; they are added here.
    void reportTracks(QList<MediaTrack> audio, QList<MediaTrack> subtitles);
    void reportAudioTrack(const QString& id);
    void reportSubtitleTrack(const QString& id);

private:
    qint64 _position = 0;
    qint64 _duration = 0;
    bool _playing = false;
    bool _buffering = true;
    qint64 _buffered = 0;
    bool _completed = false;
    double _rate = 1.0;
    double _volume = 100;
    QString _subText;
    QString _secondarySubText;
    QList<MediaTrack> _audioTracks;
    QList<MediaTrack> _subtitleTracks;
    QString _audioTrack = QStringLiteral("auto");
    QString _subtitleTrack = QStringLiteral("auto");
};
