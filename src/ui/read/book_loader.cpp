// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/read/book_loader.h"

#include "services/books.h"
#include "services/epub.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// Coroutines of their own with their arguments by value: a loader may go while its load runs.
QCoro::Task<QStringList> fromTorBox(TorBox box, TbItem item, TbFile file)
{
    // The download needs a URL, which TorBox has to be asked for first. A failure in either step
    // reaches whoever awaits the load.
    const QString url = co_await box.link(item, file);
    const QByteArray bytes = co_await box.download(url, file.size);
    co_return bookParagraphs(bytes, file.name);
}

QCoro::Task<QStringList> fromFile(QString path)
{
    QFile file(path);
    // No book worth reading is larger than an EPUB may unpack to.
    if (file.size() > ZipLimits{}.book)
        throw BookFileFail(QStringLiteral("The file is too large to be a book"));
    // In a coroutine these errors surface when the task is awaited, not when load() is called.
    if (!file.open(QIODevice::ReadOnly))
        throw BookFileFail(QStringLiteral("Can’t read %1: %2")
                               .arg(QFileInfo(path).fileName(), file.errorString()));
    co_return bookParagraphs(file.readAll(), QFileInfo(path).fileName());
}

} // namespace

BookLoader* BookLoader::gutenberg(const QString& id)
{
    // Nothing is fetched yet: the work starts when load() is called, and each call fetches anew.
    return new BookLoader([id]() { return fetchBookText(id); });
}

BookLoader* BookLoader::torbox(const QString& apiKey, const TbItem& item, const TbFile& file)
{
    // The lambda holds copies, since the caller's item and file may be gone by the time the load
    // runs.
    return new BookLoader(
        [box = TorBox(apiKey), item, file]() { return fromTorBox(box, item, file); });
}

BookLoader* BookLoader::file(const QString& path)
{
    return new BookLoader([path]() { return fromFile(path); });
}

QString localBookKey(const QString& path)
{
    // The absolute path gives one file the same key however it was named; a moved file gets a new
    // key.
    const QByteArray where = QFileInfo(path).absoluteFilePath().toUtf8();
    // The key is "file_" and the first 16 hex digits of the hash, 21 characters in all.
    return QStringLiteral("file_") +
           QString::fromLatin1(
               QCryptographicHash::hash(where, QCryptographicHash::Sha1).toHex().left(16));
}
