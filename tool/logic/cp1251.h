#pragma once
// Windows-1251, the code page of the tool's Russian data, decoded for display.

#include <QByteArray>
#include <QString>

// The text of `bytes` read as Windows-1251; the one unassigned byte (0x98) gives U+0098.
QString decodeWindows1251(const QByteArray &bytes);
