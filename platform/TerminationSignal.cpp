// Termination signals turned into calls from the event loop through a pipe the handler writes to.
#include "platform/TerminationSignal.h"

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr std::array<int, 3> kTerminationSignals{SIGTERM, SIGHUP, SIGINT};

// Written to by the handler, read by the event loop. Set once and never closed: a signal may come
// at any time while the process lives.
int g_signalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // Full pipe: a request is already waiting, nothing is lost.
    (void)!::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

bool WatchTerminationSignals(QObject* context, std::function<void()> onRequest)
{
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return false;
    }
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(g_signalPipe[0]), QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [request = std::move(onRequest)] {
        char bytes[64];
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        request();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kTerminationSignals) {
        // A signal the process was started ignoring (nohup, a background job of a script) stays ignored.
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) != 0)
            return false;
        if (inherited.sa_handler == SIG_IGN)
            continue;
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    }
    return true;
}

} // namespace Platform
