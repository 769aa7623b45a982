// The editor's program block.
#include "Main.h"
#include "dlgConfirmReplace.h"

#include "platform/errorhandler.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Quillo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillo.png")));
    // Qt's own dialogs and boxes speak the user's language, as the system's did.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    fmMain = new TfmMain;
    fmMain->setAttribute(Qt::WA_DeleteOnClose);
    ConfirmReplaceDialog = new TConfirmReplaceDialog;
    fmMain->show();
    return app.exec();
}
