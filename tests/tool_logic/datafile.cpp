// The data.ttl delivered beside the program: every section the buttons ask for,
// closed by its end line, in Windows-1251, with the facts its readers rely on.

#include "platform/core/codepage.h"
#include "tool/logic/sections.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

QString deliveredPath()
{
    return QStringLiteral(QUILLO_TOOL_DATA);
}

// The body of one section, decoded.
QStringList sectionLines(const char *marker)
{
    platform::TextFile file;
    EXPECT_TRUE(file.open(deliveredPath())) << file.errorString().toStdString();
    QByteArrayList body;
    EXPECT_EQ(readSection(file, marker, body), SectionRead::Complete) << marker;
    QStringList lines;
    for (const QByteArray &line : body)
        lines << platform::CodePage::forNumber(1251).decode(line);
    return lines;
}

// The line of an ID list that starts with `id` and a dash.
QString idLine(const QStringList &lines, int id)
{
    const QRegularExpression start(QStringLiteral("^%1 +- ").arg(id));
    for (const QString &line : lines)
        if (start.match(line).hasMatch())
            return line;
    return QString();
}

} // namespace

TEST(DeliveredDataFile, HoldsAllThirteenSections)
{
    const char *const tutorials[] = {"==SERVER==", "==PUBLICS==", "==CASES==", "==CMDS==",
                                     "==TDM==", "==MENU==", "==VAR_COMMANDS=="};
    const char *const lists[] = {"==WEAPONS==", "==TRANSPORT==", "==EXPLOSIONS==",
                                 "==SOUNDS==", "==ICONS==", "==WEATHER=="};
    const auto check = [&](const char *marker, bool russian) {
        SCOPED_TRACE(marker);
        platform::TextFile file;
        ASSERT_TRUE(file.open(deliveredPath())) << file.errorString().toStdString();
        QByteArrayList body;
        ASSERT_EQ(readSection(file, marker, body), SectionRead::Complete);
        EXPECT_GE(body.size(), 3);
        const QByteArray bytes = body.join('\n');
        if (russian) {
            // Cyrillic letters as single bytes of Windows-1251, not as UTF-8.
            const QString text = platform::CodePage::forNumber(1251).decode(bytes);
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

TEST(DeliveredDataFile, IdListsMatchTheScriptingDocumentation)
{
    // Lines of the ID lists that a scripter copies numbers from.
    const struct {
        const char *marker;
        int id;
        const char *holds;        // must appear in the line
        const char *lacks;        // must not appear in it (empty: nothing)
    } lines[] = {
        {"==WEAPONS==", 24, "модель 348", ""},        // a pickup needs the model, not the weapon ID
        {"==WEAPONS==", 32, "модель 372", ""},
        {"==WEAPONS==", 46, "модель 371", ""},
        {"==WEATHER==", 10, "по умолчанию", ""},      // the server's own default
        {"==WEATHER==", 1, "Los Santos", "по умолчанию"},
        {"==WEATHER==", 8, "San Fierro", ""},
        {"==WEATHER==", 11, "Las Venturas", ""},
        {"==EXPLOSIONS==", 10, "как 0", "мощнее"},
        {"==EXPLOSIONS==", 13, "невидим", ""},
        {"==ICONS==", 58, "Varrios Los Aztecas", ""},
        {"==ICONS==", 59, "Ballas", ""},
        {"==ICONS==", 60, "Los Santos Vagos", ""},
        {"==ICONS==", 61, "San Fierro Rifa", ""},
        {"==ICONS==", 62, "Grove Street Families", ""},
        {"==ICONS==", 52, "ограбление", ""},
        {"==TRANSPORT==", 411, "Infernus", ""},
        {"==TRANSPORT==", 611, "Utility Trailer", ""},
    };
    for (const auto &c : lines) {
        SCOPED_TRACE(std::string(c.marker) + " " + std::to_string(c.id));
        const QString line = idLine(sectionLines(c.marker), c.id);
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.holds))) << line.toStdString();
        if (*c.lacks) {
            EXPECT_FALSE(line.contains(QString::fromUtf8(c.lacks))) << line.toStdString();
        }
    }

    // Whole sections: what a reader must find somewhere in them, and what must be gone.
    const struct {
        const char *marker;
        const char *holds;
        const char *lacks;
    } sections[] = {
        {"==WEAPONS==", "GivePlayerWeapon", "CreatePickup, а также"},
        {"==EXPLOSIONS==", "салют", "салют, следы) берите тип 13"},
        {"==SOUNDS==", "Звук 0 останавливает", ""},
        {"==WEATHER==", "погода 10", "южный город"},
        {"==MENU==", "OnFilterScriptInit", "OnGameModeInit()\n{"},
        {"==MENU==", "#include", ""},
        {"==CASES==", "Также", "Так же"},
        {"==SERVER==", "main()", "не копировать .amx вручную"},
    };
    for (const auto &c : sections) {
        SCOPED_TRACE(c.marker);
        const QString text = sectionLines(c.marker).join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.holds))) << c.holds;
        if (*c.lacks) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.lacks))) << c.lacks;
        }
    }
    // Every one of the 212 vehicle models, 400 to 611, has its line.
    const QStringList vehicles = sectionLines("==TRANSPORT==");
    for (int model = 400; model <= 611; ++model)
        EXPECT_FALSE(idLine(vehicles, model).isEmpty()) << model;
}
