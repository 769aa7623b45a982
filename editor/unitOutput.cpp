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

// The output as the memo shows it: what the capture kept, with a line between
// its head and its tail that says how much was left out there.
QByteArray displayText(const platform::HeadTailLimiter &kept)
{
    // Each part is decoded on its own, so that no second copy of the whole text is made.
    QByteArray text = platform::decodeMixed(kept.head()).toUtf8();
    if (kept.omitted() > 0) {
        if (!text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r'))
            text += '\n';
        text += QStringLiteral("[%1 more bytes of output not shown]")
                    .arg(QLocale(QLocale::English).toString(qlonglong(kept.omitted())))
                    .toUtf8();
        if (!kept.tail().isEmpty()) {
            text += '\n';
            text += platform::decodeMixed(kept.tail()).toUtf8();
        }
    }
    return text;
}

} // namespace

TfmOutput::TfmOutput(QWidget *owner)
    : QDialog(owner)
    , ui(new Ui::TfmOutput)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont courier = ui->moOutput->font();
    courier.setStyleHint(QFont::TypeWriter);
    ui->moOutput->setFont(courier);
    ui->moOutput->setPaper(palette().color(QPalette::Button));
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
    QByteArray shown;
    {
        platform::HeadTailLimiter kept;
        if (!platform::RunCaptured(command, folderPart(CurrentFile), kept))
            ShowError(QStringLiteral("Unable to execute compiler..."));
        shown = displayText(kept);
    }
    ui->moOutput->setUtf8Text(shown);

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
