#include "toolapp.h"

#include <QLibraryInfo>

QIcon toolIcon()
{
    // The resource lives in a static library: pull it in explicitly.
    Q_INIT_RESOURCE(Unit7);
    QIcon icon;
    for (int size : {48, 32, 16})
        icon.addFile(QStringLiteral(":/tool/pawn-%1.png").arg(size), QSize(size, size));
    return icon;
}

std::unique_ptr<QTranslator> loadQtRussian()
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}
