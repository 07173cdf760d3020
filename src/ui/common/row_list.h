// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A list of plain rows for screens whose lists hold a few values each (settings, switches).
// A row is a gadget: each of its properties is a role of the same name and type. Rows of an
// unchanged count are updated in place, so delegates and their state stay put.

#include <QAbstractListModel>
#include <QMetaProperty>
#include <QQmlEngine>

// What QML sees of every row list: its rows and how many there are.
class RowListBase : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    virtual int count() const = 0;
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : count();
    }

Q_SIGNALS:
    void countChanged();
};

template <typename Row> class RowList : public RowListBase {
public:
    using RowListBase::RowListBase;

    void setRows(QList<Row> rows)
    {
        if (rows == _rows) return;
        if (rows.size() == _rows.size()) {
            _rows = std::move(rows);
            Q_EMIT dataChanged(index(0), index(count() - 1));
            return;
        }
        beginResetModel();
        _rows = std::move(rows);
        endResetModel();
        Q_EMIT countChanged();
    }
    const Row& row(int i) const { return _rows.at(i); }
    int count() const override { return int(_rows.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QMetaObject& fields = Row::staticMetaObject;
        const int r = index.row(), field = fields.propertyOffset() + role - Qt::UserRole;
        if (!index.isValid() || r >= count() || field < fields.propertyOffset() ||
            field >= fields.propertyCount())
            return {};
        return fields.property(field).readOnGadget(&_rows[r]);
    }
    QHash<int, QByteArray> roleNames() const override
    {
        const QMetaObject& fields = Row::staticMetaObject;
        QHash<int, QByteArray> names;
        for (int i = fields.propertyOffset(); i < fields.propertyCount(); ++i)
            names.insert(Qt::UserRole + i - fields.propertyOffset(), fields.property(i).name());
        return names;
    }

private:
    QList<Row> _rows;
};
