// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The rename that replaced a file reaches the disk with its folder.
void syncDir(const QString& dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // not every file system can; the file itself is on disk already
    ::close(fd);
}

} // namespace

bool makePrivateDir(const QString& path)
{
    const QFile::Permissions perms = ownerOnly | QFile::ExeOwner;
    const QFileInfo info(path);
    if (!info.isDir() && !(QDir().mkpath(info.absolutePath()) && QDir().mkdir(path, perms)))
        return false;
    QFile::setPermissions(path, perms); // folders made by earlier versions were open to everyone
    return true;
}

std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered, so each write below reaches the file and a short one is seen where it happens.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    if (!file.setPermissions(ownerOnly)) return file.errorString();
    for (qint64 done = 0; done < bytes.size();) {
        // A full disk takes part of a write and fails the next one, which gives the reason.
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return file.errorString();
        done += n;
    }
    if (::fsync(file.handle()) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    if (!file.commit()) return file.errorString();
    syncDir(QFileInfo(path).absolutePath());
    return std::nullopt;
}
