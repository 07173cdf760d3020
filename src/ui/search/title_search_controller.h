// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The free title search of the Watch tab.

#include "ui/common/title_list.h"

#include <QCoroTask>
#include <QQmlEngine>

class TitleSearchController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A query was submitted at least once.
    Q_PROPERTY(bool submitted READ submitted NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(TitleList* results READ results CONSTANT)
    // What shows instead of the grid when the search found nothing; empty otherwise.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
    // How many of the first results are levelled at once.
    static constexpr int levelFirst = 10;

    using QObject::QObject;

    bool submitted() const { return _submitted; }
    bool busy() const { return _busy; }
    TitleList* results() { return &_results; }
    QString emptyText() const;

    Q_INVOKABLE void search(const QString& query);
    // Back to before the first query: no results, and a search still running shows nothing.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> run(QString query, int ticket);

    TitleList _results;
    QString _query;
    bool _submitted = false;
    bool _busy = false;
    int _ticket = 0; // only the newest search may show its results
};
