#pragma once
// The named sections of data.ttl: a section opens at a line that is exactly its
// marker and closes at the next line of exactly ten equals signs.

#include "platform/core/memolimit.h"
#include "platform/core/textfile.h"

#include <QByteArray>
#include <QByteArrayList>

// The file the tool reads its sections from, by its bare name in the current folder.
inline const QString DataFileName = QStringLiteral("data.ttl");

// The line that closes every section.
inline const QByteArray SectionEndLine = QByteArrayLiteral("==========");

enum class SectionRead {
    Complete,   // the end line was read
    EndOfFile,  // the file ended before the marker or before the end line
    Failed,     // a read failed; file.errorString() tells why
};

// How much of a section's body is kept for the memo; the rest is read past and counted.
struct SectionLimit {
    qsizetype maxBytes = platform::MemoMaxBytes;    // the whole body, line breaks included
    qsizetype maxLine = platform::MemoMaxLineBytes; // one line
    qsizetype maxLines = platform::MemoMaxLines;
};

// Reads on from where `file` stands to the first line equal to `marker`, then
// appends the lines up to the end line to `body`, within `limit`. `omitted`
// (when given) receives the number of bytes of the body that were left out.
SectionRead readSection(platform::TextFile &file, const QByteArray &marker, QByteArrayList &body,
                        qsizetype *omitted = nullptr, SectionLimit limit = {});
