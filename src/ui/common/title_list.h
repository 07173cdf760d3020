// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A row or grid of titles for the views: each title with its level and status line, narrowed
// by a level filter. It follows the levels, the queue and the words known, so new scores and
// levelling counts show at once.

#include "services/meta.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// "All" keeps every title; a level keeps, in order, the titles scored at exactly that level.
QList<Meta> filterByLevel(const QList<Meta>& titles, const QString& level);
// The line under a title tile: where levelling of the title stands.
QString tileStatus(const Meta& meta);

class TitleList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("lists are made by their screens")
    Q_PROPERTY(QString level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, PosterRole, LevelRole, StatusRole, IdRole };

    explicit TitleList(QObject* parent = nullptr);

    // All titles, before the filter.
    const QList<Meta>& titles() const { return _all; }
    void setTitles(QList<Meta> titles);
    void append(const QList<Meta>& titles);
    const QList<Meta>& shown() const { return _shown; }

    QString level() const { return _level; }
    void setLevel(const QString& level);
    int count() const { return int(_shown.size()); }

    // Asks for a shown title to be levelled, after the frame being built, unless it is scored
    // or was tried already.
    Q_INVOKABLE void requestLevel(int row);
    // The shown title of a row, as its title screen opens with it.
    Q_INVOKABLE Meta metaAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void levelChanged();
    void countChanged();

private:
    void refresh();
    // The learner's words arrived: the rows whose status tells the share known.
    void showShares();

    QList<Meta> _all;
    QList<Meta> _shown;
    QString _level = QStringLiteral("All");
};
