/*
 * Implements TextFile's buffered line reading over a descriptor from openRegularFile. fill() loads
 * one 64 KiB buffer at a time. readLine scans that buffer for LF, taking bytes across refills
 * until a line ends, and atEnd refills only once the buffer is spent. m_pos and m_len bound the
 * unread part of the buffer, and m_eof stops further reads once the system reports the end or a
 * Ctrl+Z cuts a chunk short. Every failure goes through fail(), which records what errorString()
 * returns and yields false.
 */
#include "textfile.h"

#include "regularfile.h"


#include <algorithm>
#include <cerrno>
#include <limits>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

// The size of the one read buffer; a line longer than this is gathered over several fills.
constexpr qsizetype ChunkSize = 64 * 1024;
constexpr char CtrlZ = 26;

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

TextFile::~TextFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TextFile::fail(const QString &action, const QString &reason)
{
    m_error = QStringLiteral("Unable to %1 %2: %3").arg(action, m_path, reason);
    return false;
}

bool TextFile::open(const QString &path)
{
    if (m_fd >= 0)
        return fail(QStringLiteral("open"), QStringLiteral("the file is already open"));
    m_path = path;
    QString reason;
    const int fd = openRegularFile(path, &reason);
    if (fd < 0)
        return fail(QStringLiteral("open"), reason);
    m_fd = fd;
    m_buffer.resize(ChunkSize);
    m_pos = m_len = 0;
    m_eof = false;
    return true;
}

bool TextFile::close()
{
    if (m_fd < 0)
        return fail(QStringLiteral("close"), QStringLiteral("the file is not open"));
    const int fd = m_fd;
    // The object counts as closed before ::close runs, so even a failed close leaves m_fd at -1
    // and the destructor never closes the descriptor a second time.
    m_fd = -1;
    m_pos = m_len = 0;
    m_eof = false;
    // A close interrupted by a signal has still released the descriptor on Linux.
    if (::close(fd) != 0 && errno != EINTR)
        return fail(QStringLiteral("close"), systemReason(errno));
    return true;
}

bool TextFile::fill()
{
    ssize_t got;
    do {
        got = ::read(m_fd, m_buffer.data(), size_t(m_buffer.size()));
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return fail(QStringLiteral("read"), systemReason(errno));
    m_pos = 0;
    m_len = got;
    if (got == 0) {
        m_eof = true;
    } else if (const void *z = std::memchr(m_buffer.constData(), CtrlZ, size_t(got))) {
        // The bytes from the Ctrl+Z on are cut off and m_eof is set, so the descriptor is never
        // read again; e.g. a 100-byte read with Ctrl+Z at offset 40 leaves m_len at 40.
        m_len = static_cast<const char *>(z) - m_buffer.constData();
        m_eof = true;
    }
    return true;
}

bool TextFile::atEnd()
{
    if (m_fd < 0)
        return false;
    // A fill that meets a Ctrl+Z as the chunk's first byte leaves the buffer empty but sets m_eof,
    // so the loop ends there too.
    while (m_pos == m_len && !m_eof) {
        if (!fill())
            return false;
    }
    return m_pos == m_len;
}

bool TextFile::readLine(QByteArray &line)
{
    // The largest qsizetype as the cap means the cap is never reached and nothing is counted as
    // dropped.
    return readLine(line, std::numeric_limits<qsizetype>::max(), nullptr);
}

bool TextFile::readLine(QByteArray &line, qsizetype maxKeep, qsizetype *dropped)
{
    line.resize(0);   // keeps the buffer for the next line
    qsizetype skipped = 0;
    if (dropped)
        *dropped = 0;
    if (m_fd < 0)
        return fail(QStringLiteral("read"), QStringLiteral("the file is not open"));
    // Takes the bytes of the line into `line`, every CR dropped (the one before an
    // LF ends the line with it, any other stands alone), up to `maxKeep` of the
    // others, and counts the rest: a capped read keeps the start of what a whole read gives.
    const auto take = [&](const char *start, qsizetype count) {
        const char *const end = start + count;
        while (start < end && line.size() < maxKeep) {
            const auto *cr = static_cast<const char *>(std::memchr(start, '\r', size_t(end - start)));
            const char *stop = cr ? cr : end;
            // With maxKeep 5 and the bytes "ab\rcdefg": "ab" is kept, the CR skipped, "cde" kept,
            // the line is full, and the remaining "fg" adds 2 to skipped.
            const qsizetype keep = std::min<qsizetype>(stop - start, maxKeep - line.size());
            line.append(start, keep);
            start += keep;
            if (start == cr)
                ++start;
        }
        skipped += (end - start) - std::count(start, end, '\r');
    };
    for (;;) {
        if (m_pos == m_len) {
            // At the end, with nothing taken, the line stays empty and the call still succeeds: a
            // read past the end gives an empty line.
            if (m_eof)
                break;
            if (!fill())
                return false;
            continue;
        }
        const char *start = m_buffer.constData() + m_pos;
        const auto *lf = static_cast<const char *>(std::memchr(start, '\n', size_t(m_len - m_pos)));
        if (!lf) {
            // take drops every CR wherever it falls, so a CR LF split across two fills still ends
            // the line without a stray CR.
            take(start, m_len - m_pos);
            m_pos = m_len;
            continue;
        }
        take(start, lf - start);
        // Moves past the LF so the next call starts on the following line.
        m_pos += lf - start + 1;
        break;
    }
    if (dropped)
        *dropped = skipped;
    return true;
}

} // namespace platform
