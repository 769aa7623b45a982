#include "unitRunOpts.h"
#include "ui_unitRunOpts.h"

#include "editor/settings.h"
#include "editor/shared.h"
#include "platform/errorhandler.h"

#include <QKeyEvent>

using platform::guard;

TfmRunOptions::TfmRunOptions(QWidget *owner)
    : QDialog(owner)
    , ui(new Ui::TfmRunOptions)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The designed size, fixed; the form gives a window only its size, so its
    // place is set here: where it was designed, not centred over its owner.
    setFixedSize(size());
    move(191, 107);
    // The labels size themselves to their captions.
    for (QWidget *label : {static_cast<QWidget *>(ui->lblCopyDir), static_cast<QWidget *>(ui->lblExeFile),
                           static_cast<QWidget *>(ui->lblParams)})
        label->adjustSize();
    ui->edCopyDir->setFocus();
    connect(ui->bnSave, &QPushButton::clicked, this, guard(this, &TfmRunOptions::bnSaveClick));
    connect(ui->bnCancel, &QPushButton::clicked, this, guard(this, &TfmRunOptions::bnCancelClick));
    platform::guarded([this] { FormCreate(); });
}

TfmRunOptions::~TfmRunOptions()
{
    delete ui;
}

void TfmRunOptions::FormCreate()
{
    ui->edCopyDir->setText(RunCopyDir);
    ui->edExeFile->setText(RunExeFile);
    ui->edParams->setText(RunParams);
}

void TfmRunOptions::bnSaveClick()
{
    if (!ui->edCopyDir->text().endsWith(QLatin1Char('/')))
        ui->edCopyDir->setText(ui->edCopyDir->text() + QLatin1Char('/'));
    RunCopyDir = ui->edCopyDir->text();
    RunExeFile = ui->edExeFile->text();
    RunParams = ui->edParams->text();

    settings::writeRunOptions({ui->edCopyDir->text(), ui->edExeFile->text(), ui->edParams->text()});
    accept();
}

void TfmRunOptions::bnCancelClick()
{
    reject();
}

void TfmRunOptions::keyPressEvent(QKeyEvent *event)
{
    // No button is the cancel button: Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
