// Paths in the fields the user reads and edits: shown as they truly read (ShownFileName, stray bytes as
// "\xHH"), and read back to the same bytes whatever the user did with the text.
#pragma once

#include <QString>

// The path a field's text names. The text itself when something is there or when it holds nothing to read
// back; else the shown form read back (FileNameFromShown) when that is there; else, when a name came
// through a road that decoded its stray bytes as U+FFFD (the folder picker, the folder completer), the
// one entry on disk that reads so, level by level. Otherwise the shown form read back: the path the user
// meant, for the caller to say it is missing.
QString PathFromFieldText(const QString& text);
// The same, the path last put in the field (its very bytes) while the text still shows it.
QString PathFromFieldText(const QString& text, const QString& pathSet);
