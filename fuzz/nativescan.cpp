// The include scan: any include file gives texts that can all be read, and every
// native line's parts lie inside that line.
#include "editor/logic/nativescan.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    nativescan::IncludeScan scan;
    scan.appendFile(QStringLiteral("fuzz.inc"), data);
    // With no entries found, the scan must still have exactly three rows, since the bounds become
    // 3 to 3.
    if (scan.rowCount() < 3 || scan.rowCount() > scan.count() + 3)
        std::abort();
    // A size is never negative, so these tests only make every row's texts get built.
    for (int row = 0; row < scan.rowCount(); ++row)
        if (scan.statusText(row).size() < 0 || scan.row(row).size() < 0)
            std::abort();
    // Each entry's completion item must contain its own name and give a non-empty hint.
    for (int i = 0; i < scan.count(); ++i)
        if (!scan.completionItem(i).contains(scan.completionName(i)) || scan.hintText(i).isEmpty())
            std::abort();

    const QString text = nativescan::decodeInclude(data);
    // A span fits when it ends at or before the line's end; for example, start 2 and length 3 fit
    // a line of 5.
    const auto inside = [](const nativescan::Span &span, QStringView line) {
        return span.start >= 0 && span.length >= 0 && span.start + span.length <= line.size();
    };
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QStringView line = nativescan::trimControls(raw);
        if (!nativescan::isNativeLine(line))
            continue;
        const nativescan::NativeParts parts = nativescan::parseNative(line);
        if (!inside(parts.completionName, line) || !inside(parts.parameterText, line) || !inside(parts.listName, line))
            std::abort();
    }
    // Each token, for indices −1 to 4 and three delimiters, must appear in the text; an empty
    // token always passes.
    for (const QString &delimiter : {QStringLiteral(" "), QStringLiteral("("), QStringLiteral("ab")})
        for (int n = -1; n < 5; ++n)
            if (!text.contains(nativescan::GetToken(text, n, delimiter)))
                std::abort();
    return 0;
}
