// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Network images for the views, decoded at a reduced width and kept in memory.
//
// A QML Image asks for `image://poster/<width>/<url>`: <width> is the widest the decoded image
// may be, in pixels (a positive integer); <url> is the image's http(s) address, percent-encoded
// whole (QUrl::toPercentEncoding, so it holds no '/'). The image keeps its aspect ratio and is
// never enlarged. posterImage() builds these sources. An Image's sourceSize, when set, is the
// box it fills, cropped: its texture is made just large enough to cover that box (never larger
// than the decoded image), while the cache keeps the decoded image.

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include <list>
#include <memory>

class QQmlEngine;

// How many times its width in the layout a network image is decoded: as wide as it can be drawn,
// the interface being enlarged up to 1.8 times on a wide window (shell/BigScreen.qml) on the
// sharpest screen attached, and no more than 2.5 times (a high-density screen).
double posterScale();

// The source for a network image shown `width` logical pixels wide: decoded no wider than
// round(posterScale() × width) pixels. Empty (no image asked for) when `url` is empty or the width
// rounds below one pixel, as before a view is laid out.
QString posterImage(const QString& url, double width);

// Fetches and decodes the image that posterImage(url, width) asks for, into the cache, so that a
// view showing it later is answered from memory. Failures are ignored.
void warmPoster(const QString& url, double width);

// Registers the provider of `image://poster/...` with an engine; the engine takes it over.
void installPosterProvider(QQmlEngine& engine);

// The decoded images of the process, least recently used dropped first. Safe from any thread.
class ImageCache {
public:
    struct Ticket; // one request of an engine (defined with the provider)
    struct Fetch;  // one download shared by its tickets

    static ImageCache& instance();

    // Drops images at once when the cache holds more than the new limits allow. Until set:
    // 2000 images, 400 MiB.
    void setLimits(qsizetype maxCount, qint64 maxBytes);
    qsizetype count() const;
    qint64 bytes() const; // sum of QImage::sizeInBytes()

    // The provider's side: answer `ticket` with the image of `url` at `width`, from memory or
    // through one download shared by every ticket waiting for the same image.
    void request(const std::shared_ptr<Ticket>& ticket);
    // The ticket is no longer wanted; the download stops when no other ticket waits for it.
    void drop(const std::shared_ptr<Ticket>& ticket);

private:
    struct Entry {
        QString key;
        QImage image;
    };
    ImageCache() = default;
    QCoro::Task<void> download(std::shared_ptr<Fetch> fetch);
    void finish(const std::shared_ptr<Fetch>& fetch, const QImage& image, const QString& error);
    void keep(const QString& key, const QImage& image);
    void evict();

    mutable QMutex _lock;
    std::list<Entry> _recent; // most recently used first
    QHash<QString, std::list<Entry>::iterator> _index;
    QHash<QString, std::shared_ptr<Fetch>> _fetches; // downloads under way, by key
    qint64 _bytes = 0;
    qsizetype _maxCount = 2000;
    qint64 _maxBytes = 400 * 1024 * 1024;
};
