#pragma once
// The Replace dialog: the Find dialog with a replace text and its history.

#include "dlgSearchText.h"

namespace Ui {
class TTextReplaceDialog;
}

class TTextReplaceDialog : public TTextSearchDialog {
    Q_OBJECT

public:
    explicit TTextReplaceDialog(QWidget *owner = nullptr);
    ~TTextReplaceDialog() override;

    QString ReplaceText() const;
    void setReplaceText(const QString &value);
    QString ReplaceTextHistory() const;
    void setReplaceTextHistory(const QString &value);

    void FormCloseQuery(bool &CanClose);

private:
    Ui::TTextReplaceDialog *ui;
};
