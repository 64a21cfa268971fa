// The command table: every command the main window offers, with its caption, default shortcut and
// image. Menus, toolbars, popups and the keyboard page all read it.
#pragma once

#include <span>

struct CommandInfo {
    int id;
    const char* caption;   // menu text with its "&" mnemonic
};

// One entry of the default shortcut list, in the order in which it is looked up.
struct DefaultShortcut {
    const char* keys;      // portable key-sequence text ("Ctrl+Shift+S")
    int id;
};

// Every command, menu order first, then those without a menu item.
std::span<const CommandInfo> CommandTable();
// The command's entry, or null.
const CommandInfo* FindCommandInfo(int id);

// The command-image table: the position of a command is the index of its toolbar and menu image.
// Position 0 is a place-holder that names no command.
std::span<const int> CommandImageTable();
// The command's image index, or -1 without one.
int CommandImageIndex(int id);

// The default shortcut list; one key may appear twice (Ctrl+N), the first enabled command taking it.
std::span<const DefaultShortcut> DefaultShortcuts();
// The command's first default shortcut, or null.
const char* DefaultShortcutOf(int id);
