#pragma once
// Scripts read into the editor control's text and written back from it. The
// control holds UTF-8 with LF line breaks and no final one. A script that
// holds bytes above 0x7F and is valid UTF-8 is UTF-8 text; any other is text
// in the system's code page. A script never edited writes back byte for byte.

#include "codepage.h"
#include "scriptbytes.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

// How a script is stored, as read (or as a new text starts).
struct ScriptForm {
    LineBreak lineBreak = LineBreak::CRLF;
    bool utf8 = false;
    // No byte above 0x7F: a character the code page cannot store makes it UTF-8.
    bool ascii = true;
    // The text cannot tell no lines from one empty line; an empty text saves
    // as the file it came from held it.
    bool oneEmptyLine = false;
    const CodePage *codePage = &systemCodePage();
    // At most the bytes of text that follow.
    qsizetype textSize = 0;
};

// Where a read hands the text: start() before the first piece, and again when
// the file changed while it was read and its text starts over.
struct ScriptSink {
    std::function<void(const ScriptForm &form)> start;
    TextSink append;
};

// The form of a file's bytes, as `scan` learnt them in `page`.
ScriptForm scriptForm(const TextScan &scan, const CodePage &page);

// Hands the text of the file `scan` learnt to `sink`, a piece at a time as
// the file arrives again: without the final line break, with every line break
// as LF and code-page bytes as UTF-8.
class ScriptFeed {
public:
    ScriptFeed(const TextScan &scan, const Utf8Table &table, TextSink sink);
    void add(const char *piece, qsizetype size);

private:
    TextSink m_sink;
    std::optional<TextFeeder> m_feeder;
    qsizetype m_left;   // file bytes of text yet to come
};

// Reads the script at `path`, which must be a regular file, in the system's
// code page: two passes through one small buffer, never a whole copy. A file
// that changes between the passes is read again, and refused if it keeps
// changing. Raises platform::Error naming the path and the reason; whatever
// the sink was handed by then is no text of the file.
ScriptForm readScript(const QString &path, const ScriptSink &sink);

// What a save of the control's `text` writes for a script of `form`, and
// whether that is UTF-8. A character an 8-bit script's code page cannot store
// raises platform::Error naming it, its line and the code page.
struct ScriptBytes {
    QByteArray bytes;
    bool utf8 = false;
};
ScriptBytes encodeScript(QByteArrayView text, const ScriptForm &form, const QString &path);

// Writes `text` to `path` as encodeScript gives it, whole or not at all; the
// form the file now has. Raises platform::Error, the old file as it was.
ScriptForm writeScript(const QString &path, QByteArrayView text, const ScriptForm &form);

} // namespace platform
