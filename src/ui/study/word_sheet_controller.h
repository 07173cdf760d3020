// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the word sheet shows for one word: its dictionary entry (looked up once, when the sheet
// is made), its rank and level, the line it came from with a translation on request, and
// whether it is saved. Saving and marking known change the learner's progress.

#include "services/dictionary.h"
#include "ui/study/word_list.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

#include <optional>

class WordSheetController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The arguments of the sheet, set once when it is made.
    Q_PROPERTY(QString word MEMBER _word NOTIFY changed)
    Q_PROPERTY(QString seen MEMBER _seen NOTIFY changed)
    Q_PROPERTY(QString lang MEMBER _lang NOTIFY changed)
    Q_PROPERTY(WordList* freq READ freq WRITE setFreq NOTIFY changed)
    Q_PROPERTY(QString origin MEMBER _origin NOTIFY changed)
    Q_PROPERTY(QString context2 MEMBER _context2 NOTIFY changed)

    Q_PROPERTY(bool rtl READ rtl NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    // The level of the word's rank, or empty when there is no list or the word is not in it.
    Q_PROPERTY(QString level READ level NOTIFY changed)
    Q_PROPERTY(QString seenAs READ seenAs NOTIFY changed)
    Q_PROPERTY(bool looking READ looking NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    // The first three senses: {partOfSpeech, definitions: ["• …"]}.
    Q_PROPERTY(QVariantList senses READ senses NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
    Q_PROPERTY(QString rankLine READ rankLine NOTIFY changed)
    Q_PROPERTY(bool translationAsked READ translationAsked NOTIFY changed)
    Q_PROPERTY(QString translation READ translation NOTIFY changed)
    Q_PROPERTY(bool saved READ saved NOTIFY changed)

public:
    explicit WordSheetController(QObject* parent = nullptr);

    WordList* freq() const { return _freq; }
    void setFreq(WordList* freq);
    bool rtl() const;
    QString heading() const;
    QString level() const;
    QString seenAs() const;
    bool looking() const { return _looking; }
    bool found() const { return _entry.has_value(); }
    QVariantList senses() const;
    QString source() const;
    QString rankLine() const;
    bool translationAsked() const { return _translationAsked; }
    QString translation() const;
    bool saved() const;

    // Saves the word, or takes it out of the saved words when it is saved.
    Q_INVOKABLE void toggleSave();
    Q_INVOKABLE void markKnown();
    // Translates the line, once.
    Q_INVOKABLE void translateLine();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> look();
    QCoro::Task<void> translateOnce();
    std::optional<int> rank() const;

    QString _word;
    QString _seen;
    QString _lang;
    QPointer<WordList> _freq;
    QString _origin;
    QString _context2;
    bool _looking = false;
    std::optional<DictEntry> _entry;
    bool _translationAsked = false;
    bool _translating = false;
    std::optional<QString> _translation;
};
