// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The streams of one title as the picking sheet lists them: target-language audio first, then
// target-language subtitles, then the first 30 of the rest, each group under its heading.

#include "services/stremio.h"

#include <QAbstractListModel>
#include <QQmlEngine>

class StreamPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("pickers are made by the play flow")
    // "loading", "failed" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)

public:
    static constexpr int otherShown = 30;
    enum Role { HeadingRole = Qt::UserRole + 1, NameRole, DescriptionRole };

    explicit StreamPickerModel(Lang lang, QObject* parent = nullptr);

    // Waits for the list and shows it, or its failure.
    QCoro::Task<void> load(QCoro::Task<QList<StreamItem>> streams);
    void setStreams(const QList<StreamItem>& streams);

    QString state() const { return _state; }
    QString error() const { return _error; }
    QString summary() const { return _summary; }
    // The stream of a row; none for a heading.
    std::optional<StreamItem> streamAt(int row) const;

    // The learner chose a row (a heading chooses nothing), or dismissed the sheet (−1).
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE bool isStream(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();
    // Once: the chosen stream, or none when the sheet was dismissed.
    void closed(std::optional<StreamItem> stream);

private:
    struct Row {
        QString heading; // empty for a stream
        StreamItem stream;
    };
    Lang _lang;
    QString _state = QStringLiteral("loading");
    QString _error;
    QString _summary;
    QList<Row> _rows;
    bool _closed = false;
};
