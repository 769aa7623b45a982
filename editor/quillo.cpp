// The editor's program block.
#include "Main.h"
#include "dlgConfirmReplace.h"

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
