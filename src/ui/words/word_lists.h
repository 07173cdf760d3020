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
// changes or the lists change all at once.
class WordListBase : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

protected:
    // A row of the list joined or left the progress under a key.
    using Change = void (AppState::*)(const QString& key, int row);
    WordListBase(QObject* parent, Change inserted, Change removed);

    // Takes the rows anew when the current progress is another one, or is `key`.
    void follow(const QString& key);
    // Copies the rows of the progress.
    virtual void take(const Progress& progress) = 0;
    virtual void insertFrom(const Progress& progress, int row) = 0;
    virtual void dropRow(int row) = 0;
    QString _key;
};

class KnownWordList : public WordListBase {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { WordRole = Qt::UserRole };
    explicit KnownWordList(QObject* parent);

    const QStringList& words() const { return _words; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void take(const Progress& progress) override;
    void insertFrom(const Progress& progress, int row) override;
    void dropRow(int row) override;
    QStringList _words;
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

    const SavedWord& row(int i) const { return _words.at(i); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void take(const Progress& progress) override;
    void insertFrom(const Progress& progress, int row) override;
    void dropRow(int row) override;
    QList<SavedWord> _words;
};
