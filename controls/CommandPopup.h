// Popup items named by the command table's rows.
#pragma once

#include <span>

class CContextMenu;

// Appends an item per command id, a separator for 0, each with the caption its row gives popups.
void AppendCommandItems(CContextMenu& menu, std::span<const int> ids);
