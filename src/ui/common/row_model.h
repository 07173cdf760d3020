// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A list of plain rows for screens whose lists hold a few values each (settings, switches).
// Rows of an unchanged count are updated in place, so delegates and their state stay put.

#include <QAbstractListModel>
#include <QQmlEngine>

class RowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using Row = QVariantHash;

    RowModel(QList<QByteArray> roles, QObject* parent);

    void setRows(QList<Row> rows);
    const Row& row(int i) const { return _rows.at(i); }
    int count() const { return int(_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<QByteArray> _roles;
    QList<Row> _rows;
};
