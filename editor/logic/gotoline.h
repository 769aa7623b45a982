#pragma once
// The Go to command's reading of the typed line number.

#include <QString>

namespace gotoline {

// The whole text as a 32-bit integer: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x" or "0x" (either case).
// Anything else, a trailing blank included, or a value out of range gives 0.
int lineNumberFromText(const QString &text);

} // namespace gotoline
