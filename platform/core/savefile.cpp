#include "savefile.h"

#include "regularfile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// QSaveFile writes through symbolic links and keeps the old file's mode; what
// it lacks is kept here: the owner, links whose target's name is no text, a
// refusal of what is no writable regular file, and an in-place write that puts
// the old bytes back when it fails.

namespace platform {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where a write really goes: through symbolic links to the file they name,
// which need not exist yet. 0 or the errno of a loop or unreadable link.
int resolveLinks(QByteArray &path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return errno;
        if (n >= target.size())
            return ENAMETOOLONG;
        target.truncate(n);
        if (!target.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash >= 0)
                target.prepend(path.left(slash + 1));
        }
        path = target;
    }
    return ELOOP;
}

// A write beyond the file-size limit then fails with EFBIG instead of the
// signal ending the program; the old disposition returns afterwards, so
// programs started later get the system's default.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &m_old);
    }
    ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &m_old, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
    FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;

private:
    struct sigaction m_old {};
};

// Writes all of `bytes` at `offset`; 0 or the errno, with `done` the bytes
// that reached the file.
int writeAt(int fd, const char *bytes, qint64 size, qint64 offset, qint64 *done)
{
    *done = 0;
    while (*done < size) {
        const ssize_t n = ::pwrite(fd, bytes + *done, size_t(size - *done), off_t(offset + *done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        *done += n;
    }
    return 0;
}

int readAll(int fd, QByteArray *bytes, qint64 size)
{
    bytes->resize(qsizetype(size));
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes->data() + done, size_t(size - done), off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes->truncate(qsizetype(done));
    return 0;
}

// For a folder that refuses a temporary file. The new size is reserved before
// a byte changes, so a full disk or the size limit is met while the old file
// is untouched; a write that fails later gets the old bytes back.
int writeInPlace(const QByteArray &target, const QByteArray &data)
{
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st {};
    QByteArray old;
    int error = ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : readAll(fd, &old, st.st_size);
    if (error) {
        ::close(fd);
        return error;
    }
    const qint64 oldSize = old.size();
    const qint64 newSize = data.size();
    qint64 written = 0;
    if (newSize > oldSize)
        error = ::posix_fallocate(fd, 0, off_t(newSize));
    if (!error)
        error = writeAt(fd, data.constData(), newSize, 0, &written);
    if (!error && newSize < oldSize && ::ftruncate(fd, off_t(newSize)) != 0)
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (error) {
        qint64 restored = 0;
        writeAt(fd, old.constData(), qMin(written, oldSize), 0, &restored);
        [[maybe_unused]] const int cut = ::ftruncate(fd, off_t(oldSize));
        ::fsync(fd);
    }
    ::close(fd);
    return error;
}

// What a save of `path` would meet, found without touching it: the file the
// links lead to, whether it exists (with its status), or the system's reason
// for refusing it.
struct Target {
    QByteArray bytes;
    QString name;
    bool exists = false;
    struct stat status {};
    QString refusal;
};

Target examine(const QString &path)
{
    Target t;
    t.bytes = QFile::encodeName(path);
    if (const int error = resolveLinks(t.bytes)) {
        t.refusal = systemReason(error);
        return t;
    }
    // Qt would follow a link whose target's name is not text to some other
    // path and create a file there.
    t.name = QFile::decodeName(t.bytes);
    if (QFile::encodeName(t.name) != t.bytes) {
        t.refusal = systemReason(EILSEQ);
        return t;
    }
    t.exists = ::stat(t.bytes.constData(), &t.status) == 0;
    if (!t.exists) {
        if (errno != ENOENT)
            t.refusal = systemReason(errno);
        return t;
    }
    if (S_ISDIR(t.status.st_mode))
        t.refusal = systemReason(EISDIR);
    else if (!S_ISREG(t.status.st_mode))
        t.refusal = notRegularReason();
    // Replacing a file by renaming needs no right to the file itself; the
    // file's own rights decide, for root too (who passes access()).
    else if (::access(t.bytes.constData(), W_OK) != 0)
        t.refusal = systemReason(errno);
    else if ((t.status.st_mode & 0222) == 0)
        t.refusal = systemReason(EACCES);
    return t;
}

QByteArray folderOf(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash > 0 ? file.left(slash) : slash == 0 ? QByteArray("/") : QByteArray(".");
}

} // namespace

bool canSaveWholeFile(const QString &path, QString *reason)
{
    const Target target = examine(path);
    if (!target.refusal.isEmpty()) {
        *reason = target.refusal;
        return false;
    }
    // An existing file can be written in place where the folder is locked.
    if (!target.exists && ::access(folderOf(target.bytes).constData(), W_OK | X_OK) != 0) {
        *reason = systemReason(errno);
        return false;
    }
    return true;
}

bool saveWholeFile(const QString &path, const QByteArray &data, QString *reason)
{
    const auto fail = [&](const QString &why) {
        *reason = why;
        return false;
    };

    const Target examined = examine(path);
    if (!examined.refusal.isEmpty())
        return fail(examined.refusal);
    const QByteArray &target = examined.bytes;
    const QString &name = examined.name;
    const bool exists = examined.exists;
    const struct stat &old = examined.status;

    const FileSizeSignalIgnored ignored;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (!exists)
            return fail(file.errorString());
        if (const int error = writeInPlace(target, data))
            return fail(systemReason(error));
        return true;
    }
    if (exists) {
        // Keeping another owner needs root; not keeping it is no reason to fail.
        [[maybe_unused]] const int owned = ::fchown(file.handle(), old.st_uid, old.st_gid);
    }
    // Unbuffered, a refused write fails here with the system's errno at hand.
    errno = 0;
    if (file.write(data) != data.size()) {
        const int error = errno;
        file.cancelWriting();
        return fail(error ? systemReason(error) : file.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());

    // Makes the rename itself durable where the folder can be synced.
    const int dir = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace platform
