// The remote-client module's entry: the clients and the old password cipher, for the program.
#include "FtpExplorer/client/FTPSClient.h"
#include "FtpExplorer/client/RemoteClientModule.h"
#include "FtpExplorer/client/SFTPClient.h"
#include "FtpExplorer/sites/PasswordCipher.h"

namespace {

CFTPClient* CreateClient(int protocol, std::shared_ptr<FtpSite> site)
{
    switch (protocol) {
    case 0:
    case 1:
    case 2:
        return new CFTPSClient(std::move(site));
    case 3:
        return new CSFTPClient(std::move(site));
    default:
        return nullptr;
    }
}

const RemoteClientFunctions kFunctions{&CreateClient, &DecryptPassword};

} // namespace

extern "C" Q_DECL_EXPORT const RemoteClientFunctions* QuilldexRemoteClientFunctions(int version)
{
    return version == kRemoteClientModuleVersion ? &kFunctions : nullptr;
}
