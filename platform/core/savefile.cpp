#include "savefile.h"

#include "regularfile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

bool saveWholeFile(const QString &path, const QByteArray &data, QString *reason)
{
    const auto fail = [&](const QString &why) {
        *reason = why;
        return false;
    };

    QByteArray target = QFile::encodeName(path);
    if (const int error = resolveLinks(target))
        return fail(systemReason(error));
    // A link whose target's name is not text that Qt can name cannot be
    // written without landing on some other path.
    const QString name = QFile::decodeName(target);
    if (QFile::encodeName(name) != target)
        return fail(systemReason(EILSEQ));

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return fail(systemReason(errno));
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return fail(systemReason(EISDIR));
        if (!S_ISREG(old.st_mode))
            return fail(notRegularReason());
        // Replacing a file by renaming needs no right to the file itself; the
        // file's own rights decide, for root too (who passes access()).
        if (::access(target.constData(), W_OK) != 0)
            return fail(systemReason(errno));
        if ((old.st_mode & 0222) == 0)
            return fail(systemReason(EACCES));
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : slash == 0 ? QByteArray("/") : QByteArray(".");
    // Written in place, a file cut short by the size limit would be lost, so
    // that case is refused before the file is touched.
    struct rlimit limit {};
    if (exists && ::access(folder.constData(), W_OK) != 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0
        && limit.rlim_cur != RLIM_INFINITY && quint64(data.size()) > quint64(limit.rlim_cur))
        return fail(systemReason(EFBIG));

    const FileSizeSignalIgnored ignored;
    QSaveFile file(name);
    file.setDirectWriteFallback(exists);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    const int fd = file.handle();
    if (exists) {
        // Keeping another owner needs root; not keeping it is no reason to fail.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail(systemReason(errno));
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0)
            return fail(systemReason(errno));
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
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace platform
