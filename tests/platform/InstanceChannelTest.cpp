// Record framing, and the socket: one listener per user folder, stale sockets, malformed streams.
#include "platform/InstanceChannel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Platform::ChannelLimits;
using Platform::ChannelRecord;
using Platform::InstanceChannel;
using Platform::RecordReader;

// Serves events until the condition holds; false when the generous bound ran out.
bool ServeUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

TEST(InstanceChannel, FramingTable)
{
    const QByteArray two = Platform::EncodeRecord({1, "abc"}) + Platform::EncodeRecord({0, QByteArray(8, 'x')});
    QByteArray huge(8, '\0');
    qToLittleEndian<quint32>(1, huge.data());
    qToLittleEndian<quint32>(0xFFFFFFFF, huge.data() + 4);
    struct Case { const char* name; QByteArray stream; int records; bool malformed; };
    const Case cases[] = {
        {"two records", two, 2, false},
        {"cut in the header", two.left(5), 0, false},
        {"cut in the payload", two.left(10), 0, false},
        {"one and a half", two.left(two.size() - 3), 1, false},
        {"empty payload", Platform::EncodeRecord({2, {}}), 1, false},
        {"length over the limit", huge, 0, true},
    };
    for (const Case& c : cases) {
        // Fed byte by byte, as a socket may deliver it.
        RecordReader reader(1024);
        int records = 0;
        bool malformed = false;
        for (const char byte : c.stream) {
            reader.Append(QByteArray(1, byte));
            ChannelRecord record;
            RecordReader::Status status;
            while ((status = reader.Next(record)) == RecordReader::Status::Record)
                ++records;
            malformed = malformed || status == RecordReader::Status::Malformed;
        }
        EXPECT_EQ(records, c.records) << c.name;
        EXPECT_EQ(malformed, c.malformed) << c.name;
    }
}

class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_previous); }

    // Sends from a second thread while this one serves the socket.
    static bool SendWhileServing(const QString& path, const QList<ChannelRecord>& records, QList<int>& answers)
    {
        std::atomic<bool> done{false};
        bool sent = false;
        std::thread sender([&] {
            sent = InstanceChannel::Send(path, records, 0, &answers);
            done = true;
        });
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        sender.join();
        return sent;
    }

    QTemporaryDir m_runtime;
    QByteArray m_previous;
};

TEST_F(ChannelTest, FirstListensSecondHandsOver)
{
    InstanceChannel first(QStringLiteral("test"));
    QList<ChannelRecord> received;
    ASSERT_EQ(first.Listen([&](const ChannelRecord& r) { received << r; return r.kind == 1 ? 1 : 0; }),
              InstanceChannel::ListenResult::Listening);
    EXPECT_EQ(first.SocketPath(), m_runtime.path() + QStringLiteral("/test"));
    EXPECT_EQ(QFile::permissions(first.SocketPath()) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
              QFile::Permissions());

    InstanceChannel second(QStringLiteral("test"));
    EXPECT_EQ(second.Listen({}), InstanceChannel::ListenResult::OtherInstance);

    QList<int> answers;
    // The large record comes in many reads.
    const QByteArray large(3 * 1024 * 1024, 'L');
    ASSERT_TRUE(SendWhileServing(first.SocketPath(), {{1, "files"}, {9, "x"}, {1, large}}, answers));
    EXPECT_EQ(answers, (QList<int>{1, 0, 1}));
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[0].payload, QByteArray("files"));
    EXPECT_EQ(received[2].payload, large);
}

TEST_F(ChannelTest, StaleSocketDoesNotBlockTheNextStart)
{
    const QString path = InstanceChannel::SocketPathFor(QStringLiteral("test"));
    {
        // A socket file that nobody listens on, as a crashed instance leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        ASSERT_TRUE(QFile::exists(path));
    }
    InstanceChannel next(QStringLiteral("test"));
    EXPECT_EQ(next.Listen({}), InstanceChannel::ListenResult::Listening);
    EXPECT_FALSE(InstanceChannel::Send(m_runtime.path() + QStringLiteral("/nobody"), {{0, {}}}, 0));
}

