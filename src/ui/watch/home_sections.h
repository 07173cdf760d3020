// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/watch/shelf_rows.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The tab as a list of sections: the top, the two curated rows, one per shelf and the closing
// note. Views make only the sections near the screen.
class HomeSections : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Watch tab")

public:
    enum Role { KindRole = Qt::UserRole + 1, ShelfRole };
    // What a section holds; the first `lead` are Top, Made and Dub in that order.
    enum Kind { Top, Made, Dub, ShelfSection, Note };
    Q_ENUM(Kind)
    // The sections before the shelves.
    static constexpr int lead = 3;

    explicit HomeSections(ShelfRows* shelves, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    ShelfRows* _shelves;
};
