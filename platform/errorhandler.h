#pragma once
// The one default handler that every bound handler runs under: a failure shows
// its message in a box captioned with the application title, the handler is
// abandoned and the program goes on. No exception ever crosses the event loop.

#include "platform/core/error.h"

#include <QString>

#include <exception>
#include <utility>

namespace platform {

// The application title the system shows for the program; the default handler's
// boxes carry it as their caption. (Not Qt's display name, which X11 appends to
// every window title.)
void setApplicationTitle(const QString &title);
QString applicationTitle();

// Shows the failure held in `failure` the way the default handler does.
void showFailure(const std::exception_ptr &failure) noexcept;

// Runs `fn` under the default handler.
template <class F>
void guarded(F &&fn) noexcept
{
    try {
        std::forward<F>(fn)();
    } catch (...) {
        showFailure(std::current_exception());
    }
}

// A slot for connect() that runs the member handler under the default handler.
template <class Obj, class... Args>
auto guard(Obj *obj, void (Obj::*handler)(Args...))
{
    return [obj, handler](Args... args) { guarded([&] { (obj->*handler)(args...); }); };
}

} // namespace platform
