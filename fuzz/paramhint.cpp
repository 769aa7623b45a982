// The hint scan: any line and caret gives a found call only for a listed name,
// with a parameter count no larger than the commas in the line.
#include "editor/logic/paramhint.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 2)
        return 0;
    static const QStringList names = {QStringLiteral("SetTimer"), QStringLiteral("printf"),
                                      QStringLiteral("\u00c0b_1"), QStringLiteral("SETTIMER"), QStringLiteral("x")};
    static const paramhint::NameIndex index(names);
    const QString line = QString::fromLatin1(reinterpret_cast<const char *>(bytes + 2), qsizetype(size - 2));
    const int caretX = (bytes[0] << 8 | bytes[1]) % (int(line.size()) + 3) - 1;
    const paramhint::Lookup hit = paramhint::findCall(line, caretX, index);
    if (!hit.found)
        return 0;
    if (hit.index < 0 || hit.index >= names.size() || paramhint::upperAscii(names[hit.index]) != hit.word)
        std::abort();
    if (hit.parameter < 0 || hit.parameter > line.count(QLatin1Char(',')))
        std::abort();
    return 0;
}
