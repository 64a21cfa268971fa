// Loading the script module on demand.
#include "scripting/host/ScriptModule.h"

#include "platform/ProgramModule.h"

#include <QCoreApplication>

// Loads the script module on the first call and keeps the result in a function-local static, which
// C++ initialises once even across threads. A failed load is kept too, so later calls return the
// same error without another try.
const ScriptModule& ProgramScriptModule()
{
    static const ScriptModule module = [] {
        const ModuleFunctions loaded = LoadModuleFunctions(QCoreApplication::applicationDirPath(), QStringLiteral(QUILLDEX_SCRIPT_MODULE),
                                                           kScriptFunctionsSymbol, kScriptModuleVersion, QStringLiteral("script"));
        return ScriptModule{static_cast<const ScriptFunctions*>(loaded.table), loaded.error};
    }();
    return module;
}
