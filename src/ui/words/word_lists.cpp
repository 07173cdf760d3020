// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/words/word_lists.h"

#include "services/store.h"

// Keeps a row count in step with one word list of the current profile and language, while the
// words themselves stay in AppState. Single insertions and removals adjust the count between the
// model's begin and end calls; a switch of profile or language, or a reset, counts the rows anew.
// Reads go through `shown`, which finds the progress by the same key the count was taken under.
WordListBase::WordListBase(QObject* parent, Change inserted, Change removed)
    : QAbstractListModel(parent)
{
    AppState& state = app();
    connect(&state, &AppState::activeChanged, this, [this] { follow({}); });
    connect(&state, &AppState::wordsReset, this, &WordListBase::follow);
    connect(&state, inserted, this, [this](const QString& key, int row) {
        if (key != _key) return;
        beginInsertRows({}, row, row);
        ++_rows;
        endInsertRows();
    });
    connect(&state, removed, this, [this](const QString& key, int row) {
        if (key != _key) return;
        beginRemoveRows({}, row, row);
        --_rows;
        endRemoveRows();
    });
}

int WordListBase::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : _rows;
}

void WordListBase::follow(const QString& key)
{
    const QString now = app().profileId() + QLatin1Char('|') + app().langCode();
    // The key joins profile and language, as in "p1|de". An empty argument reloads when that pair
    // has changed; a reset naming the pair shown reloads although it is the same. At first `_key`
    // is empty and cannot equal a text with a bar in it, so the first call loads.
    if (now == _key && key != _key) return;
    beginResetModel();
    _key = now;
    _rows = int(rowsIn(app().progress()));
    endResetModel();
}

const Progress* WordListBase::shown(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return nullptr;
    const QHash<QString, Progress>& all = app().allProgress();
    const auto it = all.constFind(_key);
    // The row is checked against the present size of the list, because `_rows` changes only when a
    // signal arrives.
    return it != all.cend() && index.row() < rowsIn(*it) ? &*it : nullptr;
}

KnownWordList::KnownWordList(QObject* parent)
    : WordListBase(parent, &AppState::knownInserted, &AppState::knownRemoved)
{
    // Called here and not in the base constructor, where `rowsIn` is still pure virtual and the
    // rows could not be counted.
    follow({});
}

QVariant KnownWordList::data(const QModelIndex& index, int role) const
{
    const Progress* p = shown(index);
    if (!p || role != WordRole) return {};
    return p->known.list().at(index.row());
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

const SavedWord& SavedWordList::row(int i) const
{
    return app().progress().saved[i];
}

QVariant SavedWordList::data(const QModelIndex& index, int role) const
{
    const Progress* p = shown(index);
    // The role values run without a gap from WordRole to KeyRole, so two bounds cover them.
    if (!p || role < WordRole || role > KeyRole) return {};
    if (role == WordRole) return p->saved.word(index.row());
    const SavedWord& w = p->saved[index.row()];
    switch (role) {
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
