// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/study/word_sheet_controller.h"

#include "services/rank.h"
#include "services/scoring.h"
#include "services/store.h"
#include "ui/study/progress_watch.h"

#include <QDateTime>

// Holds the state behind one sheet, with getters that compute their answers from the members and
// the app's store whenever QML reads them. The single changed() signal covers all the properties;
// it is emitted on progress changes, when the frequency list arrives, and before and after each of
// the two awaited calls, the lookup and the translation. The lookup starts in componentComplete(),
// because QML has set the initial property values by then.
WordSheetController::WordSheetController(QObject* parent)
    : QObject(parent)
{
    onProgressChanged(this, [this] { Q_EMIT changed(); });
}

void WordSheetController::setFreq(WordList* freq)
{
    if (freq == _freq) return;
    // Without this, a replaced list that finishes loading would still refresh the sheet.
    if (_freq) disconnect(_freq, nullptr, this, nullptr);
    _freq = freq;
    if (_freq) connect(_freq, &WordList::readyChanged, this, &WordSheetController::changed);
    Q_EMIT changed();
}

void WordSheetController::componentComplete()
{
    look();
}

QCoro::Task<void> WordSheetController::look()
{
    _looking = true;
    Q_EMIT changed();
    QPointer<WordSheetController> self(this);
    std::optional<DictEntry> entry = co_await lookup(_seen, langById(_lang));
    if (!self) co_return;
    _entry = std::move(entry);
    _looking = false;
    Q_EMIT changed();
}

bool WordSheetController::rtl() const
{
    return langById(_lang).rtl;
}

std::optional<int> WordSheetController::rank() const
{
    if (!_freq) return std::nullopt;
    return _freq->rankOf(_word);
}

QString WordSheetController::heading() const
{
    return _entry && _entry->lemma ? *_entry->lemma : _seen;
}

QString WordSheetController::level() const
{
    const std::optional<int> r = rank();
    // The list answers notFoundRank for a word it does not hold, so only smaller ranks have a
    // level.
    return r && *r < notFoundRank ? levelForRank(*r) : QString();
}

QString WordSheetController::seenAs() const
{
    // Needed only when heading() shows another form than the line did: with lemma “go” and seen
    // “went”, the text is Seen as “went”.
    if (!_entry || !_entry->lemma || *_entry->lemma == _seen) return {};
    return QStringLiteral("Seen as “%1”").arg(_seen);
}

QVariantList WordSheetController::senses() const
{
    QVariantList out;
    if (!_entry) return out;
    // first() must not be asked for more than the list holds: five senses give three, two give
    // two.
    for (const Sense& sense : _entry->senses.first(std::min<qsizetype>(3, _entry->senses.size()))) {
        QStringList definitions;
        for (const QString& d :
             sense.definitions.first(std::min<qsizetype>(3, sense.definitions.size())))
            definitions << QStringLiteral("• ") + d;
        out.append(QVariantMap{{"partOfSpeech", sense.partOfSpeech}, {"definitions", definitions}});
    }
    return out;
}

QString WordSheetController::source() const
{
    return _entry ? QStringLiteral("From ") + _entry->source : QString();
}

QString WordSheetController::rankLine() const
{
    const std::optional<int> r = rank();
    if (!r) return {};
    if (*r >= notFoundRank) return QStringLiteral("Rare word");
    return QStringLiteral("Word #%1 by how often it’s used on TV").arg(*r);
}

QString WordSheetController::translation() const
{
    // The order matters: not asked, then still running, then finished, where a missing value means
    // that the request failed.
    if (!_translationAsked) return {};
    if (_translating) return QStringLiteral("Translating…");
    return _translation.value_or(QStringLiteral("Translation unavailable"));
}

bool WordSheetController::saved() const
{
    return app().progressFor(langById(_lang).id).isSaved(_word);
}

void WordSheetController::toggleSave()
{
    const QString langId = langById(_lang).id;
    if (saved()) {
        app().unsave(_word, langId);
        return;
    }
    SavedWord word;
    // Stored as _word, the same string that saved() and unsave() use, and not the lemma that
    // heading() may show.
    word.w = _word;
    // Saved before the definition arrives, or without one: no meaning.
    word.m = _entry ? _entry->shortGloss() : QString();
    word.c = _context2;
    word.s = _origin;
    word.t = QDateTime::currentMSecsSinceEpoch();
    app().saveWord(word, langId);
}

void WordSheetController::markKnown()
{
    app().markKnown(_word, langById(_lang).id);
}

void WordSheetController::translateLine()
{
    // The flag is not reset, so a failed translation is not tried again. An empty line leaves it
    // false, and a later call can still translate.
    if (_translationAsked || _context2.isEmpty()) return;
    _translationAsked = true;
    translateOnce();
}

QCoro::Task<void> WordSheetController::translateOnce()
{
    _translating = true;
    Q_EMIT changed();
    QPointer<WordSheetController> self(this);
    std::optional<QString> text = co_await translate(_context2, langById(_lang));
    if (!self) co_return;
    _translation = std::move(text);
    _translating = false;
    Q_EMIT changed();
}
