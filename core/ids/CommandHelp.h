// The one-line help text of each command: what the status bar shows while its menu item or button is
// under the pointer, and what the keyboard page describes it with.
#pragma once

// A short sentence of what the command does, or null for a command without one.
const char* CommandHelpText(int id);
