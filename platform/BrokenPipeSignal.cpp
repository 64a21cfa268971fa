// Ignoring SIGPIPE, and handing started programs the default answers.
#include "platform/BrokenPipeSignal.h"

#include <csignal>

namespace Platform {

void IgnoreBrokenPipeSignal()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void RestoreDefaultWriteSignals()
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGPIPE, &standard, nullptr);
    sigaction(SIGXFSZ, &standard, nullptr);
}

} // namespace Platform
