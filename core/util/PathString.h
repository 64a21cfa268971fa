// Splitting a path into its folder and its file name ("/" separates; a backslash is a name character).
#pragma once

#include <QString>

// The folder part with its trailing "/"; empty when the path has no "/".
QString PathGetDirectory(const QString& path);
// The part after the last "/"; the whole path when it has none.
QString PathGetFileName(const QString& path);
// The file name without its extension (the text from the last "." of the name on).
QString PathGetTitle(const QString& path);
