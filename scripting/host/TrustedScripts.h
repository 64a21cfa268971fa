// Which of the "*.js" files directly in the program's "Scripts" folder may run.
#pragma once

#include <QString>
#include <QStringList>

namespace ScriptLoader {

// The scripts of the folder that may run, in name order. Skipped with a log line: files that are not
// regular, that group or others may write, or that another user (other than root) owns; all of them
// when the folder itself is open to others' writes.
QStringList TrustedScripts(const QString& folder);

} // namespace ScriptLoader
