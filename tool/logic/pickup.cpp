/*
 * Maps each index of the Weapon list to a game pickup model id, and builds the AddStaticPickup
 * line from a model id and three coordinate texts.
 */
#include "pickup.h"

// Entry i is list item i. The ids do not rise in list order: Tec 9 (372) sits between 352 and 353.
const std::array<PickupModelEntry, 26> PickupModelTable = {{
    {"Гранаты", 342},
    {"Слезоточивый газ", 343},
    {"Коктеиль Молотова", 344},
    {"Пистолет", 346},
    {"Бесшумный пистолет", 347},
    {"Пустынный Орёл", 348},
    {"Дробовик", 349},
    {"Sawnoff дробовик", 350},
    {"SPAS 12", 351},
    {"Микро-узи", 352},
    {"Tec 9", 372},
    {"MP5", 353},
    {"AK-47", 355},
    {"M4", 356},
    {"Винтовка", 357},
    {"Снайперская винтовка", 358},
    {"Ракетная установка", 359},
    {"Ракетная установка с самонаведением", 360},
    {"Огнемёт", 361},
    {"Миниган", 362},
    {"Бомба с детонатором", 363},
    {"Краска", 365},
    {"Огнетушитель", 366},
    {"Фотоаппарат", 367},
    {"Прибор ночного видения", 368},
    {"Jetpack", 370},
}};

int pickupModelFor(int index, int current)
{
    // Index -1, which the list shows when nothing is chosen, keeps `current`, so the last chosen
    // model stays.
    if (index < 0 || index >= int(PickupModelTable.size()))
        return current;
    return PickupModelTable[size_t(index)].model;
}

QString addStaticPickupLine(int model, const QString &x, const QString &y, const QString &z)
{
    // For example, model 346 with "1", "2" and "3" gives AddStaticPickup(346, 15, 1, 2, 3);.
    return QStringLiteral("AddStaticPickup(") + QString::number(model) + QStringLiteral(", 15, ") + x
           + QStringLiteral(", ") + y + QStringLiteral(", ") + z + QStringLiteral(");");
}
