// A script's load and save: read in pieces it gives the text read whole gives,
// from a file as from memory; encoded and read again it gives the same text;
// and in a line-break style of its own, every byte comes back in every code page.
// The first byte picks the code page and where the pieces are cut.
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/core/scriptfile.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace {

using namespace platform;

struct Loaded {
    ScriptForm form;
    QByteArray text;
};

// The control's text of `data` cut into pieces of at most `piece` bytes.
Loaded load(const QByteArray &data, qsizetype piece)
{
    const Utf8Table table(systemCodePage());
    TextScan scan(table);
    for (qsizetype at = 0; at < data.size(); at += piece)
        scan.add(data.constData() + at, qMin(piece, data.size() - at));
    Loaded loaded{scriptForm(scan, systemCodePage()), {}};
    ScriptFeed feed(scan, table, [&loaded](const char *p, qsizetype n) { loaded.text.append(p, n); });
    for (qsizetype at = 0; at < data.size(); at += piece)
        feed.add(data.constData() + at, qMin(piece, data.size() - at));
    return loaded;
}

bool sameForm(const ScriptForm &a, const ScriptForm &b)
{
    return a.lineBreak == b.lineBreak && a.utf8 == b.utf8 && a.ascii == b.ascii && a.oneEmptyLine == b.oneEmptyLine
           && a.codePage == b.codePage && a.textSize == b.textSize;
}

// Every line ended by the one style the file records.
bool uniformLineBreaks(const QByteArray &data, LineBreak style)
{
    const QByteArray eol = lineBreakBytes(style);
    if (!data.isEmpty() && !data.endsWith(eol))
        return false;
    QByteArray only = data;
    only.replace(eol, QByteArray());
    return !only.contains('\r') && !only.contains('\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size == 0)
        return 0;
    static const int pages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};
    setSystemCodePage(pages[bytes[0] % 10]);
    const qsizetype piece = 1 + bytes[0] / 10;   // 1 to 26 bytes
    const QByteArray data(reinterpret_cast<const char *>(bytes) + 1, qsizetype(size - 1));

    const Loaded whole = load(data, qMax(qsizetype(1), data.size()));
    const Loaded pieces = load(data, piece);
    if (pieces.text != whole.text || !sameForm(pieces.form, whole.form))
        std::abort();
    if (whole.text.size() > whole.form.textSize || whole.text.contains('\r'))
        std::abort();

    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz-scriptfile-%1.pwn").arg(::getpid());
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
            std::abort();
    }
    QByteArray read;
    const ScriptForm form = readScript(path, {[&read](const ScriptForm &) { read.clear(); },
                                              [&read](const char *p, qsizetype n) { read.append(p, n); }});
    if (read != whole.text || !sameForm(form, whole.form))
        std::abort();

    ScriptBytes saved;
    try {
        saved = encodeScript(whole.text, whole.form, path);
    } catch (const Error &) {
        std::abort();   // nothing typed: every character came from the file
    }
    if (uniformLineBreaks(data, whole.form.lineBreak) && saved.bytes != data)
        std::abort();
    const Loaded again = load(saved.bytes, piece);
    if (again.text != whole.text)
        std::abort();
    return 0;
}
