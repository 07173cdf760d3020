// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/study/word_list.h"

#include "services/failure.h"
#include "services/store.h"

#include <QCoroCore>

// Answers rank queries from a shared list that stays null until load() fills it, and hands out one
// such object per language. forLang() creates the object on first request and calls load() on
// every request; load() returns at once when the list is there or already on its way.
WordList::WordList(const Lang& lang, QObject* parent)
    : QObject(parent)
    , _lang(lang)
{}

WordList::WordList(const Lang& lang, std::shared_ptr<FreqList> list, QObject* parent)
    : QObject(parent)
    , _lang(lang)
    , _list(std::move(list))
{}

std::optional<int> WordList::rankOf(const QString& word)
{
    if (!_list) return std::nullopt;
    return _list->rankOf(word, _lang);
}

QCoro::Task<void> WordList::load()
{
    if (_list || _loading) co_return;
    _loading = true;
    QPointer<WordList> self(this);
    std::shared_ptr<FreqList> list;
    try {
        list = co_await loadFreq(_lang);
    } catch (const Failure& f) {
        app().logLine(QStringLiteral("word list %1: %2").arg(_lang.id, f.text()));
    }
    // The object may be destroyed while the load is awaited, so no member is touched before this
    // check.
    if (!self) co_return;
    _loading = false;
    if (!list) co_return;
    _list = std::move(list);
    Q_EMIT readyChanged();
}

WordLists& WordLists::instance()
{
    static WordLists one;
    return one;
}

WordList* WordLists::forLang(const QString& langId)
{
    const Lang& lang = langById(langId);
    // A reference into the hash: the assignment below stores the new object in place.
    WordList*& list = _lists[lang.id];
    if (!list) list = new WordList(lang, this);
    list->load();
    return list;
}
