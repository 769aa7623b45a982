#include "sections.h"

SectionRead readSection(platform::TextFile &file, const QByteArray &marker, QByteArrayList &body)
{
    QByteArray line;
    for (;;) {
        if (file.atEnd())
            return SectionRead::EndOfFile;
        if (!file.readLine(line))
            return SectionRead::Failed;
        if (line == marker)
            break;
    }
    for (;;) {
        if (file.atEnd())
            return SectionRead::EndOfFile;
        if (!file.readLine(line))
            return SectionRead::Failed;
        if (line == SectionEndLine)
            return SectionRead::Complete;
        body.append(line);
    }
}
