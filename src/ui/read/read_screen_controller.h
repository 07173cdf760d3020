// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Read tab: usenet search through the learner's indexers, Gutenberg's free classics, and the
// books in the learner's TorBox. It hands books to the reader through loaders.

#include "services/books.h"
#include "services/newznab.h"
#include "services/torbox.h"
#include "ui/player/player_args.h"
#include "ui/read/book_loader.h"
#include "ui/read/torbox_progress.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>

class ReadScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // 0 Usenet, 1 Free classics, 2 My TorBox.
    Q_PROPERTY(int segment READ segment WRITE setSegment NOTIFY changed)
    // 0 ebooks, 1 audiobooks.
    Q_PROPERTY(int kind READ kindIndex WRITE setKind NOTIFY changed)
    Q_PROPERTY(bool addLangWord READ addLangWord WRITE setAddLangWord NOTIFY changed)
    Q_PROPERTY(QString langName READ langName NOTIFY changed)
    Q_PROPERTY(QString searchWord READ searchWord NOTIFY changed)
    // The language's word for fairy tales, or empty.
    Q_PROPERTY(QString fairyWord READ fairyWord NOTIFY changed)
    Q_PROPERTY(bool hasIndexerKey READ hasIndexerKey NOTIFY changed)
    Q_PROPERTY(bool hasTorBoxKey READ hasTorBoxKey NOTIFY changed)

    Q_PROPERTY(bool classicsBusy MEMBER _classicsBusy NOTIFY changed)
    Q_PROPERTY(QString classicsError MEMBER _classicsError NOTIFY changed)
    // {id, title, content, cover}
    Q_PROPERTY(QVariantList books READ books NOTIFY changed)
    // Raised when stored levels change, for the rows' level chips.
    Q_PROPERTY(int levels MEMBER _levels NOTIFY levelsChanged)

    Q_PROPERTY(bool usenetShown MEMBER _usenetShown NOTIFY changed)
    Q_PROPERTY(bool usenetBusy MEMBER _usenetBusy NOTIFY changed)
    Q_PROPERTY(QString usenetError MEMBER _usenetError NOTIFY changed)
    // {title, format, detail}
    Q_PROPERTY(QVariantList hits READ hits NOTIFY changed)
    Q_PROPERTY(QString nothingFound READ nothingFound NOTIFY changed)

    Q_PROPERTY(bool mineBusy MEMBER _mineBusy NOTIFY changed)
    Q_PROPERTY(QString mineError MEMBER _mineError NOTIFY changed)
    // {name, audio, detail, finished}
    Q_PROPERTY(QVariantList mine READ mine NOTIFY changed)

    // The item whose files the learner chooses from: its name and {name, audio, detail, enabled}.
    Q_PROPERTY(QString chooserTitle READ chooserTitle NOTIFY chooserChanged)
    Q_PROPERTY(QVariantList chooserFiles READ chooserFiles NOTIFY chooserChanged)

public:
    explicit ReadScreenController(QObject* parent = nullptr);

    int segment() const { return _segment; }
    void setSegment(int segment);
    int kindIndex() const { return _kind == BookKind::audiobook ? 1 : 0; }
    void setKind(int kind);
    bool addLangWord() const { return _addLangWord; }
    void setAddLangWord(bool on);
    QString langName() const;
    QString searchWord() const;
    QString fairyWord() const;
    bool hasIndexerKey() const;
    bool hasTorBoxKey() const;
    QVariantList books() const;
    QVariantList hits() const;
    QString nothingFound() const;
    QVariantList mine() const;
    QString chooserTitle() const { return _chosen.name; }
    QVariantList chooserFiles() const;

    // Searches the shown segment for the field's text.
    Q_INVOKABLE void search(const QString& text);
    // The level chip's text of a Gutenberg book in the current language, or empty.
    Q_INVOKABLE QString levelOf(const QString& bookId) const;
    Q_INVOKABLE void openBook(int index);
    // Sends a hit to TorBox and gives what follows it; none (and setupNeeded) without a key.
    Q_INVOKABLE TorBoxProgress* send(int index);
    // A followed download is ready.
    Q_INVOKABLE void openFinished(TorBoxProgress* progress);
    Q_INVOKABLE void loadMine();
    Q_INVOKABLE void openMine(int index);
    // A file of the chooser, by its row.
    Q_INVOKABLE void chooseFile(int index);
    // A file of the learner's own, as the file chooser gives it.
    Q_INVOKABLE void openLocalFile(const QUrl& url);

Q_SIGNALS:
    void changed();
    void levelsChanged();
    void chooserChanged();
    // Keys are entered on the Profile tab.
    void setupNeeded();
    void readerWanted(const QString& key, const QString& title, const QString& langId,
                      BookLoader* loader);
    // An item has several files: the chooser should show them.
    void chooserWanted();
    // An audio file is to play.
    void playerWanted(const PlayerArgs& args);

private:
    void sync();
    void startClassics(const QString& query);
    QCoro::Task<void> runClassics(QString code, QString query, int ticket);
    QCoro::Task<void> runUsenet(QList<Indexer> indexers, QString text, BookKind kind, int ticket);
    QCoro::Task<void> runMine(QString key, int ticket);
    void openItem(const TbItem& item);
    void openFile(const TbItem& item, const TbFile& file);
    void play(const TbItem& item, const TbFile& file);
    void open(const QString& key, const QString& title, BookLoader* loader);

    int _segment = 0;
    QString _langId;
    QString _query;
    BookKind _kind = BookKind::ebook;
    bool _addLangWord = true;
    int _levels = 0;

    int _classicsTicket = 0;
    bool _classicsBusy = false;
    QString _classicsError;
    QList<Book> _books;

    int _usenetTicket = 0;
    bool _usenetShown = false;
    bool _usenetBusy = false;
    QString _usenetError;
    QList<NzbResult> _hits;

    int _mineTicket = 0;
    bool _mineBusy = true; // shows the progress bar before the first load
    QString _mineError;
    QList<TbItem> _mine;

    TbItem _chosen;
    QList<TbFile> _chooserFiles;
};
