// The command table: one row per command the main window offers, with its caption, default shortcut and
// picture. Menus, toolbars, popups, the shortcut list and the keyboard page all read it.
#pragma once

#include <span>

// A default shortcut and its place in the default shortcut list, the order in which keys are looked
// up: one key may stand twice (Ctrl+N), the first enabled command taking it.
struct DefaultKey {
    const char* keys = nullptr;  // portable key-sequence text ("Ctrl+Shift+S")
    int order = -1;
};

struct CommandInfo {
    int id;
    const char* caption;   // menu text with its "&" mnemonic
    int image = -1;        // index in the command image strip, -1 without a picture
    DefaultKey shortcut{};
};

// One entry of the default shortcut list.
struct DefaultShortcut {
    const char* keys;
    int id;
};

// Every command, menu order first, then those without a menu item.
std::span<const CommandInfo> CommandTable();
// The command's row, or null.
const CommandInfo* FindCommandInfo(int id);

// The command-image table read from the rows: the position of a command is the index of its toolbar
// and menu image. Position 0 is a place-holder that names no command.
std::span<const int> CommandImageTable();
// The command's image index, or -1 without one.
int CommandImageIndex(int id);

// The main toolbar's default buttons, 0 for a separator.
std::span<const int> DefaultToolbarIds();

// The default shortcut list read from the rows, in lookup order.
std::span<const DefaultShortcut> DefaultShortcuts();
// The command's default shortcut, or null.
const char* DefaultShortcutOf(int id);
