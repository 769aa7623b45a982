#include "process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace platform {

namespace {

// The output is taken in chunks of at most 255 bytes, and a zero byte ends its
// chunk. One read takes up to a pipe's worth and cuts it into the chunks that
// back-to-back 255-byte reads would have returned: a read system call per 255
// bytes alone costs several times what cat needs for the whole output.
constexpr qsizetype kChunk = 255;
constexpr qsizetype kReadSize = 64 * 1024;
// Window messages are handled at most this often while text streams in, and at
// this pace while the pipe is quiet.
constexpr int kPumpIntervalMs = 10;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Moves a pipe end above the standard three (with the editor's own standard
// descriptors closed, pipe() could hand out 0, 1 or 2), close-on-exec.
int aboveStandard(int fd)
{
    if (fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

// Starts the program with both output streams on `writeEnd`; the pid, or -1.
pid_t spawn(const QStringList &command, const QString &workDir, int writeEnd)
{
    std::vector<QByteArray> args;
    args.reserve(command.size());
    for (const QString &arg : command)
        args.push_back(QFile::encodeName(arg));
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Resolved before the child changes its folder.
    const QByteArray program = QFile::encodeName(QFileInfo(command.first()).absoluteFilePath());
    const QByteArray dir = QFile::encodeName(workDir);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!dir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.constData(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Drops from `size` bytes just read what the zero-byte rule drops: each chunk
// ends at its first zero byte. Returns the length kept, compacted in place.
qsizetype keepChunks(char *data, qsizetype size)
{
    if (!std::memchr(data, '\0', size_t(size)))
        return size;
    qsizetype kept = 0;
    for (qsizetype at = 0; at < size; at += kChunk) {
        const qsizetype length = std::min(kChunk, size - at);
        const void *zero = std::memchr(data + at, '\0', size_t(length));
        const qsizetype part = zero ? static_cast<const char *>(zero) - (data + at) : length;
        std::memmove(data + kept, data + at, size_t(part));
        kept += part;
    }
    return kept;
}

void pumpMessages()
{
    QCoreApplication::processEvents();
}

} // namespace

bool RunCaptured(const QStringList &command, const QString &workDir, HeadTailLimiter &output, OutputLimits limits)
{
    output = HeadTailLimiter(limits);
    if (command.isEmpty())
        return false;

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    Descriptor readEnd(aboveStandard(ends[0]));
    Descriptor writeEnd(aboveStandard(ends[1]));
    if (readEnd.get() < 0 || writeEnd.get() < 0)
        return false;

    const pid_t pid = spawn(command, workDir, writeEnd.get());
    // From here on only the child holds a write end, so the pipe ends when it does.
    writeEnd.reset();
    if (pid < 0)
        return false;

    // Non-blocking, so that a quiet compiler does not stop the windows painting.
    ::fcntl(readEnd.get(), F_SETFL, ::fcntl(readEnd.get(), F_GETFL) | O_NONBLOCK);
    const std::unique_ptr<char[]> buffer(new char[kReadSize]);
    QElapsedTimer sincePump;
    sincePump.start();
    for (;;) {
        const ssize_t n = ::read(readEnd.get(), buffer.get(), size_t(kReadSize));
        if (n > 0) {
            output.append(buffer.get(), keepChunks(buffer.get(), n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd ready{readEnd.get(), POLLIN, 0};
            ::poll(&ready, 1, kPumpIntervalMs);
        } else if (!(n < 0 && errno == EINTR)) {
            break;   // the last write end closed, or the read failed
        }
        if (sincePump.hasExpired(kPumpIntervalMs)) {
            pumpMessages();
            sincePump.restart();
        }
    }
    output.finish();
    pumpMessages();

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace platform
