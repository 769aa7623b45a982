#pragma once
// The platform's modal boxes and common dialogs. Programs get the real Qt
// dialogs; tests install a DialogSeam that answers them without showing anything.

#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace platform {

// Modal results, numbered as the system numbers them.
enum ModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11,
};

// Buttons of a message box, combined with |.
enum MessageButton : int { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };

enum class MessageIcon { None, Information, Warning, Error, Question };

struct MessageRequest {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    int buttons = mbOK;
    int defaultButton = 0;   // a MessageButton; 0: the first one
    int escapeResult = 0;    // the ModalResult of Escape or the close box; 0: Cancel if offered, else the only button
};

struct FileDialogRequest {
    enum Kind { Open, Save } kind = Open;
    QString title;
    QString filter;        // the system's form: "Text (*.txt)|*.txt|All Files (*.*)|*.*"
    QString folder;        // where the dialog starts; empty: the working folder
    QString fileName;      // the initial name
    QString defaultExt;    // without the dot; added to a name typed without an extension
};

struct InputRequest {
    QString caption;
    QString prompt;
    QString initial;
};

// Shows a message box; returns the ModalResult of the button chosen.
int messageBox(QWidget *parent, const MessageRequest &request);

// The window an error box belongs over: the modal window in front (a box under
// it could not be reached), else `fallback`.
QWidget *boxOwner(QWidget *fallback);

// Shows an open or save dialog; the chosen full path, or nothing when cancelled.
std::optional<QString> fileDialog(QWidget *parent, const FileDialogRequest &request);

// The input box; the text entered, or nothing when cancelled.
std::optional<QString> inputBox(QWidget *parent, const InputRequest &request);

// The font dialog, opened on the family that draws `initial`; the font chosen, or
// nothing when cancelled. A family left as shown comes back as `initial` names it.
std::optional<QFont> fontDialog(QWidget *parent, const QFont &initial);

// Shows one of the program's own dialogs modally and returns its result code.
int execModal(QDialog &dialog);

// The system's "asterisk" sound.
void beep();

// Answers for tests. An unset member falls back to the real dialog.
struct DialogSeam {
    std::function<int(const MessageRequest &)> message;
    std::function<std::optional<QString>(const FileDialogRequest &)> file;
    std::function<std::optional<QString>(const InputRequest &)> input;
    std::function<std::optional<QFont>(const QFont &)> font;
    std::function<int(QDialog &)> modal;   // the dialog is shown, not modal; the seam drives it and returns the result
    std::function<void()> beep;
};

// Installs `seam` (not owned); nullptr restores the real dialogs.
void setDialogSeam(DialogSeam *seam);

} // namespace platform
