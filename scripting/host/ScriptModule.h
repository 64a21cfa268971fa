// The script engine (QtQml's JavaScript) lives in a module beside the executable with the script
// objects: the program loads it only when there is a script to run.
#pragma once

#include "scripting/objectmodel/ScriptAppHost.h"

#include <QString>
#include <QStringList>

class QObject;

// What the module offers the program.
struct ScriptFunctions {
    // Makes the process's script engine with the App object over appHost (a child of owner), then runs
    // each script; the number run without error.
    int (*runStartupScripts)(ScriptAppHost appHost, QObject* owner, const QStringList& paths) = nullptr;
};

// Raised whenever the structure above or ScriptAppHost changes, so that a module from another build is refused.
inline constexpr int kScriptModuleVersion = 1;
inline constexpr char kScriptFunctionsSymbol[] = "QuilldexScriptFunctions";

struct ScriptModule {
    // Null when the module is missing or unusable.
    const ScriptFunctions* functions = nullptr;
    // Why functions is null, in words for the user.
    QString error;
};

// The module beside the executable, loaded on the first call; it stays loaded.
const ScriptModule& ProgramScriptModule();
