#include "scriptfile.h"

#include "error.h"
#include "regularfile.h"
#include "wholefile.h"

#include <QHashFunctions>
#include <QList>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ScriptForm scriptForm(const TextScan &scan, const CodePage &page)
{
    ScriptForm form;
    form.lineBreak = scan.hasCr() && !scan.hasLf()   ? LineBreak::CR
                     : scan.hasLf() && !scan.hasCr() ? LineBreak::LF
                                                     : LineBreak::CRLF;
    form.ascii = scan.isAscii();
    form.utf8 = scan.isUtf8();
    // A line break at the very end adds no empty line; a file of one line break holds one empty line.
    form.oneEmptyLine = scan.size() > 0 && scan.textSize() == 0;
    form.codePage = &page;
    // CR LF becomes one LF, so this is at most what follows.
    form.textSize = form.ascii || form.utf8 ? scan.textSize() : scan.codePageTextSize();
    return form;
}

ScriptFeed::ScriptFeed(const TextScan &scan, const Utf8Table &table, TextSink sink)
    : m_left(scan.textSize())
{
    const bool codePage = !scan.isAscii() && !scan.isUtf8();
    if (codePage || scan.hasCr())
        m_feeder.emplace(codePage ? &table : nullptr, std::move(sink));
    else
        m_sink = std::move(sink);
}

void ScriptFeed::add(const char *piece, qsizetype size)
{
    const qsizetype take = qMin(size, m_left);
    if (take <= 0)
        return;
    m_left -= take;
    if (m_feeder)
        m_feeder->add(piece, take);
    else
        m_sink(piece, take);
}

ScriptForm readScript(const QString &path, const ScriptSink &sink)
{
    const auto fail = [&path](const QString &reason) { return Error(openFailure(path, reason)); };
    QString reason;
    const int fd = openRegularFile(path, &reason);
    if (fd < 0)
        throw fail(reason);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    const auto systemFail = [&fail](int error) { return fail(QString::fromLocal8Bit(std::strerror(error))); };

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw systemFail(errno);
    if (st.st_size > MaxFileSize)
        throw systemFail(EFBIG);

    // Two passes through one reused buffer, never a whole copy of the file:
    // the first learns what the text is, the second feeds it. A piece this
    // small stays in the cache between the read and the scan or feed.
    const qsizetype piece = qBound(qsizetype(4096), qsizetype(st.st_size) + 1, qsizetype(1) << 18);
    QByteArray buffer(piece, Qt::Uninitialized);
    struct Read {
        qsizetype size = 0;
        size_t hash = 0;
    };
    const auto pass = [&](const auto &use) {
        if (::lseek(fd, 0, SEEK_SET) != 0)
            throw systemFail(errno);
        Read read;
        while (true) {
            qsizetype have = 0;
            while (have < piece) {
                const ssize_t n = ::read(fd, buffer.data() + have, size_t(piece - have));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    throw systemFail(errno);
                if (n == 0)
                    break;
                have += n;
            }
            read.size += have;
            if (read.size > MaxFileSize)
                throw systemFail(EFBIG);
            if (have == 0)
                break;
            read.hash = qHashBits(buffer.constData(), size_t(have), read.hash);
            use(buffer.constData(), have);
            if (have < piece)
                break;
        }
        return read;
    };

    const CodePage &page = systemCodePage();
    const Utf8Table table(page);
    // What the first pass learnt must describe what the second fed; a file
    // being written meanwhile is read again, and refused if it keeps changing.
    for (int attempt = 1;; ++attempt) {
        TextScan scan(table);
        const Read first = pass([&scan](const char *piece, qsizetype size) { scan.add(piece, size); });
        const ScriptForm form = scriptForm(scan, page);
        sink.start(form);
        ScriptFeed feed(scan, table, sink.append);
        const Read second = pass([&feed](const char *piece, qsizetype size) { feed.add(piece, size); });
        if (second.size == first.size && second.hash == first.hash)
            return form;
        if (attempt == 3)
            throw fail(QStringLiteral("It changed while it was read"));
    }
}

ScriptBytes encodeScript(QByteArrayView text, const ScriptForm &form, const QString &path)
{
    const char *buffer = text.data();
    const qsizetype length = text.size();
    if (length == 0)
        return {form.oneEmptyLine ? lineBreakBytes(form.lineBreak) : QByteArray(), form.utf8};
    if (form.utf8 || firstHighByte(buffer, length) == length)
        return {joinLines(buffer, length, form.lineBreak), form.utf8};
    ScriptBytes out;
    qsizetype bad = 0;
    if (encodeLines(buffer, length, form.lineBreak, *form.codePage, out.bytes, bad))
        return out;
    if (form.ascii) {
        // Nothing but ASCII came from the file, so UTF-8 loses none of it.
        return {joinLines(buffer, length, form.lineBreak), true};
    }
    const int size = qMax(1, utf8LeadLength(static_cast<unsigned char>(buffer[bad])));
    const QString character = QString::fromUtf8(buffer + bad, qMin(qsizetype(size), length - bad));
    const qsizetype line = QByteArrayView(buffer, bad).count('\n') + 1;
    throw Error(QStringLiteral("Cannot save file \"%1\". Line %2 holds \"%3\" (U+%4), which the script's code page, "
                               "Windows-%5, cannot store.")
                    .arg(path)
                    .arg(line)
                    .arg(character)
                    .arg(QString::number(character.toUcs4().value(0, 0xFFFD), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                    .arg(form.codePage->number()));
}

ScriptForm writeScript(const QString &path, QByteArrayView text, const ScriptForm &form)
{
    const ScriptBytes out = encodeScript(text, form, path);
    writeWholeFile(path, out.bytes);
    // From now on the script is what the file holds.
    ScriptForm now = form;
    if (out.utf8)
        now.utf8 = true;
    else if (!form.utf8)
        now.ascii = firstHighByte(out.bytes.constData(), out.bytes.size()) == out.bytes.size();
    return now;
}

} // namespace platform
