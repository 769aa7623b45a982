// The companion tool's program block.

#include "Unit7.h"

#include "platform/errorhandler.h"

#include <QApplication>
#include <QFont>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setApplicationTitle(ToolTitle);
    // The form's Windows font, where it is not installed, by the metric-compatible family
    // nearest in width; fontconfig alone would choose a much wider one.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
    // A top-level window has its own taskbar entry here, showing its caption.
    Form7 = new TForm7;
    Form7->show();
    const int code = app.exec();
    delete Form7;
    Form7 = nullptr;
    return code;
}
