// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a word means (Wiktionary's definitions, following inflected forms to their base word)
// and what a line says in English (machine translation). Both answers are kept for the run.

#include "data/languages.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Sense {
    QString partOfSpeech; // "translation" for a sense made from a machine translation
    QStringList definitions;
    bool operator==(const Sense&) const = default;
};

struct DictEntry {
    std::optional<QString> lemma;
    QList<Sense> senses;
    QString source; // "Wiktionary" or "MyMemory"

    // The one-line gloss stored with a saved word: the first definition that is not just a
    // form-of or grammar note, else the very first definition.
    QString shortGloss() const;
    bool operator==(const DictEntry&) const = default;
};

// The entry for a word as the learner saw it, or none. Never fails.
QCoro::Task<std::optional<DictEntry>> lookup(QString word, Lang lang);
// lookup, except that a none that came from failed requests (offline, a time-out, a server
// error) raises the first failure instead, so the command line can tell it from "no entry".
QCoro::Task<std::optional<DictEntry>> lookupOrFail(QString word, Lang lang);

// The English translation of a word or a line, or none. Never fails.
QCoro::Task<std::optional<QString>> translate(QString text, Lang lang);
