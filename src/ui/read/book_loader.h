// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the reader gets a book's paragraphs, without knowing where the book comes from: the Read
// tab makes one for a Gutenberg book, a TorBox file or a file of the learner's own.

#include "services/torbox.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include <functional>

class BookLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Read tab")

public:
    using Load = std::function<QCoro::Task<QStringList>()>;
    explicit BookLoader(Load load, QObject* parent = nullptr)
        : QObject(parent)
        , _load(std::move(load))
    {}

    QCoro::Task<QStringList> load() const { return _load(); }

    static BookLoader* gutenberg(const QString& id);
    static BookLoader* torbox(const QString& apiKey, const TbItem& item, const TbFile& file);
    // A local EPUB or .txt (a path, not a URL).
    static BookLoader* file(const QString& path);

private:
    Load _load;
};

// The place and level of a local file are kept under a key made from its path.
QString localBookKey(const QString& path);
