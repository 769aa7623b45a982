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

// The first bracket of `text` that closes nothing or stays open, with strings,
// character literals and line comments left out; empty when they all pair up.
// Prose between the code blocks pairs its brackets too.
QString unpairedBracket(const QString &text)
{
    QString open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A literal ends on its line; a quote in the prose that does not is text.
            qsizetype end = i + 1;
            for (; end < text.size() && text[end] != c && text[end] != QLatin1Char('\n'); ++end) {
                if (text[end] == QLatin1Char('\\'))
                    ++end;
            }
            if (end < text.size() && text[end] == c)
                i = end;
        } else if (text.mid(i, 2) == QLatin1String("//")) {
            while (i < text.size() && text[i] != QLatin1Char('\n'))
                ++i;
        } else if (QStringLiteral("({[").contains(c)) {
            open += c;
        } else if (const qsizetype closing = QStringLiteral(")}]").indexOf(c); closing >= 0) {
            if (open.isEmpty() || open.back() != QStringLiteral("({[")[closing])
                return QStringLiteral("%1 at %2").arg(c).arg(i);
            open.chop(1);
        }
    }
    return open.isEmpty() ? QString() : QStringLiteral("%1 left open").arg(open);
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
        {"==WEATHER==", 0, "Los Santos", "жар"},              // the heat haze is 11's
        {"==WEATHER==", 11, "марев", ""},
        {"==WEATHER==", 17, "Bone County", "марев"},
        {"==EXPLOSIONS==", 1, "поджигает", ""},
        {"==EXPLOSIONS==", 4, "без звука", "необычный"},
        {"==ICONS==", 56, "Light", "прожектор"},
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
        // GetTickCount is the machine's uptime and wraps: the cool-down compares a difference.
        {"==VAR_COMMANDS==", "24 дня", "с запуска сервера"},
        {"==VAR_COMMANDS==", "left > 0 && left <= 60000", "now < PlayerInfo[playerid][pNextHeal]"},
        {"==TRANSPORT==", "Поезда (537, 538) создаются только", "и трамвай (449)"},
        {"==EXPLOSIONS==", "Урон наносят все типы, кроме 13", "кроме 1 и 13"},
        // Players still choosing a class are in no team yet.
        {"==TDM==", "&& gSpawned[i] &&", ""},
        {"==TDM==", "gSpawned[playerid] = true", ""},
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

TEST(DeliveredDataFile, CarCommandRefusesTrainsCarriagesAndTrailers)
{
    // Every train, carriage and trailer of the vehicle list, by its line there.
    const QRegularExpression towed(QStringLiteral("^(\\d{3}) +- .*(Trailer|поезд)"));
    QStringList models;
    for (const QString &line : sectionLines("==TRANSPORT=="))
        if (const QRegularExpressionMatch m = towed.match(line); m.hasMatch())
            models << m.captured(1);
    EXPECT_GE(models.size(), 14);
    const QStringList commands = sectionLines("==CMDS==");
    const auto refusal = std::find_if(commands.begin(), commands.end(), [](const QString &line) {
        return line.trimmed().startsWith(QStringLiteral("case 537, 538"));
    });
    ASSERT_NE(refusal, commands.end());
    const QStringList refused = refusal->trimmed().mid(5).chopped(1).split(QStringLiteral(", "));
    for (const QString &model : models)
        EXPECT_TRUE(refused.contains(model)) << model.toStdString();
    EXPECT_TRUE(std::any_of(refusal, commands.end(), [](const QString &line) {
        return line.contains(QStringLiteral("SendClientMessage"));
    }));
}

TEST(DeliveredDataFile, TutorialCodeHasPairedBrackets)
{
    for (const char *marker : {"==SERVER==", "==PUBLICS==", "==CASES==", "==CMDS==", "==TDM==", "==MENU==",
                               "==VAR_COMMANDS=="}) {
        SCOPED_TRACE(marker);
        EXPECT_EQ(unpairedBracket(sectionLines(marker).join(QLatin1Char('\n'))).toStdString(), "");
    }
}
