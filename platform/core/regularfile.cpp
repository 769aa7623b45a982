/*
 * Opens files for reading only after fstat on the open descriptor shows a regular file, so the
 * type that was checked is that of the file actually read. The descriptor-returning
 * openRegularFile is the base for the other two functions: the QFile overload hands the descriptor
 * to QFile, and readRegularFile reads through it into one growing buffer. Every failure closes the
 * descriptor it opened and sets `*reason`, mostly to the system's text for an errno.
 */
#include "regularfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemReason(int error)
{
    // strerror gives text in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString notRegularReason()
{
    return QStringLiteral("not a regular file");
}

int openRegularFile(const QString &path, QString *reason)
{
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; it is
    // cleared once the file is known to be regular, where it means nothing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = systemReason(errno);
        return -1;
    }
    struct stat st {};
    // The check uses the descriptor, not the path, so a path swapped after the open cannot pass a
    // different file.
    if (::fstat(fd, &st) != 0) {
        *reason = systemReason(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *reason = S_ISDIR(st.st_mode) ? systemReason(EISDIR) : notRegularReason();
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        *reason = systemReason(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool openRegularFile(QFile &file, const QString &path, QString *reason)
{
    file.close();
    const int fd = openRegularFile(path, reason);
    if (fd < 0)
        return false;
    // With AutoCloseHandle, QFile closes the descriptor once it holds it; when QFile refuses it,
    // it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *reason = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<QByteArray> readRegularFile(const QString &path, QString *reason, qsizetype maxSize)
{
    const int fd = openRegularFile(path, reason);
    if (fd < 0)
        return std::nullopt;
    const auto fail = [&](const QString &why) -> std::optional<QByteArray> {
        *reason = why;
        ::close(fd);
        return std::nullopt;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(systemReason(errno));
    // The size the file claims is checked before any memory is reserved.
    if (st.st_size > maxSize)
        return fail(systemReason(EFBIG));
    QByteArray data;
    try {
        // One byte more than the size shows whether the file grew meanwhile.
        data.resize(qsizetype(st.st_size) + 1);
        qsizetype have = 0;
        while (true) {
            if (have == data.size()) {
                if (have > maxSize)
                    return fail(systemReason(EFBIG));
                // Growth is half the bytes so far, but at least 64 KiB, and never past maxSize +
                // 1, so the check above still sees one byte too many. With 100 KiB read the buffer
                // grows by 64 KiB.
                data.resize(qMin<qsizetype>(maxSize + 1, have + qMax<qsizetype>(have / 2, 64 * 1024)));
            }
            // A single read asks for at most 1 GiB.
            const ssize_t n = ::read(fd, data.data() + have, size_t(qMin<qsizetype>(data.size() - have, 1 << 30)));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return fail(systemReason(errno));
            }
            if (n == 0)
                break;
            have += n;
        }
        if (have > maxSize)
            return fail(systemReason(EFBIG));
        data.truncate(have);
    } catch (const std::bad_alloc &) {
        return fail(systemReason(ENOMEM));
    }
    ::close(fd);
    return data;
}

} // namespace platform
