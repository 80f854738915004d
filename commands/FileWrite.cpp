// SPDX-License-Identifier: GPL-3.0-or-later
// A file written through a synced temporary file renamed over it, and its failures in words.
#include "commands/FileWrite.h"

#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace FileWrite {

namespace {

// The temporary file's descriptor and name, removed unless it was renamed over the target.
class Temporary {
public:
    ~Temporary()
    {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_name.isEmpty()) ::unlink(m_name.constData());
    }

    // Creates a new file in folder with a name nobody else uses; errno tells why it failed. Its
    // permissions are the process's defaults (the umask applies), or mode when given.
    bool create(const QByteArray& folder, int mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name =
                folder + "/.varimox-" +
                QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".part";
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) return false;
            m_fd = fd;
            m_name = name;
            // The new file keeps the old one's permissions; where they cannot be set (a file
            // system without them), the defaults stand.
            if (mode >= 0) ::fchmod(m_fd, static_cast<mode_t>(mode));
            return true;
        }
        errno = EEXIST;
        return false;
    }

    bool write(const QByteArray& bytes)
    {
        const char* next = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n =
                ::write(m_fd, next, static_cast<size_t>(std::min<qsizetype>(left, 1 << 30)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) {
                errno = ENOSPC;
                return false;
            }
            next += n;
            left -= n;
        }
        return true;
    }

    // Synced to disk and closed: the data is there before the name points to it.
    bool finish()
    {
        if (::fsync(m_fd) != 0) return false;
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0;
    }

    bool renameOver(const QByteArray& target)
    {
        if (::rename(m_name.constData(), target.constData()) != 0) return false;
        m_name.clear();
        return true;
    }

private:
    int m_fd = -1;
    QByteArray m_name;
};

QString systemReason(int error)
{
    return qt_error_string(error);
}

} // namespace

QString writeWhole(const QString& path, const QByteArray& bytes)
{
    QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    int mode = -1;
    struct stat status {};
    if (::stat(target.constData(), &status) == 0) {
        // Renamed over, a folder or a device would be replaced by a file, and a link by what it
        // links to.
        if (S_ISDIR(status.st_mode)) return systemReason(EISDIR);
        if (!S_ISREG(status.st_mode)) return QStringLiteral("Not a regular file");
        char resolved[PATH_MAX];
        if (::realpath(target.constData(), resolved)) target = resolved;
        mode = static_cast<int>(status.st_mode & 07777);
    } else if (errno != ENOENT) {
        return systemReason(errno);
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : target.left(slash);

    Temporary temporary;
    if (!temporary.create(folder, mode) || !temporary.write(bytes) || !temporary.finish() ||
        !temporary.renameOver(target))
        return systemReason(errno);
    // The rename itself reaches the disk with the folder; where the folder cannot be synced
    // (some file systems refuse), the file is whole all the same.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

QString failureMessage(const QString& what, const QString& path, const QString& reason)
{
    return QStringLiteral("%1 could not be saved to \"%2\": %3.")
        .arg(what, QFileInfo(path).fileName(), reason);
}

bool saveWhole(const QString& path, const QByteArray& bytes, const QString& what)
{
    const QString reason = writeWhole(path, bytes);
    if (reason.isEmpty()) return true;
    platform().message(failureMessage(what, path, reason));
    return false;
}

} // namespace FileWrite
