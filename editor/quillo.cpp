// The editor's program block.
#include "Main.h"
#include "dlgConfirmReplace.h"

#include "platform/completionpopups.h"
#include "platform/errorhandler.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // After Qt's own (the last installed is asked first), before anything asks for the program's.
    platform::installPopupAccessibility();
    platform::setApplicationTitle(QStringLiteral("Quillo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillo.png")));
    // Qt's own dialogs and boxes speak the user's language, as Windows' own did.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // The main window lives until the message loop has ended; fmMain names it
    // meanwhile, from its start-up on.
    const auto window = std::make_unique<TfmMain>();
    ConfirmReplaceDialog = new TConfirmReplaceDialog;
    window->show();
    return app.exec();
}
