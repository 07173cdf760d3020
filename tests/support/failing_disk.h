// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writes that fail for real, the way they fail on a learner's full disk: a small tmpfs of the
// test's own (only where the test may mount one), and a cap on the size of every file this
// process writes (always available).

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <csignal>
#include <cstring>

class SmallDisk {
public:
    explicit SmallDisk(int kib)
    {
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0700";
        if (::mount("tmpfs", QFile::encodeName(_mountPoint.path()).constData(), "tmpfs", 0,
                    options.constData()) != 0)
            _error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (_error.isEmpty()) ::umount2(QFile::encodeName(_mountPoint.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when the disk is mounted.
    QString error() const { return _error; }
    QString path(const QString& name) const { return _mountPoint.filePath(name); }

    // Takes the free space but `left` bytes, with one file.
    void fill(qint64 left)
    {
        struct statvfs fs = {};
        ::statvfs(QFile::encodeName(_mountPoint.path()).constData(), &fs);
        const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        QFile filler(path(QStringLiteral("filler")));
        if (filler.open(QIODevice::WriteOnly)) filler.write(QByteArray(std::max<qint64>(0, free - left), 'x'));
    }
    void unfill() { QFile::remove(path(QStringLiteral("filler"))); }

private:
    QTemporaryDir _mountPoint;
    QString _error;
};

// While it lives, no file this process writes grows past `bytes`: the write that would take it
// there is cut short, and the next one fails ("File too large").
class FileSizeCap {
public:
    explicit FileSizeCap(qint64 bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN); // the failed write is what the test wants, not the signal
        ::getrlimit(RLIMIT_FSIZE, &_before);
        struct rlimit capped = _before;
        capped.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap() { ::setrlimit(RLIMIT_FSIZE, &_before); }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    struct rlimit _before = {};
};
