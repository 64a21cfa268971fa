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
    const ModuleFunctions loaded = LoadModuleFunctions(folder, RemoteClientModuleFileName(), kRemoteClientFunctionsSymbol,
                                                       kRemoteClientModuleVersion, QStringLiteral("remote-file"));
    // The table arrives untyped; the cast holds only while kRemoteClientModuleVersion is raised
    // with each change to RemoteClientFunctions.
    return {static_cast<const RemoteClientFunctions*>(loaded.table), loaded.error};
}

const RemoteClientModule& ProgramRemoteClientModule()
{
    // The static keeps the first result, a failure included: later calls return the same error
    // without trying the load again.
    static const RemoteClientModule module = LoadRemoteClientModule(QCoreApplication::applicationDirPath());
    return module;
}
