// Colour themes of the "Themes" folder: loading one into LexerMap, saving the lists back, importing a foreign theme.
#pragma once

#include <QString>

// The program folder's "Themes/<name>.xml".
QString ThemeFilePath(const QString& name);

// Stores each "Lexer" list of the theme in the LexerMap entry it names (creating style-only entries); entries
// the theme does not mention keep their lists. False, after telling the user, when the file is missing or corrupt.
bool LoadThemeFile(const QString& name);
// Writes the lists of LexerMap into the theme's existing "Style" elements; nothing is created. False, after
// telling the user, when the file is missing or unreadable, or when it could not be written.
bool SaveThemeFile(const QString& name);
// Takes fonts and colours from a theme in the foreign format into the lists of languages that exist; only memory
// changes. False, after telling the user, when the file is missing or not in that format.
bool ImportThemeFile(const QString& path);
