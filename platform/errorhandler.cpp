/*
 * Keeps the application title in a function-local static and turns a stored exception into an
 * error box: an Error gives its message, a standard exception its what() text, anything else a
 * fixed text.
 */
#include "errorhandler.h"

#include "dialogs.h"


namespace platform {

namespace {
QString &titleStore()
{
    static QString title;
    return title;
}
} // namespace

void setApplicationTitle(const QString &title)
{
    titleStore() = title;
}

QString applicationTitle()
{
    return titleStore();
}

void showFailure(const std::exception_ptr &failure) noexcept
{
    QString text;
    // Rethrowing lets the handlers below match the held exception by its type.
    try {
        std::rethrow_exception(failure);
    } catch (const Error &e) {
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown failure.");
    }
    try {
        MessageRequest box;
        box.caption = applicationTitle();
        box.text = text;
        box.icon = MessageIcon::Error;
        box.buttons = mbOK;
        messageBox(boxOwner(nullptr), box);
    } catch (...) {
        // Nothing sensible is left to do if the box itself fails.
    }
}

} // namespace platform
