// The include scan: any include file gives lists that run parallel, and every
// native line's texts are parts of that line.
#include "editor/logic/nativescan.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    nativescan::IncludeLists lists;
    nativescan::appendIncludeFile(lists, QStringLiteral("fuzz.inc"), data, true);
    const qsizetype natives = lists.items.size();
    if (lists.rows.size() != lists.statusTexts.size() || lists.inserts.size() != natives
        || lists.names.size() != natives || lists.hints.size() != natives)
        std::abort();

    const QString text = nativescan::decodeInclude(data);
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = nativescan::trimControls(raw);
        if (!nativescan::isNativeLine(line))
            continue;
        const nativescan::NativeDecl decl = nativescan::parseNative(line);
        if (!line.contains(decl.parameterText) || decl.completionName.size() > line.size())
            std::abort();
    }
    for (const QString &delimiter : {QStringLiteral(" "), QStringLiteral("("), QStringLiteral("ab")})
        for (int n = -1; n < 5; ++n)
            if (!text.contains(nativescan::getToken(text, n, delimiter)))
                std::abort();
    return 0;
}
