// File association, go to line, font, function-list toggle, help and about.
#include "Main.h"
#include "ui_Main.h"

#include "editor/logic/gotoline.h"
#include "editor/settings.h"
#include "platform/core/exedir.h"
#include "platform/dialogs.h"
#include "platform/core/fileassoc.h"
#include "platform/shellopen.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// The running program file, found through ExeDir like everything else beside it.
QString programPath()
{
    return platform::programFile();
}

QByteArray scriptFileIcon()
{
    QFile f(QStringLiteral(":/icons/script.png"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int pointSizeOf(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return qMax(1, qRound(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0));
}

} // namespace

void TfmMain::MakeAssoc(bool associate)
{
    settings::writeFileAssoc(associate);

    if (associate)
        platform::registerScriptAssociation(programPath(), scriptFileIcon());
    else
        platform::removeScriptAssociation(programPath());
}

// The check item has inverted its own mark by the time it triggers.
void TfmMain::miAssocClick()
{
    MakeAssoc(ui->miAssoc->isChecked());
}

void TfmMain::miGotoClick()
{
    platform::InputRequest request;
    request.caption = QStringLiteral("Go to...");
    request.prompt = QStringLiteral("Enter line number:");
    request.initial = QStringLiteral("0");
    const std::optional<QString> text = platform::inputBox(this, request);
    if (!text)
        return;
    // 0 and below all mean the first line.
    ui->moCode->setCaretXY(0, qMax(0, gotoline::lineNumberFromText(*text)));
}

void TfmMain::miFontClick()
{
    if (std::optional<QFont> chosen = platform::fontDialog(this, ui->moCode->editorFont())) {
        // Only typeface, style and size are offered; Qt's dialog also has the effects.
        chosen->setUnderline(false);
        chosen->setStrikeOut(false);
        ui->moCode->setEditorFont(*chosen);
        QFont listFont = ui->lbFunctions->font();
        listFont.setFamily(chosen->family());
        listFont.setPointSize(pointSizeOf(*chosen));
        ui->lbFunctions->setFont(listFont);
    }
    const QFont font = ui->moCode->editorFont();
    settings::writeFont(font.family(), pointSizeOf(font));
}

// The check item has inverted its own mark by the time it triggers.
void TfmMain::miShowFunctionListClick()
{
    const bool show = ui->miShowFunctionList->isChecked();
    ui->lbFunctions->setVisible(show);
    ui->spLitter->setVisible(show);
    settings::writeShowFunctionList(show);
}

void TfmMain::miHelpTopicsClick()
{
    // Not finding the guide, or nothing to open it with, is not reported.
    platform::shellOpen(platform::exeDir() + QStringLiteral("pawn-lang.pdf"), QString(), platform::exeDir());
}

void TfmMain::miAboutClick()
{
    const QStringList lines = {
        QStringLiteral("Quillo - The PAWN Compiler GUI"),
        QStringLiteral("Version 1.0"),
        QString(),
        QStringLiteral("This program uses the amazing QScintilla!"),
        QStringLiteral("https://www.riverbankcomputing.com/software/qscintilla/"),
        QString(),
        QStringLiteral("Made by the Quillo developers with Qt - https://www.qt.io/"),
    };
    platform::MessageRequest box;
    box.caption = QStringLiteral("Information");
    box.text = lines.join(QLatin1Char('\n'));
    box.icon = platform::MessageIcon::Information;
    box.buttons = platform::mbOK;
    platform::messageBox(this, box);
}
