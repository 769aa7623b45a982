// Go to: any typed text gives a number without overflow, and a number read
// reads again the same from its decimal form.
#include "editor/logic/gotoline.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const int n = gotoline::lineNumberFromText(text);
    if (n != 0 && gotoline::lineNumberFromText(QString::number(n)) != n)
        std::abort();
    if (n != 0 && gotoline::lineNumberFromText(QStringLiteral("  ") + text) != n)
        std::abort();
    return 0;
}
