// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/read/read_screen_controller.h"

#include "services/endpoints.h"
#include "services/store.h"

#include <QFileInfo>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>

// Runs the Read tab's three segments: a Usenet search (0), Gutenberg classics (1) and the
// learner's TorBox items (2). Each load raises its segment's ticket, resets the shown state and
// starts a coroutine, which publishes its result only if the controller still exists and the
// ticket is still the latest. Lists go to QML as plain maps, and QML answers with row indexes that
// are checked against the current list. Every opened book or audio file ends in a signal asking
// for the reader or the player.
ReadScreenController::ReadScreenController(QObject* parent)
    : QObject(parent)
{
    connect(&app(), &AppState::activeChanged, this, [this] {
        sync();
        Q_EMIT changed();
    });
    // The indexer and TorBox keys arrive from the keyring after the first frame.
    connect(&app(), &AppState::secretsPendingChanged, this, &ReadScreenController::changed);
    // Levels and known shares of the books shown follow new levels and the learner's words.
    const auto relevel = [this] {
        // The count rises before the signal, so whoever reads it on levelsChanged finds a new
        // number.
        ++_levels;
        Q_EMIT levelsChanged();
    };
    connect(&app(), &AppState::scoreStored, this, relevel);
    connect(&app(), &AppState::progressChanged, this, relevel);
    connect(&app(), &AppState::activeChanged, this, relevel);
    // Loads the first classics without waiting for a change of profile.
    sync();
}

void ReadScreenController::sync()
{
    // activeChanged can also come with the language unchanged; the results on show are then kept.
    if (app().langCode() == _langId) return;
    _langId = app().langCode();
    // The search text is shared by the segments. It is reused only when the classics are showing,
    // otherwise the plain list for the new language is loaded.
    startClassics(_segment == 1 ? _query : QString());
    // A search still running for the old language now holds an outdated ticket, so its answer is
    // dropped.
    ++_usenetTicket;
    _usenetShown = _usenetBusy = false;
    _usenetError.clear();
    _hits.clear();
}

void ReadScreenController::setSegment(int segment)
{
    if (segment == _segment) return;
    _segment = segment;
    // The TorBox list is loaded afresh each time its segment is entered.
    if (segment == 2) loadMine();
    Q_EMIT changed();
}

void ReadScreenController::setKind(int kind)
{
    // Any number other than 1 means ebooks.
    _kind = kind == 1 ? BookKind::audiobook : BookKind::ebook;
    Q_EMIT changed();
}

void ReadScreenController::setAddLangWord(bool on)
{
    _addLangWord = on;
    Q_EMIT changed();
}

QString ReadScreenController::langName() const
{
    return app().lang().name;
}

QString ReadScreenController::searchWord() const
{
    return app().lang().searchWord();
}

QString ReadScreenController::fairyWord() const
{
    static const QHash<QString, QString> words{{"de", "Märchen"},   {"fr", "contes"},
                                               {"es", "cuentos"},   {"it", "fiabe"},
                                               {"nl", "sprookjes"}, {"pt", "contos"}};
    // A language that isn't in the table gives an empty string.
    return words.value(app().langCode());
}

bool ReadScreenController::hasIndexerKey() const
{
    const auto& indexers = app().profile().indexers;
    return std::any_of(indexers.cbegin(), indexers.cend(),
                       [](const Indexer& i) { return !i.key.isEmpty(); });
}

bool ReadScreenController::hasTorBoxKey() const
{
    return !app().profile().torbox.isEmpty();
}

QVariantList ReadScreenController::books() const
{
    // With id 1342 the cover path is the base followed by
    // "/cache/epub/1342/pg1342.cover.medium.jpg"; the id is used twice.
    const QString covers = endpoints::base(endpoints::Endpoint::GutenbergCovers);
    QVariantList out;
    for (const Book& b : _books)
        out.append(QVariantMap{
            {"id", b.id},
            {"title", b.title},
            {"content", b.content},
            {"cover", QStringLiteral("%1/cache/epub/%2/pg%2.cover.medium.jpg").arg(covers, b.id)}});
    return out;
}

QVariantList ReadScreenController::hits() const
{
    QVariantList out;
    for (const NzbResult& hit : _hits) {
        // Format and size are added only when known, so a hit with neither shows just its indexer.
        QStringList detail{hit.indexer};
        if (!hit.format().isEmpty()) detail.append(hit.format());
        if (!fmtSize(hit.size).isEmpty()) detail.append(fmtSize(hit.size));
        out.append(QVariantMap{{"title", hit.title},
                               {"format", hit.format()},
                               {"detail", detail.join(QStringLiteral(" · "))}});
    }
    return out;
}

