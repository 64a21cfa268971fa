// The process-wide FTP state that the FTP Explorer and the FTP Task List share.
#pragma once

#include <memory>

class FtpState;

// Made on first use; it lives until the process ends, so tasks that outlive a panel still report.
std::shared_ptr<FtpState> FtpSessionState();
