// A connection the program let go while its server may still work on it (an upload's last bytes, a goodbye
// during a transfer) is kept: what the server sends is dropped without a reset, and it goes once the server
// closes its end.
#include "FtpExplorer/client/PeerCloseWatch.h"
#include "tests/support/UiWait.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// Named: the test files of a folder are built together.
namespace peer_close_watch {

// Two ends of one TCP connection on 127.0.0.1.
struct LoopbackPair {
    LoopbackPair()
    {
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 1) != 0
            || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (listener >= 0)
                close(listener);
            return;
        }
        client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (client >= 0 && connect(client, reinterpret_cast<sockaddr*>(&address), length) == 0)
            server = accept(listener, nullptr, nullptr);
        close(listener);
    }
    ~LoopbackPair()
    {
        if (server >= 0)
            close(server);
    }
    LoopbackPair(const LoopbackPair&) = delete;
    LoopbackPair& operator=(const LoopbackPair&) = delete;

    int client = -1;   // handed over to the watch
    int server = -1;
};

// What the server's end reads now without waiting: bytes, 0 for the other end's close, or -errno.
long ServerReads(int server)
{
    char byte = 0;
    const ssize_t got = recv(server, &byte, 1, MSG_DONTWAIT);
    return got >= 0 ? got : -errno;
}

} // namespace peer_close_watch

using namespace peer_close_watch;

TEST(PeerCloseWatch, ALeftConnectionIsNeverResetAndGoesWhenItsServerCloses)
{
    LoopbackPair pair;
    ASSERT_GE(pair.server, 0) << "no loopback connection here";
    PeerCloseWatch::Instance().Keep(pair.client);
    // The server's goodbye, and more, after the program let the connection go.
    static const char goodbye[] = "221 Goodbye.\r\n";
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(send(pair.server, goodbye, sizeof goodbye - 1, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof goodbye - 1));
    // Every byte reached the program's end, which took them in: no reset, and the connection stands.
    EXPECT_TRUE(UiWait::PollUntil([&] {
        int queued = -1;
        return ioctl(pair.server, SIOCOUTQ, &queued) == 0 && queued == 0;
    }));
    EXPECT_EQ(ServerReads(pair.server), -EAGAIN);
    // The server ends: the program's end goes too.
    ASSERT_EQ(shutdown(pair.server, SHUT_WR), 0);
    EXPECT_TRUE(UiWait::PollUntil([&] { return ServerReads(pair.server) == 0; }, 10000)) << ServerReads(pair.server);
}

TEST(PeerCloseWatch, AQuietLeftConnectionStaysWhileTheWatchServesAnother)
{
    // The program lets a connection go while its server is stopped (nothing arrives on it), then another.
    LoopbackPair quiet;
    LoopbackPair other;
    ASSERT_GE(quiet.server, 0) << "no loopback connection here";
    ASSERT_GE(other.server, 0) << "no loopback connection here";
    PeerCloseWatch::Instance().Keep(quiet.client);
    PeerCloseWatch::Instance().Keep(other.client);
    // The other's server ends: once the watch closed that one, it has looked at the quiet one too.
    ASSERT_EQ(shutdown(other.server, SHUT_WR), 0);
    ASSERT_TRUE(UiWait::PollUntil([&] { return ServerReads(other.server) == 0; }, 10000)) << ServerReads(other.server);
    // The quiet server, resumed, still finds its connection open: closing it would end its work.
    EXPECT_EQ(ServerReads(quiet.server), -EAGAIN);
}