TEST_F(ChannelTest, MalformedStreamIsDroppedAndReported)
{
    InstanceChannel first(QStringLiteral("test"));
    int handled = 0;
    ASSERT_EQ(first.Listen([&](const ChannelRecord&) { return ++handled; }), InstanceChannel::ListenResult::Listening);
    QString reason;
    QObject::connect(&first, &InstanceChannel::rejected, [&](const QString& text) { reason = text; });
    QLocalSocket peer;
    peer.connectToServer(first.SocketPath());
    ASSERT_TRUE(peer.waitForConnected(1000));
    QByteArray header(8, '\0');
    qToLittleEndian<quint32>(1, header.data());
    qToLittleEndian<quint32>(0x7FFFFFFF, header.data() + 4);
    peer.write(header);
    peer.flush();
    const QDeadlineTimer deadline(10000);
    while (reason.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(handled, 0);
    // The connection is closed.
    EXPECT_TRUE(peer.state() == QLocalSocket::UnconnectedState || peer.waitForDisconnected(5000));
}

// The handler of a record shows a box (a nested event loop) and the sender gives up meanwhile:
// nothing the handler's caller uses may go with the connection.
TEST_F(ChannelTest, PeerGoneWhileItsHandlerRunsANestedLoop)
{
    InstanceChannel first(QStringLiteral("test"));
    std::atomic<bool> senderGone{false};
    std::atomic<int> handled{0};
    ASSERT_EQ(first.Listen([&](const ChannelRecord&) {
        ++handled;
        if (handled == 1) {
            QEventLoop box;
            // The box stays until the sender has left and the channel has seen it go.
            EXPECT_TRUE(ServeUntil([&] { return senderGone && first.ConnectionCount() == 0; }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            box.processEvents();
        }
        return 1;
    }), InstanceChannel::ListenResult::Listening);

    std::thread sender([&] {
        QLocalSocket socket;
        socket.connectToServer(first.SocketPath());
        if (socket.waitForConnected(10000)) {
            socket.write(Platform::EncodeRecord({1, "gone.txt"}));
            socket.waitForBytesWritten(10000);
        }
        // Waits for the handler to start, then leaves without its answer.
        while (handled == 0)
            QThread::msleep(1);
        socket.abort();
        senderGone = true;
    });
    EXPECT_TRUE(ServeUntil([&] { return senderGone.load(); }));
    sender.join();
    EXPECT_EQ(handled, 1);

    // The channel goes on serving.
    QList<int> answers;
    ASSERT_TRUE(SendWhileServing(first.SocketPath(), {{1, "next.txt"}}, answers));
    EXPECT_EQ(answers, QList<int>{1});
}

int OpenDescriptors()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

// Holds as many connections as it can open, from a child process, until its control pipe closes.
// Writes one byte to ready when it has connected them all.
[[noreturn]] void HoldConnections(const QByteArray& path, int count, int ready, int hold)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EAGAIN)
            ::close(fd);
    }
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(ready, &byte, 1);
    char ignored = 0;
    [[maybe_unused]] const auto read = ::read(hold, &ignored, 1);
    ::_exit(0);
}

// A thousand silent connections under the usual file limit: the instance keeps its socket and still
// takes a second start's records.
TEST_F(ChannelTest, ManySilentConnectionsUnderAFileLimit)
{
    ChannelLimits limits;
    limits.idleMs = 300;
    InstanceChannel first(QStringLiteral("test"), limits);
    ASSERT_EQ(first.Listen([](const ChannelRecord&) { return 1; }), InstanceChannel::ListenResult::Listening);
    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(hold, O_CLOEXEC), 0);

    // Far fewer descriptors than connections: room for the channel's limit and a little more.
    rlimit previous{};
    ::getrlimit(RLIMIT_NOFILE, &previous);
    rlimit lowered = previous;
    lowered.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 2 * limits.maxConnections);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        ::close(hold[1]);
        HoldConnections(QFile::encodeName(first.SocketPath()), 1000, ready[1], hold[0]);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    EXPECT_TRUE(ServeUntil([&] {
        pollfd watch{ready[0], POLLIN, 0};
        return ::poll(&watch, 1, 0) > 0;
    }));
    // The held connections come in while the silent ones are dropped.
    EXPECT_TRUE(ServeUntil([&] { return first.ConnectionCount() == 0; }));
    EXPECT_TRUE(QFile::exists(first.SocketPath()));
    InstanceChannel next(QStringLiteral("test"));
    EXPECT_EQ(next.Listen({}), InstanceChannel::ListenResult::OtherInstance);
    QList<int> answers;
    EXPECT_TRUE(SendWhileServing(first.SocketPath(), {{1, "files"}}, answers));
    EXPECT_EQ(answers, QList<int>{1});

    ::setrlimit(RLIMIT_NOFILE, &previous);
    ::close(hold[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace
