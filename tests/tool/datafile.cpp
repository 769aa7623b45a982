// The data.ttl delivered beside the program: every section the buttons ask for,
// closed by its end line, in Windows-1251.

#include "tool/logic/cp1251.h"
#include "tool/logic/sections.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <gtest/gtest.h>

TEST(DeliveredDataFile, HoldsAllThirteenSections)
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../quillo-tool/") + DataFileName;
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no data.ttl beside the built program yet";

    const char *const tutorials[] = {"==SERVER==", "==PUBLICS==", "==CASES==", "==CMDS==",
                                     "==TDM==", "==MENU==", "==VAR_COMMANDS=="};
    const char *const lists[] = {"==WEAPONS==", "==TRANSPORT==", "==EXPLOSIONS==",
                                 "==SOUNDS==", "==ICONS==", "==WEATHER=="};
    const auto check = [&](const char *marker, bool russian) {
        SCOPED_TRACE(marker);
        platform::TextFile file;
        ASSERT_TRUE(file.open(path)) << file.errorString().toStdString();
        QByteArrayList body;
        ASSERT_EQ(readSection(file, marker, body), SectionRead::Complete);
        EXPECT_GE(body.size(), 3);
        const QByteArray bytes = body.join('\n');
        if (russian) {
            // Cyrillic letters as single bytes of Windows-1251, not as UTF-8.
            const QString text = decodeWindows1251(bytes);
            EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; }));
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString asUtf8 = utf8.decode(bytes);   // decodes when the result is taken
            EXPECT_TRUE(utf8.hasError()) << "the text is UTF-8";
        }
    };
    for (const char *m : tutorials)
        check(m, true);
    for (const char *m : lists)
        check(m, false);
}
