// The language files of the "Lexers" folder: reading every language at start-up, saving edited languages.
#pragma once

#include <QString>

// The path of a language's file: the file it was last read from, else the program folder's "Lexers/<name>.xml".
QString LexerFilePath(const QString& name);

// Loads every "*.xml" file directly in the "Lexers" folder, each under its name up to the first "."; a later
// file of the same name (without regard to case) replaces the earlier one.
void LoadLexerFiles();
// Reads "Lexers/<name>.xml" into a fresh record and stores it in LexerMap, replacing the whole entry (styles
// included). A missing or unreadable file is reported and leaves the map as it was.
void LoadLexerFile(const QString& name);
// Writes the language's editable settings into the elements its existing file has; "id", "desc", call tips
// and field completion are never written, no element is created or removed.
void SaveLexerFile(const QString& name);
// Saves every entry that is a language (entries only a theme created are skipped).
void SaveAllLexerFiles();
