// Include scan and function list of the main window.
#include "Main.h"
#include "ui_Main.h"

QString TfmMain::GetToken(const QString &text, int number, const QString &delimiter)
{
    return {};
}

QString TfmMain::Tkn(const QString &text, int number)
{
    return GetToken(text, number, QStringLiteral(" "));
}

void TfmMain::scanIncludes() {}
void TfmMain::lbFunctionsClick() {}
void TfmMain::lbFunctionsDblClick() {}
