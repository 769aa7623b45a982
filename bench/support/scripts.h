#pragma once
// Script files the benchmarks open, written once per folder and size.

#include <QString>

// A plain script of `megabytes` MiB of CR LF lines in `folder`.
QString plainScript(const QString &folder, int megabytes);
