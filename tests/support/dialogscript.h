#pragma once
// Scripted answers for the platform's modal boxes and dialogs. While an object
// lives it is the installed seam; every request is recorded, and each queue is
// answered from its front (an empty queue answers Cancel / nothing).

#include "platform/dialogs.h"

#include <QDialog>
#include <QFont>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class DialogScript : public platform::DialogSeam {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    std::deque<int> messageAnswers;                     // ModalResult values
    std::vector<platform::MessageRequest> messages;

    std::deque<std::optional<QString>> fileAnswers;
    std::vector<platform::FileDialogRequest> files;

    std::deque<std::optional<QString>> inputAnswers;
    std::vector<platform::InputRequest> inputs;

    std::deque<std::optional<QFont>> fontAnswers;
    std::vector<QFont> fonts;

    // Drives one of the program's own modal dialogs; unset: answers mrCancel.
    std::function<int(QDialog &)> onModal;
    std::vector<QString> modals;                        // object names, in order

    int beeps = 0;

    // The texts of all message boxes shown so far.
    std::vector<QString> messageTexts() const;
};
