// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The TorBox download service: hand it an NZB link, follow the download, list what the
// learner has there, and fetch a file.

#include "services/failure.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What TorBox said went wrong; shown to the learner as it is.
class TorBoxError : public Failure {
public:
    using Failure::Failure;
};

struct TbFile {
    qint64 id = 0;
    QString name;
    qint64 size = 0;

    QString ext() const;
    bool isEbook() const;
    bool isAudio() const;
    bool isOtherBook() const;
};

struct TbItem {
    qint64 id = 0;
    bool usenet = false; // from the usenet list rather than the torrent list
    QString name;
    QString downloadState;
    double progress = 0;
    bool finished = false;
    QList<TbFile> files;

    bool hasBooks() const;
};

// The key a TorBox file's place and level are kept under: "tb_", "u" for a usenet download or
// "t" for a torrent, the item's id, "_" and the file's id. It names the file and never its link,
// which expires and grants the download to whoever holds it.
QString torboxKey(const TbItem& item, const TbFile& file);
// The item and file a key names (their ids and the kind of download), or none for another key.
std::optional<std::pair<TbItem, TbFile>> fromTorboxKey(const QString& key);

// A plain value around the learner's key, created where needed. Each call copies what it needs
// before its first wait, so the client may be a temporary.
class TorBox {
public:
    explicit TorBox(QString apiKey)
        : apiKey(std::move(apiKey))
    {}

    // The id of the new usenet download.
    QCoro::Task<qint64> addNzbLink(QString link, QString name) const;
    QCoro::Task<std::optional<TbItem>> get(qint64 id) const;
    QCoro::Task<QList<TbItem>> list(bool usenet) const;
    // A download URL for one file of an item.
    QCoro::Task<QString> link(TbItem item, TbFile file) const;
    // A book file's bytes: at most as much as an EPUB may unpack to. A file TorBox lists as
    // larger (`listedSize`, 0 when unknown) is refused before any request, and a body that grows
    // past it is stopped there (TooLargeFail).
    QCoro::Task<QByteArray> download(QString url, qint64 listedSize = 0) const;

    QString apiKey;

private:
    QByteArray _auth() const;
};
