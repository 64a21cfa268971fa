// The process-wide FTP state.
#include "FtpExplorer/ui/FtpSession.h"

#include "FtpExplorer/tasks/FtpState.h"

std::shared_ptr<FtpState> FtpSessionState()
{
    // C++ initialises this static once, even when several threads arrive together.
    static const std::shared_ptr<FtpState> state = FtpState::Create();
    return state;
}
