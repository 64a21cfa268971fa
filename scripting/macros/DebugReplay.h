// Replays the Scintilla messages listed by name in the program folder's "debug.txt".
#pragma once

#include "core/settings/SettingsMacro.h"

#include <QByteArray>
#include <QString>

namespace Macros {

// The steps of a replay list, named "debug.txt": one line each ("name,wParam,lParam", empty fields skipped, CR LF or LF);
// the first line of 256 characters or more ends the list.
MacroInfo ParseDebugScript(const QByteArray& bytes);

} // namespace Macros

// Reads "debug.txt" of the program folder and plays it once as one undo action, with the caret and
// selection moves and the reads that a stored macro may not send; a log line when the file cannot be read.
void RunDebugScript();
