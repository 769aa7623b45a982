// The editor's program block.
#include "Main.h"
#include "dlgConfirmReplace.h"

#include "platform/errorhandler.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Quillo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillo.png")));

    fmMain = new TfmMain;
    fmMain->setAttribute(Qt::WA_DeleteOnClose);
    ConfirmReplaceDialog = new TConfirmReplaceDialog;
    fmMain->show();
    return app.exec();
}
