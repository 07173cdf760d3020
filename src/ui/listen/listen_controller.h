// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Listen tab: podcasts in the current language, on a shelf of shows for learners and one of
// the country's top shows. Two seconds after the tab is first made, the shelves of the learner's
// other languages are fetched one language after another, with their artwork, so that switching
// language shows them at once.

#include "ui/common/row_list.h"
#include "ui/listen/podcast_shelves.h"

#include <QCoroTask>
#include <QQmlEngine>

#include <memory>

// A show as a tile shows it, and as the podcast screen opens with it (`Nav.openPodcast`).
struct PodcastTile {
    Q_GADGET
    QML_VALUE_TYPE(podcastTile)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString artist MEMBER artist)
    Q_PROPERTY(QString artwork MEMBER artwork)
    Q_PROPERTY(QString feedUrl MEMBER feedUrl)

public:
    QString name;
    QString artist;
    QString artwork; // empty when there is none
    QString feedUrl;
    bool operator==(const PodcastTile&) const = default;
};

// One shelf as the tab draws it: its tiles, or that it is still on its way, or its failure.
class PodcastTiles : public RowList<PodcastTile> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shelves are made by the Listen tab")
    // The base's, said again for the tools, which cannot see through the template to it.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // No list yet: a thin progress bar.
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    // "Couldn’t load: " and the failure, or empty.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    using RowList::RowList;

    bool busy() const { return _shelf && !_shelf->done(); }
    QString error() const;
    // Follows this shelf from now on; one already done is drawn at once.
    void show(std::shared_ptr<PodcastShelf> shelf);
    Q_INVOKABLE PodcastTile tileAt(int row) const;

Q_SIGNALS:
    void stateChanged();

private:
    void fill();

    std::shared_ptr<PodcastShelf> _shelf;
};

class ListenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PodcastTiles* learners READ learners CONSTANT)
    Q_PROPERTY(PodcastTiles* top READ top CONSTANT)
    Q_PROPERTY(QString learnersTitle READ learnersTitle NOTIFY changed)
    Q_PROPERTY(QString topTitle READ topTitle NOTIFY changed)
    Q_PROPERTY(QString topLine READ topLine NOTIFY changed)

public:
    // The width of a tile's artwork, which the warm-up decodes the artwork for.
    static constexpr int tileWidth = 140;
    // How long after the tab is first made the other languages are warmed.
    static constexpr int warmUpDelayMs = 2000;

    explicit ListenController(QObject* parent = nullptr);

    PodcastTiles* learners() { return &_learners; }
    PodcastTiles* top() { return &_top; }
    QString learnersTitle() const;
    QString topTitle() const;
    QString topLine() const;

    // Shows the current language's shelves, fetching those not fetched yet (a chart that failed
    // is asked again). The tab calls it whenever it is shown.
    Q_INVOKABLE void build();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> warmUp();

    PodcastTiles _learners;
    PodcastTiles _top;
    bool _warmUpStarted = false;
};
