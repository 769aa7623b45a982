#pragma once
// What the tool's program block gives the whole application: its icon and
// the Russian texts of Qt's own dialogs and boxes.

#include <QIcon>
#include <QTranslator>
#include <memory>

// The chess-pawn icon, in 48, 32 and 16 pixels.
QIcon toolIcon();

// Qt's Russian translations, whatever the user's locale: the tool's whole
// interface is Russian. Null when the system lacks them.
std::unique_ptr<QTranslator> loadQtRussian();
