// Ignoring SIGXFSZ.
#include "platform/FileSizeSignal.h"

#include <csignal>

namespace Platform {

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace Platform
