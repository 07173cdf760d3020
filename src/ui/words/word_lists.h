// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Words tab's two lists over the current progress: the known words and the saved ones.
// Each follows AppState's word signals row by row, so a word marked or swiped changes one row
// and the views make delegates only for the rows they show.

#include "services/records.h"

#include <QAbstractListModel>
#include <QQmlEngine>

class AppState;

// What both lists share: the progress they show, taken anew when the profile or the language
// changes or the lists change all at once. A list keeps only its number of rows and reads each
// row from the progress when the view asks for it.
class WordListBase : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    int rowCount(const QModelIndex& parent = {}) const override;

protected:
    // A row of the list joined or left the progress under a key.
    using Change = void (AppState::*)(const QString& key, int row);
    WordListBase(QObject* parent, Change inserted, Change removed);

    // Takes the rows anew when the current progress is another one, or is `key`.
    void follow(const QString& key);
    // The rows of the list in a progress.
    virtual qsizetype rowsIn(const Progress& progress) const = 0;
    // The progress shown, when the row is one of its rows.
    const Progress* shown(const QModelIndex& index) const;

private:
    QString _key;
    int _rows = 0;
};

class KnownWordList : public WordListBase {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { WordRole = Qt::UserRole };
    explicit KnownWordList(QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    qsizetype rowsIn(const Progress& progress) const override { return progress.known.size(); }
};

class SavedWordList : public WordListBase {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        WordRole = Qt::UserRole,
        MeaningRole,
        ContextRole,
        SourceRole,
        QuoteRole, // the context in quotation marks, or empty
        KeyRole,   // language and word, unique in the list
    };
    explicit SavedWordList(QObject* parent);

    const SavedWord& row(int i) const;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    qsizetype rowsIn(const Progress& progress) const override { return progress.saved.size(); }
};
