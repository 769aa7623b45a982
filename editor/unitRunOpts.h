#pragma once
// The Run Options dialog: the copy folder, program and parameters of Compile/Run.

#include <QDialog>

namespace Ui {
class TfmRunOptions;
}

class TfmRunOptions : public QDialog {
    Q_OBJECT

public:
    explicit TfmRunOptions(QWidget *owner = nullptr);
    ~TfmRunOptions() override;

    Ui::TfmRunOptions *form() const { return ui; }

    void FormCreate();
    void bnSaveClick();
    void bnCancelClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Ui::TfmRunOptions *ui;
};
