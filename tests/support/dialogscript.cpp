/*
 * Records every dialog request in its own vector and answers it from the front of the matching
 * queue. The constructor wires one lambda per kind of request, then installs the object as the
 * platform's dialog seam; the destructor removes it. The lambdas capture `this`, so the object
 * must stay alive as long as it is installed.
 */
#include "dialogscript.h"

namespace {
// The next scripted answer; none left answers "cancelled".
template <class T>
std::optional<T> takeFront(std::deque<std::optional<T>> &answers)
{
    if (answers.empty())
        return std::nullopt;
    // The front is copied before pop_front destroys it.
    std::optional<T> answer = answers.front();
    answers.pop_front();
    return answer;
}
} // namespace

DialogScript::DialogScript()
{
    message = [this](const platform::MessageRequest &r) {
        messages.push_back(r);
        // With no scripted answer, a box returns its escapeResult when that is non-zero, and
        // mrCancel otherwise.
        if (messageAnswers.empty())
            return r.escapeResult ? r.escapeResult : int(platform::mrCancel);
        const int a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    };
    file = [this](const platform::FileDialogRequest &r) {
        files.push_back(r);
        return takeFront(fileAnswers);
    };
    input = [this](const platform::InputRequest &r) {
        inputs.push_back(r);
        return takeFront(inputAnswers);
    };
    font = [this](const QFont &f) {
        fonts.push_back(f);
        return takeFront(fontAnswers);
    };
    modal = [this](QDialog &d) {
        modals.push_back(d.objectName());
        return onModal ? onModal(d) : int(platform::mrCancel);
    };
    beep = [this] { ++beeps; };
    platform::setDialogSeam(this);
}

DialogScript::~DialogScript()
{
    platform::setDialogSeam(nullptr);
}

std::vector<QString> DialogScript::messageTexts() const
{
    std::vector<QString> out;
    for (const auto &m : messages)
        out.push_back(m.text);
    return out;
}
