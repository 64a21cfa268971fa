// The command table: one row per command the main window offers, with what the command is: its caption,
// help text, state rule, picture and default shortcut. Menus, toolbars, popups, the status bar, the shortcut list
// and the keyboard page all read it.
#pragma once

#include <span>
#include <string>

// A default shortcut and its place in the default shortcut list, the order in which keys are looked
// up: one key may stand twice (Ctrl+N), the first enabled command taking it.
struct DefaultKey {
    const char* keys = nullptr;  // portable key-sequence text ("Ctrl+Shift+S")
    int order = -1;
};

// When a command is enabled, read from the active document, its view and the frame at each state pass.
enum class StateRule : unsigned char {
    Own,                 // its own rule in the state pass, or none: enabled while it has a handler
    Document,            // a document is active
    NamedDocument,       // the active document has a file
    Text,                // a text document (not in hex mode)
    Selection,           // text is selected in a text document
    WholeLines,          // a text document without a rectangular selection
    WholeLineSelection,  // a selection that is not rectangular
    Bookmarks,           // a text document with bookmarks
    RecentFiles,         // the recent file list has entries
};

struct CommandInfo {
    int id;
    const char* caption;         // menu text with its "&" mnemonic
    const char* help = nullptr;  // one sentence of what it does: the status bar and the keyboard page
    StateRule rule = StateRule::Own;
    int image = -1;              // index in the command image strip, -1 without a picture
    DefaultKey shortcut{};
    const char* popupCaption = nullptr;  // where popups name it otherwise than the menu does
    const char* place = nullptr;         // a command without a main-menu item: the menu or bar that offers it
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
// The command's help text (a numbered family's items share one), or null.
const char* CommandHelpText(int id);
// What a popup menu shows for the command: its popup caption, else its caption without the mnemonic.
std::string CommandPopupCaption(int id);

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
