// Field completion: per language the separators and their field-completion files, and the process-wide cache of those files.
#pragma once

#include <QString>
#include <map>
#include <set>

class TiXmlElement;

// Scope word to its sorted, duplicate-free field names.
using FieldCompletionContent = std::map<QString, std::set<QString>>;

class FieldCompletion {
public:
    // The file of the separator typed last (set by the text view).
    QString currentFile;
    // Separator to field-completion file name; the first file of a separator wins.
    std::map<QString, QString> separators;
};

// Records the "AutoCompletion" element's separator and reads its file into the cache once per run.
void LoadLexerFieldAutoCompletion(FieldCompletion& completion, const TiXmlElement* autoCompletion);

// The content of a field-completion file read so far, or null.
const FieldCompletionContent* FindFieldCompletionFile(const QString& fileName);
// Forgets every file read (tests).
void ClearFieldCompletionCache();
