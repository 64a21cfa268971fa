// The replace question of the save dialogs for the names Qt's dialog cannot check itself.
#pragma once

#include <QString>

class QWidget;

// Qt's save dialog asks before replacing the file its name field names as typed. The program reads that
// name back to the one it stands for (stray bytes typed as "\xHH", names listed with U+FFFD), and a file
// there was never asked about: this asks, in the program's words, with No as the default. True when the
// save may go on: the name read back is the one checked, no file is there, or the user answers Yes.
bool MayReplaceReadBackFile(QWidget* owner, const QString& checked, const QString& readBack, const QString& caption);
