#include "shared.h"

#include "Main.h"
#include "platform/dialogs.h"

#include <QLabel>

QString CurrentFile;
bool Modified = false;
bool RunAfterCompile = false;
QString RunCopyDir;
QString RunExeFile;
QString RunParams;
nativescan::TextList *NativeNames = nullptr;
nativescan::TextList *ParamHints = nullptr;
nativescan::TextList *ListStatusTexts = nullptr;
TfmMain *fmMain = nullptr;

int indexOfText(const QStringList &list, const QString &text)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void SetStatus(const QString &message)
{
    if (fmMain)
        fmMain->statusPanel(0)->setText(message);
}

void ShowError(const QString &message)
{
    SetStatus(QStringLiteral("Error: ") + message);
    platform::MessageRequest box;
    box.caption = QStringLiteral("Error");
    box.text = message;
    box.icon = platform::MessageIcon::Error;
    box.buttons = platform::mbOK;
    platform::messageBox(platform::boxOwner(fmMain), box);
}
