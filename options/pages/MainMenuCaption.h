// The clean caption of a command in the main window's menus.
#pragma once

#include <QString>

// "" when no menu of the main window has the command; "Separator" for 0.
QString MainMenuCaption(int command);
