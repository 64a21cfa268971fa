// Runs the "*.js" files directly in the program's "Scripts" folder, in name order, once.
#pragma once

#include <QString>
#include <QStringList>

class ScriptHost;

namespace ScriptLoader {

// The scripts of the folder that may run, in name order. Skipped with a log line: files that are not
// regular, that group or others may write, or that another user (other than root) owns; all of them
// when the folder itself is open to others' writes.
QStringList TrustedScripts(const QString& folder);
// Runs each script; one that cannot be read is reported ("Failed to load script file:") and the others
// still run. Returns the number run without error.
int RunScripts(ScriptHost& host, const QStringList& paths);
// Runs the folder's trusted scripts.
int LoadScripts(ScriptHost& host, const QString& folder);

} // namespace ScriptLoader