QString ReadScreenController::nothingFound() const
{
    // Stays empty before a search, during one, after an error and when there are hits, so the
    // message means a search that ended with no results.
    if (!_usenetShown || _usenetBusy || !_usenetError.isEmpty() || !_hits.isEmpty()) return {};
    if (!_addLangWord) return QStringLiteral("Nothing found.");
    return QStringLiteral("Nothing found. Try turning off “%1” or searching the original title.")
        .arg(searchWord());
}

QVariantList ReadScreenController::mine() const
{
    QVariantList out;
    for (const TbItem& item : _mine) {
        // One audio file is enough to mark the whole item as audio.
        const bool audio = std::any_of(item.files.cbegin(), item.files.cend(),
                                       [](const TbFile& f) { return f.isAudio(); });
        const QString state = item.finished ? QStringLiteral("Ready") : item.downloadState;
        out.append(QVariantMap{{"name", item.name},
                               {"audio", audio},
                               {"detail", QLatin1String(item.usenet ? "Usenet" : "Torrent") +
                                              QStringLiteral(" · ") + state},
                               {"finished", item.finished}});
    }
    return out;
}

QVariantList ReadScreenController::chooserFiles() const
{
    QVariantList out;
    for (const TbFile& f : _chooserFiles) {
        QString detail = f.ext().toUpper() + QStringLiteral(" · ") + fmtSize(f.size);
        if (f.isOtherBook()) detail += QStringLiteral(" · can’t open yet");
        // Formats that can't be opened are still listed, but disabled, in line with openFile(),
        // which ignores them.
        out.append(QVariantMap{{"name", f.name},
                               {"audio", f.isAudio()},
                               {"detail", detail},
                               {"enabled", f.isEbook() || f.isAudio()}});
    }
    return out;
}

void ReadScreenController::search(const QString& text)
{
    _query = text.trimmed();
    if (_segment == 1) {
        startClassics(_query);
    } else if (_segment == 0) {
        QStringList parts;
        if (!_query.isEmpty()) parts.append(_query);
        if (_addLangWord) parts.append(searchWord());
        const QString joined = parts.join(QLatin1Char(' '));
        // Raised even when there is nothing to search for, so clearing the text also discards a
        // search under way.
        const int ticket = ++_usenetTicket;
        // With no text but the language word switched on, the search runs for that word alone.
        _usenetShown = !joined.isEmpty();
        _usenetBusy = _usenetShown;
        _usenetError.clear();
        _hits.clear();
        if (_usenetShown) runUsenet(app().profile().indexers, joined, _kind, ticket);
    }
    Q_EMIT changed();
}

void ReadScreenController::startClassics(const QString& query)
{
    const int ticket = ++_classicsTicket;
    // The state is reset before the coroutine starts, because a QCoro task runs at once up to its
    // first real wait and could set its result before the call returns.
    _classicsBusy = true;
    _classicsError.clear();
    _books.clear();
    runClassics(app().lang().bookCode, query, ticket);
}

// The arguments are taken by value because the caller's strings may be gone when the coroutine
// resumes.
QCoro::Task<void> ReadScreenController::runClassics(QString code, QString query, int ticket)
{
    const QPointer<ReadScreenController> alive(this);
    QList<Book> found;
    QString error;
    try {
        found = co_await listBooks(code, query);
    } catch (const std::exception& e) {
        error = QStringLiteral("Couldn’t load books: ") + QString::fromUtf8(e.what());
    }
    // The pointer is tested first, since the ticket is itself a member. If search 5 starts while
    // search 4 is waiting, the answer to 4 is dropped here and 5 clears the busy flag.
    if (!alive || ticket != _classicsTicket) co_return;
    _books = found;
    _classicsError = error;
    _classicsBusy = false;
    Q_EMIT changed();
}

QCoro::Task<void> ReadScreenController::runUsenet(QList<Indexer> indexers, QString text,
                                                  BookKind kind, int ticket)
{
    const QPointer<ReadScreenController> alive(this);
    QList<NzbResult> found;
    QString error;
    try {
        found = co_await searchAllIndexers(indexers, text, kind);
    } catch (const std::exception& e) {
        error = QStringLiteral("Search failed: ") + QString::fromUtf8(e.what());
    }
    // The same test as for the classics, but on the Usenet ticket, so the two searches don't
    // cancel each other.
    if (!alive || ticket != _usenetTicket) co_return;
    _hits = found;
    _usenetError = error;
    _usenetBusy = false;
    Q_EMIT changed();
}

QString ReadScreenController::levelOf(const QString& bookId) const
{
    // The prefix must match the key openBook() hands to the reader, or a stored score would not be
    // found.
    const auto score = app().scoreOf(QStringLiteral("book_") + bookId);
    return score ? score->level : QString();
}

void ReadScreenController::openBook(int index)
{
    if (index < 0 || index >= _books.size()) return;
    const Book& book = _books[index];
    open(QStringLiteral("book_") + book.id, book.title, BookLoader::gutenberg(book.id));
}

