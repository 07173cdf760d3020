// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The TMDB shelves of the Watch tab: one row per shelf, each loading its first page.

#include "services/tmdb.h"
#include "ui/common/title_list.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QQmlEngine>

#include <exception>

// The shelves of the Watch tab, in the order they are shown.
const QList<Shelf>& homeShelves();
// What a shelf row says when its page could not be loaded.
QString shelfError(const std::exception& failure, const Lang& lang);

// One TMDB shelf of the tab: it loads its first page when made.
class ShelfRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shelf rows are made by the Watch tab")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The page came back empty: the row takes no space.
    Q_PROPERTY(bool hidden READ hidden NOTIFY changed)
    Q_PROPERTY(TitleList* items READ items CONSTANT)

public:
    ShelfRow(Shelf shelf, Lang lang, const QString& tmdbKey, QObject* parent = nullptr);

    const Shelf& shelf() const { return _shelf; }
    QString title() const { return _shelf.title; }
    bool loading() const { return _loading; }
    QString error() const { return _error; }
    bool hidden() const { return !_loading && _error.isEmpty() && _items->titles().isEmpty(); }
    TitleList* items() const { return _items; }
    // The row is no longer shown: a late answer is dropped.
    void drop();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> load(QString tmdbKey);

    Shelf _shelf;
    Lang _lang;
    TitleList* _items;
    bool _loading = true;
    bool _dropped = false;
    QString _error;
};

// The shelf rows of the tab, made afresh whenever the language or the TMDB key changes.
class ShelfRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Watch tab")

public:
    enum Role { ShelfRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    // No rows without a key. Old rows are removed and new ones inserted, so a view keeps its
    // place on the page.
    void rebuild(const Lang& lang, const QString& tmdbKey, const QString& level);
    void setLevel(const QString& level);
    ShelfRow* at(int row) const { return _rows.value(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    // A row loaded or failed.
    void rowChanged();

private:
    QList<ShelfRow*> _rows;
};
