// Loading the script module on demand.
#include "scripting/host/ScriptModule.h"

#include "platform/ProgramModule.h"

#include <QCoreApplication>

QString ScriptModuleFileName()
{
    return QStringLiteral(QUILLDEX_SCRIPT_MODULE);
}

const ScriptModule& ProgramScriptModule()
{
    static const ScriptModule module = [] {
        const ModuleFunctions loaded = LoadModuleFunctions(QCoreApplication::applicationDirPath(), ScriptModuleFileName(),
                                                           kScriptFunctionsSymbol, kScriptModuleVersion, QStringLiteral("script"));
        return ScriptModule{static_cast<const ScriptFunctions*>(loaded.table), loaded.error};
    }();
    return module;
}
