#pragma once
// A program run hidden with everything it prints captured.

#include "memolimit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Starts command[0] (a path, never looked up on the search path, no shell) with
// the rest of `command` as its arguments, in `workDir` ("" keeps the current
// folder). Its standard output and standard error share one pipe; its standard
// input is ours; it inherits no other descriptor. The output is taken in chunks
// of at most 255 bytes, each ending at its first zero byte, with window messages
// handled while reading and while waiting; returns after the program has ended.
// The pipe is read to its end, but `output` holds only what a HeadTailLimiter
// with `limits` keeps of it.
// False, with `output` empty, when the program could not be started.
bool RunCaptured(const QStringList &command, const QString &workDir, HeadTailLimiter &output,
                 OutputLimits limits = {});

} // namespace platform
