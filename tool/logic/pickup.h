#pragma once
// The pickup-line generator: the weapon list's model ids and the generated line.

#include <QString>
#include <array>

struct PickupModelEntry {
    const char *text;   // the item text of `Weapon`, UTF-8
    int model;          // the game's pickup model id
};

// List index of `Weapon` to pickup model id, in list order.
extern const std::array<PickupModelEntry, 26> PickupModelTable;

// The model id of list index `index`; `current` for an index outside the table.
int pickupModelFor(int index, int current);

// "AddStaticPickup(" model ", 15, " x ", " y ", " z ");", the texts copied as they are.
QString addStaticPickupLine(int model, const QString &x, const QString &y, const QString &z);
