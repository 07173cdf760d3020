// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The podcast screen: a show's episodes from its feed, oldest or newest first, optionally only
// those with a timed transcript, each with its level once one is stored.

#include "services/podcasts.h"
#include "ui/common/row_list.h"
#include "ui/listen/episode_opener.h"
#include "ui/listen/listen_controller.h"

#include <QCoroTask>
#include <QQmlEngine>

// An episode as its row shows it.
struct EpisodeRow {
    Q_GADGET
    Q_PROPERTY(QString number MEMBER number)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString level MEMBER level)
    Q_PROPERTY(bool timed MEMBER timed)
    Q_PROPERTY(QString url MEMBER url)

public:
    QString number; // "–" for none
    QString title;
    QString detail;
    QString level; // of the stored score, or empty
    bool timed = false;
    QString url;
    bool operator==(const EpisodeRow&) const = default;
};

// The line under an episode's title: its duration as the feed writes it, "Transcript" when it
// has a timed one, and the first four words of its date.
QString episodeDetail(const PodEpisode& episode);

class PodcastController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // "Couldn’t read this feed: " and the failure, or empty.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    Q_PROPERTY(int timedCount READ timedCount NOTIFY changed)
    // No timed transcript, and the learner's subtitle maker can write one.
    Q_PROPERTY(bool vpsLine READ vpsLine NOTIFY changed)
    Q_PROPERTY(bool newestFirst READ newestFirst WRITE setNewestFirst NOTIFY changed)
    Q_PROPERTY(bool onlyTranscripts READ onlyTranscripts WRITE setOnlyTranscripts NOTIFY changed)
    Q_PROPERTY(RowListBase* episodes READ episodes CONSTANT)
    Q_PROPERTY(EpisodeOpener* opener READ opener CONSTANT)

public:
    explicit PodcastController(QObject* parent = nullptr);

    bool busy() const { return _busy; }
    QString error() const { return _error; }
    QString countLine() const;
    int timedCount() const;
    bool vpsLine() const;
    bool newestFirst() const { return _newestFirst; }
    void setNewestFirst(bool on);
    bool onlyTranscripts() const { return _onlyTranscripts; }
    void setOnlyTranscripts(bool on);
    RowListBase* episodes() { return &_rows; }
    EpisodeOpener* opener() { return &_opener; }

    // Reads the show's feed; `langId` is the language it was chosen in.
    Q_INVOKABLE void load(const PodcastTile& podcast, const QString& langId);
    // Opens the episode of a row.
    Q_INVOKABLE void open(int row);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> fetch(QString feedUrl);
    QList<PodEpisode> shown() const;
    void refresh();

    PodcastTile _podcast;
    QString _langId;
    bool _busy = false;
    QString _error;
    QList<PodEpisode> _all;
    bool _newestFirst = false;
    bool _onlyTranscripts = false;
    RowList<EpisodeRow> _rows;
    EpisodeOpener _opener;
};
