// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Words tab's two lists over the current progress: the known words and the saved ones.
// Each follows AppState's word signals row by row, so a word marked or swiped changes one row
// and the views make delegates only for the rows they show.

#include "services/records.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// What both lists share: the progress they show, taken anew when the profile or the language
// changes or the lists change all at once.
class WordListBase : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit WordListBase(QObject* parent);

protected:
    // Takes the rows anew when the current progress is another one, or is `key`.
    void follow(const QString& key);
    // Copies the rows of the progress.
    virtual void take(const Progress& progress) = 0;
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
    QList<SavedWord> _words;
};