TorBoxProgress* ReadScreenController::send(int index)
{
    if (index < 0 || index >= _hits.size()) return nullptr;
    // Without a key nothing is sent; the page is told that setup is needed.
    if (!hasTorBoxKey()) {
        Q_EMIT setupNeeded();
        return nullptr;
    }
    auto* progress = new TorBoxProgress(app().profile().torbox, _hits[index]);
    // No pointer is kept here: QML owns the object and its garbage collector frees it when nothing
    // refers to it any more.
    QQmlEngine::setObjectOwnership(progress, QQmlEngine::JavaScriptOwnership);
    return progress;
}

void ReadScreenController::openFinished(TorBoxProgress* progress)
{
    // An item may not be there yet; then nothing opens.
    if (progress && progress->item()) openItem(*progress->item());
}

void ReadScreenController::loadMine()
{
    if (!hasTorBoxKey()) return;
    const int ticket = ++_mineTicket;
    _mineBusy = true;
    _mineError.clear();
    _mine.clear();
    runMine(app().profile().torbox, ticket);
    Q_EMIT changed();
}

QCoro::Task<void> ReadScreenController::runMine(QString key, int ticket)
{
    const QPointer<ReadScreenController> alive(this);
    const TorBox box(key);
    QList<TbItem> items;
    QString error;
    try {
        // Both lists at once: each may take a while.
        auto usenet = box.list(true);
        auto torrents = box.list(false);
        // Both requests are already running when the first is awaited. Usenet items come before
        // torrents, and items without books are left out. If either request fails, the loop
        // doesn't run and only the error is shown.
        for (const TbItem& item : co_await usenet + co_await torrents)
            if (item.hasBooks()) items.append(item);
    } catch (const std::exception& e) {
        error = QStringLiteral("TorBox: ") + QString::fromUtf8(e.what());
    }
    if (!alive || ticket != _mineTicket) co_return;
    _mine = items;
    _mineError = error;
    _mineBusy = false;
    Q_EMIT changed();
}

void ReadScreenController::openMine(int index)
{
    // Items still downloading don't open.
    if (index >= 0 && index < _mine.size() && _mine[index].finished) openItem(_mine[index]);
}

void ReadScreenController::openItem(const TbItem& item)
{
    QList<TbFile> files;
    for (const TbFile& f : item.files)
        if (f.isEbook() || f.isAudio() || f.isOtherBook()) files.append(f);
    std::sort(files.begin(), files.end(),
              [](const TbFile& a, const TbFile& b) { return a.name < b.name; });
    // A single file needs no choice, so the chooser is skipped.
    if (files.size() == 1) {
        openFile(item, files.first());
        return;
    }
    if (files.isEmpty()) return;
    // The item is kept as a copy because the chosen file's key and download need it, and _mine may
    // have been reloaded by then.
    _chosen = item;
    _chooserFiles = files;
    Q_EMIT chooserChanged();
    Q_EMIT chooserWanted();
}

void ReadScreenController::chooseFile(int index)
{
    // The index refers to the filtered, sorted list, not to the item's own files.
    if (index < 0 || index >= _chooserFiles.size()) return;
    openFile(_chosen, _chooserFiles[index]);
}

void ReadScreenController::openFile(const TbItem& item, const TbFile& file)
{
    if (file.isAudio()) {
        play(item, file);
        return;
    }
    // Other formats don't open.
    if (!file.isEbook()) return;
    // The reader's title is the item's name, while the key is made from both the item and the
    // file.
    open(torboxKey(item, file), item.name, BookLoader::torbox(app().profile().torbox, item, file));
}

void ReadScreenController::play(const TbItem& item, const TbFile& file)
{
    // The player asks TorBox for a link as it opens, and again each time it is resumed.
    PlayerArgs args;
    args.title = item.name;
    args.label = file.name;
    args.url = torboxKey(item, file);
    args.lang = app().lang();
    args.audio = true;
    Q_EMIT playerWanted(args);
}

void ReadScreenController::open(const QString& key, const QString& title, BookLoader* loader)
{
    // The reader page keeps the loader for as long as it shows.
    QQmlEngine::setObjectOwnership(loader, QQmlEngine::JavaScriptOwnership);
    // The language code is read at this moment, so the reader gets the language that was active
    // when the book was opened.
    Q_EMIT readerWanted(key, title, app().langCode(), loader);
}

void ReadScreenController::openLocalFile(const QUrl& url)
{
    if (!url.isLocalFile()) return;
    const QString path = url.toLocalFile();
    // Only the last extension is cut from the title: "Der.Prozess.epub" becomes "Der.Prozess".
    open(localBookKey(path), QFileInfo(path).completeBaseName(), BookLoader::file(path));
}
