// The script module's entry: the engine, the App object and the start-up scripts, for the program.
#include "scripting/host/ScriptHost.h"
#include "scripting/host/ScriptLoader.h"
#include "scripting/host/ScriptModule.h"
#include "scripting/objectmodel/AppObject.h"

namespace {

int RunStartupScripts(ScriptAppHost appHost, QObject* owner, const QStringList& paths)
{
    ScriptHost& host = ScriptHost::GetInstance();
    auto* app = new AppObject(host.Engine(), std::move(appHost), owner);
    host.AddNamedItem(QStringLiteral("App"), app->Facade(), true);
    return ScriptLoader::RunScripts(host, paths);
}

const ScriptFunctions kFunctions{&RunStartupScripts};

} // namespace

extern "C" Q_DECL_EXPORT const ScriptFunctions* QuilldexScriptFunctions(int version)
{
    return version == kScriptModuleVersion ? &kFunctions : nullptr;
}
