// Loading the remote-client module on demand.
#include "FtpExplorer/client/RemoteClientModule.h"

#include "platform/ProgramModule.h"

#include <QCoreApplication>

QString RemoteClientModuleFileName()
{
    return QStringLiteral(QUILLDEX_REMOTE_MODULE);
}

RemoteClientModule LoadRemoteClientModule(const QString& folder)
{
    RemoteClientModule module;
    const QString path = folder + u'/' + RemoteClientModuleFileName();
    const ModuleEntry entry = LoadModuleEntry(folder, RemoteClientModuleFileName(), kRemoteClientFunctionsSymbol, true);
    switch (entry.problem) {
    case ModuleEntry::Problem::Missing:
        module.error = QStringLiteral("The remote-file module is missing.\n%1").arg(path);
        break;
    case ModuleEntry::Problem::Unloadable:
        module.error = QStringLiteral("The remote-file module cannot be loaded.\n%1").arg(entry.reason);
        break;
    case ModuleEntry::Problem::None:
        module.functions = reinterpret_cast<GetRemoteClientFunctions>(entry.address)(kRemoteClientModuleVersion);
        if (module.functions == nullptr)
            module.error = QStringLiteral("The remote-file module belongs to another build of the program.\n%1").arg(path);
        break;
    }
    return module;
}

const RemoteClientModule& ProgramRemoteClientModule()
{
    static const RemoteClientModule module = LoadRemoteClientModule(QCoreApplication::applicationDirPath());
    return module;
}
