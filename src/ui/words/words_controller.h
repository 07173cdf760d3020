// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Words tab: the level the learner claims, how far their words reach into each level,
// their minutes, and their saved and known words in the current language. It follows
// AppState, so every swipe or level change elsewhere shows at once.

#include "services/records.h"
#include "ui/common/row_list.h"
#include "ui/words/word_lists.h"

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// The saved words as lines to import into Anki: word, meaning, context and source joined by
// tabs, one line per word in the given order. Tabs and line breaks inside a field become
// spaces, so every line has exactly four fields.
QString ankiText(const QList<SavedWord>& words);

// How far the learner's words reach into one level.
struct LevelBar {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double fill MEMBER fill)
    Q_PROPERTY(QString label MEMBER label)

public:
    QString name;
    double fill = 0; // 0 to 1
    QString label;   // the level's size, "~2000"
    bool operator==(const LevelBar&) const = default;
};

class WordsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString level READ level NOTIFY changed)
    Q_PROPERTY(QString intro READ intro NOTIFY changed)
    Q_PROPERTY(QStringList levels READ levels CONSTANT)
    // A1 to C2.
    Q_PROPERTY(RowListBase* bars READ bars CONSTANT)
    Q_PROPERTY(QString minutes READ minutes NOTIFY changed)
    Q_PROPERTY(int savedCount READ savedCount NOTIFY changed)
    Q_PROPERTY(int knownCount READ knownCount NOTIFY changed)
    Q_PROPERTY(QString savedLabel READ savedLabel NOTIFY changed)
    Q_PROPERTY(QString knownLabel READ knownLabel NOTIFY changed)
    // 0 shows the saved words, 1 the known ones.
    Q_PROPERTY(int listTab READ listTab WRITE setListTab NOTIFY listTabChanged)
    // Newest first.
    Q_PROPERTY(SavedWordList* saved READ saved CONSTANT)
    // In the order they were added.
    Q_PROPERTY(KnownWordList* known READ known CONSTANT)
    // Where "Save as file…" suggests to write: the documents folder (else home), named by the
    // language.
    Q_PROPERTY(QUrl ankiFile READ ankiFile NOTIFY changed)

public:
    explicit WordsController(QObject* parent = nullptr);

    QString level() const;
    QString intro() const;
    QStringList levels() const;
    RowList<LevelBar>* bars() { return &_bars; }
    QString minutes() const;
    int savedCount() const;
    int knownCount() const;
    QString savedLabel() const;
    QString knownLabel() const;
    int listTab() const { return _listTab; }
    void setListTab(int tab);
    SavedWordList* saved() { return &_saved; }
    KnownWordList* known() { return &_known; }
    QStringList knownWords() const;
    QUrl ankiFile() const;

    Q_INVOKABLE void setLevel(const QString& level);
    Q_INVOKABLE void markKnown(const QString& word);
    Q_INVOKABLE void unsave(const QString& word);
    Q_INVOKABLE void forgetKnown(const QString& word);
    Q_INVOKABLE QString ankiText() const;
    Q_INVOKABLE void copyForAnki() const;
    // Writes the Anki text to a local file; a failure is told in the message bar.
    Q_INVOKABLE bool saveAnkiFile(const QUrl& file) const;

Q_SIGNALS:
    void changed();
    void listTabChanged();

private:
    void refresh();

    RowList<LevelBar> _bars;
    SavedWordList _saved;
    KnownWordList _known;
    int _listTab = 0;
};
