// The companion tool's program block.

#include "Unit7.h"
#include "toolapp.h"

#include "platform/errorhandler.h"

#include <QApplication>
#include <QFont>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setApplicationTitle(ToolTitle);
    QApplication::setWindowIcon(toolIcon());
    const std::unique_ptr<QTranslator> qtRussian = loadQtRussian();
    if (qtRussian)
        QApplication::installTranslator(qtRussian.get());
    // The form's Windows fonts, where they are not installed, by the families nearest
    // in width; fontconfig alone would choose much wider ones that the controls clip.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Franklin Gothic Demi"), QStringLiteral("Liberation Sans Narrow"));
    // A top-level window has its own taskbar entry here, showing its caption.
    // The main window lives until the message loop has ended; Form7 names it meanwhile.
    const auto window = std::make_unique<TForm7>();
    window->show();
    return app.exec();
}
