#include "unitOutput.h"
#include "ui_unitOutput.h"

#include "editor/Main.h"
#include "editor/shared.h"
#include "platform/core/codepage.h"
#include "platform/core/exedir.h"
#include "platform/core/process.h"
#include "platform/errorhandler.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {

// The folder part of a path, with its trailing "/"; "" when it has none.
QString folderPart(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The path with the extension of its name (from the name's last dot on) replaced by ".amx".
QString compiledPath(const QString &script)
{
    const int nameStart = script.lastIndexOf(QLatin1Char('/')) + 1;
    const int dot = script.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? script.left(dot) : script;
    return stem + QStringLiteral(".amx");
}

// The output as the memo shows it, with a closing line that says how much of it
// was left out so that the memo stays quick.
QString displayText(const QByteArray &bytes, qsizetype omitted)
{
    QString text = platform::decodeMixed(bytes);
    if (omitted == 0)
        return text;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
        text += QLatin1Char('\n');
    return text + QStringLiteral("[%1 more bytes of output not shown]").arg(QLocale(QLocale::English).toString(qlonglong(omitted)));
}

} // namespace

TfmOutput::TfmOutput(QWidget *owner)
    : QDialog(owner)
    , ui(new Ui::TfmOutput)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette face = ui->moOutput->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    ui->moOutput->setPalette(face);
    QFont courier = ui->moOutput->font();
    courier.setStyleHint(QFont::TypeWriter);
    ui->moOutput->setFont(courier);
    // The window sees each key before the memo does.
    ui->moOutput->installEventFilter(this);
}

TfmOutput::~TfmOutput()
{
    delete ui;
}

void TfmOutput::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    const QScopedValueRollback compiling(m_compiling, true);
    const auto clearRun = qScopeGuard([] { RunAfterCompile = false; });

    const QString compiled = compiledPath(CurrentFile);
    const QString scriptName = platform::namePart(CurrentFile);
    SetStatus(QStringLiteral("Compiling '") + scriptName + QStringLiteral("'..."));
    // The full path: a relative one beginning with "-" would read as a switch.
    const QStringList command{platform::exeDir() + QStringLiteral("pawncc"), QStringLiteral("-;+"),
                              QStringLiteral("-(+"), QFileInfo(CurrentFile).absoluteFilePath()};
    QByteArray text;
    qsizetype omitted = 0;
    if (!platform::RunCaptured(command, folderPart(CurrentFile), text, omitted))
        ShowError(QStringLiteral("Unable to execute compiler..."));
    ui->moOutput->setPlainText(displayText(text, omitted));

    if (QFileInfo(compiled).isFile()) {
        SetStatus(QStringLiteral("File '") + scriptName + QStringLiteral("' has been compiled to '")
                  + platform::namePart(compiled) + QStringLiteral("'."));
        if (RunAfterCompile)
            fmMain->copyAndStart(compiled);
    } else {
        SetStatus(QStringLiteral("Unable to compile '") + scriptName + QStringLiteral("'."));
    }
}

void TfmOutput::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Escape) {
        close();
        Key = 0;
    }
}

bool TfmOutput::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        platform::guarded([this] { FormActivate(); });
    return handled;
}

bool TfmOutput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->moOutput && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        int code = key->key();
        platform::guarded([&] { FormKeyDown(code, key->modifiers()); });
        if (code == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmOutput::keyPressEvent(QKeyEvent *event)
{
    int code = event->key();
    platform::guarded([&] { FormKeyDown(code, event->modifiers()); });
    if (code != 0)
        QDialog::keyPressEvent(event);
}

void TfmOutput::closeEvent(QCloseEvent *event)
{
    if (m_compiling) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfmOutput::reject()
{
    if (!m_compiling)
        QDialog::reject();
}
