// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/row_model.h"

// Serves rows of named values to a view. Role numbers count up from Qt::UserRole in the order of
// the names given here, an offset that data() and roleNames() must share.
RowModel::RowModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent)
    , _roles(std::move(roles))
{}

void RowModel::setRows(QList<Row> rows)
{
    if (rows == _rows) return;
    if (rows.size() == _rows.size()) {
        _rows = std::move(rows);
        // Two empty lists compare equal above, so there is at least one row here and both indexes
        // are valid.
        Q_EMIT dataChanged(index(0), index(count() - 1));
        return;
    }
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

int RowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RowModel::data(const QModelIndex& index, int role) const
{
    // Qt::UserRole + 1 gives field 1, the second name; Qt::DisplayRole gives a negative field and
    // so an empty value.
    const int r = index.row(), field = role - Qt::UserRole;
    if (!index.isValid() || r >= count() || field < 0 || field >= _roles.size()) return {};
    return _rows[r].value(QString::fromLatin1(_roles[field]));
}

QHash<int, QByteArray> RowModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < _roles.size(); ++i)
        names.insert(Qt::UserRole + i, _roles[i]);
    return names;
}
