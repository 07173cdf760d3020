// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reader of one book: loads its paragraphs, levels it the first time, keeps the learner's
// place, and gives a tapped word the sentence it stands in.

#include "data/languages.h"
#include "services/scoring.h"
#include "ui/read/book_loader.h"
#include "ui/study/word_list.h"

#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <QStringListModel>
#include <QTimer>

#include <memory>
#include <optional>

class FreqList;

class ReaderController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set before open(): what identifies the book, its title and language, and its loader.
    Q_PROPERTY(QString key MEMBER _key NOTIFY changed)
    Q_PROPERTY(QString title MEMBER _title NOTIFY changed)
    Q_PROPERTY(QString langId MEMBER _langId NOTIFY changed)
    Q_PROPERTY(BookLoader* loader READ loader WRITE setLoader NOTIFY changed)

    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // "Couldn’t open this book: …" after a failure, else empty.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* paragraphs READ paragraphModel CONSTANT)
    // The book's level, or empty while it has none.
    Q_PROPERTY(QString level READ level NOTIFY changed)
    // "63% known  " beside the level, or empty.
    Q_PROPERTY(QString knownText READ knownText NOTIFY changed)
    Q_PROPERTY(int textSize READ textSize NOTIFY textSizeChanged)
    Q_PROPERTY(QString highlight MEMBER _highlight NOTIFY highlightChanged)
    // The word list the lines mark unknown words with; none until it has loaded.
    Q_PROPERTY(WordList* wordList READ wordList NOTIFY changed)
    // The offset to return to, in pixels from the top of the list; negative when there is none.
    Q_PROPERTY(double savedOffset READ savedOffset NOTIFY changed)

public:
    static constexpr int minTextSize = 14;
    static constexpr int maxTextSize = 30;
    // How long the place waits for the scrolling to stop before it is written.
    static constexpr int offsetDelayMs = 500;
    // How often a word list that failed to load is asked for again while the book is open.
    static constexpr int freqRetryMs = 15000;

    explicit ReaderController(QObject* parent = nullptr);
    ~ReaderController() override;

    BookLoader* loader() const { return _loader; }
    void setLoader(BookLoader* loader) { _loader = loader; }
    bool loading() const { return _loading; }
    QString error() const { return _error; }
    QStringListModel* paragraphs() { return &_paragraphs; }
    QAbstractItemModel* paragraphModel() { return &_paragraphs; }
    QString level() const;
    QString knownText() const;
    int textSize() const { return _textSize; }
    double savedOffset() const { return _savedOffset; }
    std::shared_ptr<FreqList> freq() const { return _freq; }
    WordList* wordList() const { return _wordList; }
    const std::optional<Score>& score() const { return _score; }

    // Loads the book, once.
    Q_INVOKABLE void open();
    Q_INVOKABLE void bigger() { setTextSize(_textSize + 1); }
    Q_INVOKABLE void smaller() { setTextSize(_textSize - 1); }
    // The sentence of the paragraph that holds the word as seen.
    Q_INVOKABLE QString contextOf(int paragraph, const QString& seen) const;
    // The list went back to the saved place: from now on its offset is the learner's place.
    Q_INVOKABLE void restoreSettled();
    // The list's offset changed; written once it has rested for offsetDelayMs.
    Q_INVOKABLE void setOffset(double offset);
    // The reader closes: a place not yet written is written now.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    void textSizeChanged();
    void highlightChanged();

private:
    QCoro::Task<void> run();
    QCoro::Task<void> retryFreq();
    // Levels the book from its sample when no level is stored and a word list is here.
    QCoro::Task<void> levelBook();
    void setTextSize(int size);
    void setFreq(std::shared_ptr<FreqList> list);
    void writeOffset();
    Lang lang() const { return langById(_langId); }
    QString posKey() const { return QStringLiteral("read_") + _key; }

    QString _key;
    QString _title;
    QString _langId;
    QPointer<BookLoader> _loader;
    bool _opened = false;
    bool _loading = true;
    QString _error;
    QStringList _all;
    QStringListModel _paragraphs;
    std::shared_ptr<FreqList> _freq;
    WordList* _wordList = nullptr;
    std::optional<Score> _score;
    int _textSize = 19;
    QString _highlight;
    double _savedOffset = -1;
    bool _settled = false;
    std::optional<double> _pendingOffset;
    QTimer _offsetTimer;
    QTimer _freqTimer;
};
