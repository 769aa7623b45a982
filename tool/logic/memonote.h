#pragma once
// The line that ends a memo's text when part of the text was left out.

#include <QString>

// One Russian line saying how many bytes were not shown.
QString omittedNote(qsizetype bytes);
