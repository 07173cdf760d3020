// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/read/reader_controller.h"

#include "platform/heap.h"
#include "services/freq_load.h"
#include "services/store.h"
#include "ui/read/reader_text.h"

#include <cmath>

// Opens one book and keeps its reading place. open() reads the stored place and starts run(),
// which loads the paragraphs, asks for the word list, levels the book and only then fills the list
// model. When the word list fails to load, _freqTimer leads to retryFreq(), which adds the marks
// and the level later. Scroll offsets wait in _pendingOffset until _offsetTimer fires or close()
// runs, and writeOffset() stores them under posKey().
ReaderController::ReaderController(QObject* parent)
    : QObject(parent)
{
    _offsetTimer.setSingleShot(true);
    _offsetTimer.setInterval(offsetDelayMs);
    connect(&_offsetTimer, &QTimer::timeout, this, &ReaderController::writeOffset);
    _freqTimer.setSingleShot(true);
    connect(&_freqTimer, &QTimer::timeout, this, [this] { retryFreq(); });
    // Marks and the known share follow the learner's words.
    connect(&app(), &AppState::progressChanged, this, &ReaderController::changed);
    connect(&app(), &AppState::activeChanged, this, &ReaderController::changed);
}

ReaderController::~ReaderController()
{
    // Writes a waiting place even if nobody called close(); after an earlier close() nothing is
    // pending and this does nothing.
    close();
}

QString ReaderController::level() const
{
    return _score ? _score->level : QString();
}

QString ReaderController::knownText() const
{
    if (!_score) return {};
    const double share = app().knownShare(*_score, _langId);
    // A share of 0.634 becomes 63.4 and rounds to "63% known  ".
    return QString::number(std::lround(100 * share)) + QStringLiteral("% known  ");
}

void ReaderController::open()
{
    if (_opened) return;
    _opened = true;
    const QString stored = app().pref(posKey());
    bool ok = false;
    const double offset = stored.toDouble(&ok);
    _savedOffset = ok && std::isfinite(offset) ? std::max(0.0, offset) : -1;
    // With no place to go back to, the top is where the learner starts.
    if (_savedOffset < 0) _settled = true;
    run();
}

QCoro::Task<void> ReaderController::run()
{
    const QPointer<ReaderController> alive(this);
    try {
        if (!_loader) throw StateError(QStringLiteral("No book to open"));
        QStringList paragraphs = co_await _loader->load();
        if (!alive) co_return;
        if (paragraphs.isEmpty())
            throw Failure(QStringLiteral("Exception: No readable text in this file"));
        _all = displayParagraphs(paragraphs);
        // Unpacking the book freed many times its text: hand that back.
        paragraphs.clear();
        releaseFreedMemorySoon();
        if (lang().canScore) {
            // Without its word list (offline on a first use) the book still opens, unmarked
            // and without a level, and both come once a later try brings the list.
            try {
                setFreq(co_await loadFreq(lang()));
            } catch (const std::exception& e) {
                if (!alive) co_return;
                app().logLine(QStringLiteral("reader: no word list for %1 yet: %2")
                                  .arg(lang().name, QString::fromUtf8(e.what())));
                _freqTimer.start(app().pace().ms(freqRetryMs));
            }
            if (!alive) co_return;
        }
        // Runs even without a word list, since a level stored earlier can still be shown.
        co_await levelBook();
        if (!alive) co_return;
        _paragraphs.setStringList(_all);
    } catch (const std::exception& e) {
        if (!alive) co_return;
        _error = QStringLiteral("Couldn’t open this book: ") + QString::fromUtf8(e.what());
    }
    _loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> ReaderController::levelBook()
{
    // A stored score wins, so the text is scored only when there is none. Without a list _score
    // stays empty until retryFreq() comes back here.
    _score = app().scoreOf(_key, _langId);
    if (_score || !_freq) co_return;
    // The sample is taken from the display pieces: of 100 pieces, the 21st to the last are scored;
    // of 60, all.
    const Score score = scoreLines(levelSample(_all), lang(), *_freq, QStringLiteral("book text"));
    // Set before the wait, as the controller may be gone after it.
    _score = score;
    co_await app().storeScore(_langId, _key, score);
}

QCoro::Task<void> ReaderController::retryFreq()
{
    const QPointer<ReaderController> alive(this);
    try {
        auto list = co_await loadFreq(lang());
        if (!alive) co_return;
        setFreq(std::move(list));
        co_await levelBook();
        if (!alive) co_return;
        Q_EMIT changed();
    } catch (const std::exception&) {
        // The timer is single-shot, so each failed try has to arm it again.
        if (alive) _freqTimer.start(app().pace().ms(freqRetryMs));
    }
}

void ReaderController::setFreq(std::shared_ptr<FreqList> list)
{
    // Copied before the move on the next line, which leaves `list` empty.
    _freq = list;
    _wordList = new WordList(lang(), std::move(list), this);
}

QString ReaderController::contextOf(int paragraph, const QString& seen) const
{
    // Rows of the model and indexes of _all match, because the model is filled from _all.
    if (paragraph < 0 || paragraph >= _all.size()) return {};
    return sentenceAround(_all[paragraph], seen);
}

void ReaderController::setTextSize(int size)
{
    size = std::clamp(size, minTextSize, maxTextSize);
    // At 30, bigger() asks for 31, gets 30 back and signals nothing.
    if (size == _textSize) return;
    _textSize = size;
    Q_EMIT textSizeChanged();
}

void ReaderController::restoreSettled()
{
    _settled = true;
}

void ReaderController::setOffset(double offset)
{
    // Offsets while the list still finds its way back to the saved place are not the learner's.
    if (!_settled || !std::isfinite(offset)) return;
    _pendingOffset = std::max(0.0, offset);
    // Restarts the wait: offsets at 0, 200 and 400 ms lead to one write, at 900 ms.
    _offsetTimer.start();
}

void ReaderController::close()
{
    _offsetTimer.stop();
    _freqTimer.stop();
    writeOffset();
}

void ReaderController::writeOffset()
{
    // Empty when the learner never scrolled, which leaves the stored place untouched.
    if (!_pendingOffset) return;
    app().setPref(posKey(), QString::number(*_pendingOffset));
    _pendingOffset.reset();
}
