// The real font dialog: OK without a change gives back the font it was opened on,
// in the program's languages (the dialog finds styles by their translated names).
#include "platform/dialogs.h"
#include "support/modalwatch.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Opens the real font dialog through platform::fontDialog. The watch is handed each modal widget
// and returns true for any that is not a QFontDialog. For the font dialog it records the style
// shown, accepts the dialog untouched and returns false.
std::optional<QFont> acceptUnchanged(const QFont &initial, QString *shownStyle)
{
    const ModalWatch watch([&](QWidget &modal) {
        auto *dialog = qobject_cast<QFontDialog *>(&modal);
        if (!dialog)
            return true;
        *shownStyle = dialog->currentFont().styleName();
        dialog->accept();
        return false;
    });
    return platform::fontDialog(nullptr, initial);
}

QFont font(const char *family, int size, bool bold, bool italic)
{
    QFont f(QString::fromLatin1(family), size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

TEST(FontDialog, OkWithoutAChangeKeepsTheFontInEveryLanguage)
{
    const QFont fonts[] = {
        font("Courier New", 10, false, false),   // drawn by a substitute
        font("Liberation Mono", 11, true, true),
        font("DejaVu Serif", 12, false, false),  // its first style is not its plain one
        font("DejaVu Sans Mono", 9, true, false),
    };
    // "C" runs untranslated. For Russian the qtbase catalogue must load, since the style names
    // then reach the dialog translated.
    for (const char *language : {"C", "ru_RU"}) {
        QTranslator qt;
        if (QLatin1String(language) != QLatin1String("C")) {
            ASSERT_TRUE(qt.load(QLocale(QString::fromLatin1(language)), QStringLiteral("qtbase"), QStringLiteral("_"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                << "qtbase translations for " << language;
        }
        QApplication::installTranslator(&qt);
        for (const QFont &initial : fonts) {
            SCOPED_TRACE(std::string(language) + " " + initial.toString().toStdString());
            // A font whose drawn family, as QFontInfo reports it, is not installed here is
            // skipped.
            if (!QFontDatabase::hasFamily(QFontInfo(initial).family()))
                continue;
            QString shownStyle;
            const std::optional<QFont> chosen = acceptUnchanged(initial, &shownStyle);
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(chosen->family(), initial.family());
            EXPECT_EQ(chosen->pointSize(), initial.pointSize());
            EXPECT_EQ(chosen->weight(), initial.weight()) << shownStyle.toStdString();
            EXPECT_EQ(chosen->italic(), initial.italic()) << shownStyle.toStdString();
        }
        QApplication::removeTranslator(&qt);
    }
}

} // namespace
