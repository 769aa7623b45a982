/*
 * Compares captions with one Russian-locale collator, built once on first use.
 */
#include "collation.h"

#include <QCollator>
#include <QLocale>

bool captionLess(const QString &a, const QString &b)
{
    static const QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    return collator.compare(a, b) < 0;
}
