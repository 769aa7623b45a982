#include "dialogscript.h"

DialogScript::DialogScript()
{
    message = [this](const platform::MessageRequest &r) {
        messages.push_back(r);
        if (messageAnswers.empty())
            return r.escapeResult ? r.escapeResult : int(platform::mrCancel);
        const int a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    };
    file = [this](const platform::FileDialogRequest &r) -> std::optional<QString> {
        files.push_back(r);
        if (fileAnswers.empty())
            return std::nullopt;
        auto a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    };
    input = [this](const platform::InputRequest &r) -> std::optional<QString> {
        inputs.push_back(r);
        if (inputAnswers.empty())
            return std::nullopt;
        auto a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    };
    font = [this](const QFont &f) -> std::optional<QFont> {
        fonts.push_back(f);
        if (fontAnswers.empty())
            return std::nullopt;
        auto a = fontAnswers.front();
        fontAnswers.pop_front();
        return a;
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
