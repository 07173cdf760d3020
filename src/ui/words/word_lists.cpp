// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/words/word_lists.h"

#include "services/store.h"

WordListBase::WordListBase(QObject* parent, Change inserted, Change removed)
    : QAbstractListModel(parent)
{
    AppState& state = app();
    connect(&state, &AppState::activeChanged, this, [this] { follow({}); });
    connect(&state, &AppState::wordsReset, this, &WordListBase::follow);
    connect(&state, inserted, this, [this](const QString& key, int row) {
        if (key != _key) return;
        beginInsertRows({}, row, row);
        insertFrom(app().allProgress().value(key), row);
        endInsertRows();
    });
    connect(&state, removed, this, [this](const QString& key, int row) {
        if (key != _key) return;
        beginRemoveRows({}, row, row);
        dropRow(row);
        endRemoveRows();
    });
}

void WordListBase::follow(const QString& key)
{
    const QString now = app().profileId() + QLatin1Char('|') + app().langCode();
    if (now == _key && key != _key) return;
    beginResetModel();
    _key = now;
    take(app().progress());
    endResetModel();
}

KnownWordList::KnownWordList(QObject* parent)
    : WordListBase(parent, &AppState::knownInserted, &AppState::knownRemoved)
{
    follow({});
}

void KnownWordList::insertFrom(const Progress& progress, int row)
{
    _words.insert(row, progress.known.list().at(row));
}

void KnownWordList::dropRow(int row)
{
    _words.removeAt(row);
}

void KnownWordList::take(const Progress& progress)
{
    _words = progress.known.list();
}

int KnownWordList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_words.size());
}

QVariant KnownWordList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != WordRole) return {};
    return _words.at(index.row());
}

QHash<int, QByteArray> KnownWordList::roleNames() const
{
    return {{WordRole, "word"}};
}

SavedWordList::SavedWordList(QObject* parent)
    : WordListBase(parent, &AppState::savedInserted, &AppState::savedRemoved)
{
    follow({});
}

void SavedWordList::insertFrom(const Progress& progress, int row)
{
    _words.insert(row, progress.saved[row]);
}

void SavedWordList::dropRow(int row)
{
    _words.removeAt(row);
}

void SavedWordList::take(const Progress& progress)
{
    _words = progress.saved.list();
}

int SavedWordList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_words.size());
}

QVariant SavedWordList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const SavedWord& w = _words.at(index.row());
    switch (role) {
    case WordRole: return w.w;
    case MeaningRole: return w.m;
    case ContextRole: return w.c;
    case SourceRole: return w.s;
    case QuoteRole: return w.c.isEmpty() ? QString() : QStringLiteral("“%1”").arg(w.c);
    case KeyRole: return app().lang().id + QLatin1Char('|') + w.w;
    default: return {};
    }
}

QHash<int, QByteArray> SavedWordList::roleNames() const
{
    return {{WordRole, "w"},   {MeaningRole, "m"},   {ContextRole, "c"},
            {SourceRole, "s"}, {QuoteRole, "quote"}, {KeyRole, "key"}};
}
