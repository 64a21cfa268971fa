// The remote-file clients live in a module beside the executable with OpenSSL and libssh, their only
// users: the program loads it on the first connection, so that start-up loads neither library.
#pragma once

#include <QString>
#include <memory>

class CFTPClient;
class FtpSite;

// What the module offers the program.
struct RemoteClientFunctions {
    // The client of a site's protocol, or null for a protocol the module does not know.
    CFTPClient* (*createClient)(int protocol, std::shared_ptr<FtpSite> site) = nullptr;
    // The clear text of a password enciphered by older configuration files.
    QString (*decryptPassword)(const QString& keyText, const QString& stored) = nullptr;
};

// Raised whenever the structure above or the client interface changes, so that a module from another
// build is refused.
inline constexpr int kRemoteClientModuleVersion = 2;
// The module's one exported function: its functions, or null when version is not its own.
using GetRemoteClientFunctions = const RemoteClientFunctions* (*)(int version);
inline constexpr char kRemoteClientFunctionsSymbol[] = "QuilldexRemoteClientFunctions";

struct RemoteClientModule {
    // Null when the module is missing or unusable.
    const RemoteClientFunctions* functions = nullptr;
    // Why functions is null, in words for the user.
    QString error;
};

// The module's file name.
QString RemoteClientModuleFileName();
// Loads the module from folder; a loaded module stays loaded for the rest of the process.
RemoteClientModule LoadRemoteClientModule(const QString& folder);
// The module beside the executable, loaded on the first call (from any thread).
const RemoteClientModule& ProgramRemoteClientModule();
