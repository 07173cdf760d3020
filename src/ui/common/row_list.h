// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A list of plain rows for screens whose lists hold a few values each (settings, switches).
// A row is a gadget: each of its properties is a role of the same name and type. Rows of an
// unchanged count are updated in place, so delegates and their state stay put.

#include <QAbstractListModel>
#include <QMetaProperty>
#include <QQmlEngine>

#include <algorithm>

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
        // Only the rows between an unchanged start and an unchanged end are replaced, so a row
        // removed or added leaves the view where it was and the other delegates as they were.
        qsizetype head = 0;
        while (head < rows.size() && head < _rows.size() && rows[head] == _rows[head])
            ++head;
        qsizetype tail = 0;
        while (tail < rows.size() - head && tail < _rows.size() - head &&
               rows[rows.size() - 1 - tail] == _rows[_rows.size() - 1 - tail])
            ++tail;
        const qsizetype was = _rows.size() - head - tail, now = rows.size() - head - tail;
        const qsizetype kept = std::min(was, now);
        for (qsizetype i = head; i < head + kept; ++i)
            _rows[i] = rows[i];
        if (kept > 0) Q_EMIT dataChanged(index(int(head)), index(int(head + kept - 1)));
        if (was > now) {
            beginRemoveRows({}, int(head + kept), int(head + was - 1));
            _rows.remove(head + kept, was - now);
            endRemoveRows();
        } else if (now > was) {
            beginInsertRows({}, int(head + kept), int(head + now - 1));
            _rows.insert(head + kept, now - was, Row{});
            for (qsizetype i = head + kept; i < head + now; ++i)
                _rows[i] = rows[i];
            endInsertRows();
        }
        if (was != now) Q_EMIT countChanged();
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
