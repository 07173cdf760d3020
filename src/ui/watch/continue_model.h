// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The row of titles or podcast episodes to pick up again, from the watch history of the
// current language. It follows the history, so a new entry or a removal shows at once.

#include "services/records.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// Finished with a next episode to go on with: the card starts that one.
bool isUpNext(const WatchEntry& entry);
// The line under a card: what comes next, or how much is left.
QString continueStatus(const WatchEntry& entry);
// The still of a video, else its image; a podcast's image. Empty when there is none.
QString continuePicture(const WatchEntry& entry);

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

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void kindChanged();
    void countChanged();
    void subtitleChanged();

private:
    void refresh();

    QString _kind = QStringLiteral("video");
    QList<WatchEntry> _entries;
};
