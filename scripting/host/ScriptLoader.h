// Runs the "*.js" files directly in the program's "Scripts" folder, in name order, once.
#pragma once

#include "scripting/host/TrustedScripts.h"

class ScriptHost;

namespace ScriptLoader {

// Runs each script; one that cannot be read is reported ("Failed to load script file:") and the others
// still run. Returns the number run without error.
int RunScripts(ScriptHost& host, const QStringList& paths);
// Runs the folder's trusted scripts.
int LoadScripts(ScriptHost& host, const QString& folder);

} // namespace ScriptLoader
