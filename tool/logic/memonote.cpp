#include "memonote.h"

#include <QLocale>

QString omittedNote(qsizetype bytes)
{
    // "байт" after a colon reads right with any number.
    return QStringLiteral("[Текст слишком велик: показано не всё, не показано байт: %1]")
        .arg(QLocale(QLocale::Russian).toString(qlonglong(bytes)));
}
