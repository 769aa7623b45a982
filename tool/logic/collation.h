#pragma once
// The order of list captions: a locale-aware comparison fixed in the program,
// so that a sorted list reads the same whatever locale the system runs in.

#include <QString>

// True when `a` sorts before `b`.
bool captionLess(const QString &a, const QString &b);
