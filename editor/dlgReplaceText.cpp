/*
 * Adds a replace text and its history to the Find dialog. The form-less base constructor lets this
 * form build its own widgets before bindForm finds the shared controls by name. Rebinding the
 * close-query handler makes closing with OK remember the search text and then the replace text.
 */
#include "dlgReplaceText.h"
#include "ui_dlgReplaceText.h"

#include "platform/dialogs.h"

TTextReplaceDialog::TTextReplaceDialog(QWidget *owner)
    : TTextSearchDialog(owner, Formless{})
    , ui(new Ui::TTextReplaceDialog)
{
    ui->setupUi(this);
    bindForm();
    m_onCloseQuery = [this](bool &canClose) { FormCloseQuery(canClose); };
}

TTextReplaceDialog::~TTextReplaceDialog()
{
    delete ui;
}

QString TTextReplaceDialog::ReplaceText() const
{
    return ui->cbReplaceText->currentText();
}

void TTextReplaceDialog::setReplaceText(const QString &value)
{
    ui->cbReplaceText->setEditText(value);
}

QString TTextReplaceDialog::ReplaceTextHistory() const
{
    return historyOf(ui->cbReplaceText);
}

void TTextReplaceDialog::setReplaceTextHistory(const QString &value)
{
    setHistory(ui->cbReplaceText, value);
}

void TTextReplaceDialog::FormCloseQuery(bool &CanClose)
{
    TTextSearchDialog::FormCloseQuery(CanClose);
    if (result() != platform::mrOk)
        return;
    rememberEntry(ui->cbReplaceText);
}
