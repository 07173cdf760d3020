// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/watch/home_sections.h"

// Lays the shelf rows out as the middle of a longer list: three leading sections, one section per
// shelf, then a closing note. Removals and insertions in the shelves' model are repeated here with
// their rows moved by `lead`, so 14 shelves at rows 0 to 13 there become rows 3 to 16 here and the
// note comes at 17. No rows are copied; each read asks the shelves' model.
HomeSections::HomeSections(ShelfRows* shelves, QObject* parent)
    : QAbstractListModel(parent)
    , _shelves(shelves)
{
    // The shelves' changes, moved past the sections that lead.
    connect(shelves, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                beginRemoveRows({}, first + lead, last + lead);
            });
    connect(shelves, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(shelves, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                beginInsertRows({}, first + lead, last + lead);
            });
    connect(shelves, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
}

int HomeSections::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lead + _shelves->rowCount() + 1;
}

QVariant HomeSections::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row();
    const int shelf = row - lead;
    // For a leading section or the note this index is out of range, -3 to -1 or the shelf count
    // itself, and `at` then gives a null row.
    if (role == ShelfRole) return QVariant::fromValue(_shelves->at(shelf));
    if (role != KindRole) return {};
    if (row < lead) return Kind(row);
    return shelf < _shelves->rowCount() ? ShelfSection : Note;
}

QHash<int, QByteArray> HomeSections::roleNames() const
{
    return {{KindRole, "kind"}, {ShelfRole, "shelf"}};
}
