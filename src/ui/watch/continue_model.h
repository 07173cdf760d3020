// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The row of titles or podcast episodes to pick up again, from the watch history of the
// current language. It follows the history, so a new entry or a removal shows at once.

#include "services/records.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QQmlEngine>

class EpisodeOpener;
class PlayFlow;

// Finished with a next episode to go on with: the card starts that one.
bool isUpNext(const WatchEntry& entry);
// The line under a card: what comes next, or how much is left.
QString continueStatus(const WatchEntry& entry);
// The still of a video, else its image; a podcast's image. Empty when there is none.
QString continuePicture(const WatchEntry& entry);
// What a video card plays: the next episode from where the player decides when it is up next,
// else the same video 5 s before where it stopped (startAt −1: none).
struct ContinuePlay {
    QString videoId;
    QString label;
    qint64 startAt = -1;
};
ContinuePlay continuePlay(const WatchEntry& entry);

class ContinueModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY kindChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(QString removeQuestion READ removeQuestion NOTIFY kindChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        StatusRole,
        PictureRole,
        UpNextRole,
        ShareRole,
        KeyRole
    };

    explicit ContinueModel(QObject* parent = nullptr);

    QString kind() const { return _kind; }
    void setKind(const QString& kind);
    int count() const { return int(_entries.size()); }
    // "Continue listening" for podcasts, else "Continue watching".
    QString heading() const;
    QString subtitle() const;
    QString removeQuestion() const;

    Q_INVOKABLE void remove(const QString& key);
    // Plays a video card's title through the flow, with its full details when the catalogue
    // gives them. Taps while one is being opened are ignored.
    Q_INVOKABLE void open(const QString& key, PlayFlow* flow);
    // Resumes a podcast card's episode through the opener.
    Q_INVOKABLE void openPodcast(const QString& key, EpisodeOpener* opener);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void kindChanged();
    void countChanged();
    void subtitleChanged();

private:
    void refresh();
    QCoro::Task<void> openEntry(WatchEntry entry, PlayFlow* flow);

    QString _kind = QStringLiteral("video");
    QList<WatchEntry> _entries;
    bool _opening = false;
};
