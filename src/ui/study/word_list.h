// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The word-frequency list of one language as QML holds it: none until the list has loaded, so a
// line drawn before it arrives shows no unknown marks and gains them when it does.

#include "services/freq_load.h"

#include <QHash>
#include <QObject>
#include <QQmlEngine>

#include <memory>

class WordList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("word lists come from WordLists.forLang")
    Q_PROPERTY(QString lang READ langId CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    WordList(const Lang& lang, QObject* parent = nullptr);
    // A list that is already there (tests and benchmarks make theirs from text).
    WordList(const Lang& lang, std::shared_ptr<FreqList> list, QObject* parent = nullptr);

    QString langId() const { return _lang.id; }
    bool ready() const { return bool(_list); }
    // The word's rank (notFoundRank when the list does not hold it); none before the list loads.
    std::optional<int> rankOf(const QString& word);
    Q_INVOKABLE int rank(const QString& word) { return rankOf(word).value_or(notFoundRank); }

    // Loads the list, once; a failure is logged and a later call tries again.
    QCoro::Task<void> load();

Q_SIGNALS:
    void readyChanged();

private:
    Lang _lang;
    std::shared_ptr<FreqList> _list;
    bool _loading = false;
};

// One list per language for the run, loading from the first time it is asked for.
class WordLists : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static WordLists* create(QQmlEngine*, QJSEngine*)
    {
        QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
        return &instance();
    }
    static WordLists& instance();

    // The language's list by id, starting its load when it is not there yet.
    Q_INVOKABLE WordList* forLang(const QString& langId);

private:
    WordLists() = default;
    QHash<QString, WordList*> _lists;
};
