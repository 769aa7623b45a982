/*
 * Scans a text file for a marker line, then collects the section's lines until the end line,
 * within limits on total bytes, line length and line count. Each read asks for a bounded number of
 * bytes and reports how many were dropped, so an overlong line is never held whole. Bytes that are
 * not kept add to the omitted count.
 */
#include "sections.h"

#include <algorithm>

SectionRead readSection(platform::TextFile &file, const QByteArray &marker, QByteArrayList &body,
                        qsizetype *omitted, SectionLimit limit)
{
    QByteArray line;
    qsizetype dropped = 0;
    // Only a line as long as the marker can be it: a longer one is never held whole.
    for (;;) {
        if (file.atEnd())
            return SectionRead::EndOfFile;
        if (!file.readLine(line, marker.size() + 1, &dropped))
            return SectionRead::Failed;
        if (dropped == 0 && line == marker)
            break;
    }
    qsizetype kept = 0;
    qsizetype left = 0;
    const auto finish = [&](SectionRead result) {
        if (omitted)
            *omitted = left;
        return result;
    };
    for (;;) {
        if (file.atEnd())
            return finish(SectionRead::EndOfFile);
        // For example, with maxBytes 100 and 90 bytes kept, the next line gets 100 - 90 - 1 = 9
        // bytes. Once maxLines lines are held, room is 0.
        const qsizetype room = body.size() < limit.maxLines ? limit.maxBytes - kept - (body.isEmpty() ? 0 : 1)   // after the line break
                                                            : 0;
        const qsizetype keep = room > 0 ? std::min(limit.maxLine, room) : 0;
        // At least the end line's length plus one is read, so the end line is still told apart
        // from longer lines when nothing more is kept.
        if (!file.readLine(line, std::max(keep, SectionEndLine.size() + 1), &dropped))
            return finish(SectionRead::Failed);
        if (dropped == 0 && line == SectionEndLine)
            return finish(SectionRead::Complete);
        if (room <= 0) {
            // A line that is read past counts its read and dropped bytes, plus one for its line
            // break.
            left += line.size() + dropped + 1;
            continue;
        }
        if (line.size() > keep) {
            dropped += line.size() - keep;
            line.truncate(keep);
        }
        left += dropped;
        kept += line.size() + (body.isEmpty() ? 0 : 1);
        body.append(line);
    }
}
