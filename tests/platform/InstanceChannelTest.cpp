// Record framing, and the socket: one listener per user folder, stale sockets, malformed streams.
#include "platform/InstanceChannel.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSet>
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

// A FIFO, socket, device or link to one in the lock file's place: the start goes on without the channel
// (rather than waiting on the FIFO for good) and the node stays as it was.
TEST_F(ChannelTest, ALockFileThatIsNotARegularFileIsLeftAndTheStartGoesOn)
{
    const QString lockPath = InstanceChannel::SocketPathFor(QStringLiteral("test")) + QStringLiteral(".lock");
    std::vector<TestSupport::SpecialNode> nodes = TestSupport::MakeSpecialNodes(m_runtime.filePath(QStringLiteral("nodes")));
    // A link to nothing: Qt's lock would wait for the lock it cannot read without end.
    nodes.push_back({QStringLiteral("link to nothing"), m_runtime.filePath(QStringLiteral("nowhere"))});
    for (const TestSupport::SpecialNode& node : nodes) {
        if (node.kind.endsWith(QStringLiteral("folder")))
            continue;
        SCOPED_TRACE(node.kind.toStdString());
        QFile::remove(lockPath);
        ASSERT_EQ(::symlink(QFile::encodeName(node.path).constData(), QFile::encodeName(lockPath).constData()), 0);
        const QString before = TestSupport::NodeIdentity(node.path);
        InstanceChannel channel(QStringLiteral("test"));
        EXPECT_EQ(channel.Listen({}), InstanceChannel::ListenResult::Failed);
        EXPECT_TRUE(channel.ErrorText().endsWith(QStringLiteral(", not a regular file"))) << channel.ErrorText().toStdString();
        EXPECT_EQ(TestSupport::NodeIdentity(node.path), before);
    }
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
    ASSERT_TRUE(peer.waitForConnected(20000));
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

// Fifty second starts at once against a receiver that serves four at a time and whose handler is slow:
// the waiting ones are queued, not dropped, and each sender's records come once and together.
TEST_F(ChannelTest, BurstOfSendersIsQueuedAndEachRecordTakenOnce)
{
    ChannelLimits limits;
    limits.maxConnections = 4;
    limits.idleMs = 200;
    InstanceChannel first(QStringLiteral("test"), limits);
    QList<ChannelRecord> received;
    ASSERT_EQ(first.Listen([&](const ChannelRecord& r) {
        // Opening a file takes a while; all the senders together wait far longer than idleMs.
        QThread::msleep(10);
        received << r;
        return 1;
    }), InstanceChannel::ListenResult::Listening);

    constexpr int kSenders = 50;
    std::atomic<int> done{0};
    std::vector<QList<int>> answers(kSenders);
    std::vector<char> sent(kSenders, 0);
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back([&, i] {
            const QByteArray number = QByteArray::number(i);
            sent[static_cast<size_t>(i)] = InstanceChannel::Send(first.SocketPath(), {{0, number}, {1, "f" + number}},
                                                                 50, &answers[static_cast<size_t>(i)]);
            ++done;
        });
    }
    EXPECT_TRUE(ServeUntil([&] { return done == kSenders; }));
    for (std::thread& sender : senders)
        sender.join();

    for (int i = 0; i < kSenders; ++i) {
        EXPECT_TRUE(sent[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(answers[static_cast<size_t>(i)], (QList<int>{1, 1})) << i;
    }
    ASSERT_EQ(received.size(), 2 * kSenders);
    QSet<QByteArray> files;
    for (qsizetype i = 0; i < received.size(); i += 2) {
        // A sender's position comes right before its file list.
        EXPECT_EQ(received[i].kind, 0u);
        EXPECT_EQ(received[i + 1].payload, "f" + received[i].payload);
        files.insert(received[i + 1].payload);
    }
    EXPECT_EQ(files.size(), kSenders);
}

// A receiver of raw sockets that drops each connection but the last after taking some records and
// reading part of the next one.
class DroppingReceiver {
public:
    DroppingReceiver(const QString& path, std::vector<int> takenBeforeDrop, int records)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
        m_listening = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(m_fd, 8) == 0;
        m_thread = std::thread([this, drops = std::move(takenBeforeDrop), records] {
            for (const int taken : drops)
                Serve(taken, true);
            Serve(records - static_cast<int>(m_payloads.size()), false);
        });
    }
    ~DroppingReceiver() { ::close(m_fd); }
    bool Listening() const { return m_listening; }
    // Waits for the last connection to end (a connection still awaited is not); returns the connections
    // served and the payloads taken.
    std::pair<int, QList<QByteArray>> Finish()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        return {m_connections, m_payloads};
    }

private:
    static bool ReadExactly(int fd, char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t got = ::read(fd, data, size);
            if (got <= 0)
                return false;
            data += got;
            size -= static_cast<size_t>(got);
        }
        return true;
    }
    void Serve(int take, bool drop)
    {
        const int fd = ::accept(m_fd, nullptr, nullptr);
        if (fd < 0)
            return;
        ++m_connections;
        char header[8];
        for (int i = 0; i < take && ReadExactly(fd, header, sizeof header); ++i) {
            QByteArray payload(qFromLittleEndian<quint32>(header + 4), '\0');
            if (!ReadExactly(fd, payload.data(), static_cast<size_t>(payload.size())))
                break;
            m_payloads << payload;
            const char answer[4] = {1, 0, 0, 0};
            [[maybe_unused]] const auto written = ::write(fd, answer, sizeof answer);
        }
        if (drop)
            ReadExactly(fd, header, 3);
        else
            ReadExactly(fd, header, 1); // waits for the sender to close
        ::close(fd);
    }

    int m_fd;
    bool m_listening = false;
    int m_connections = 0;
    QList<QByteArray> m_payloads;
    std::thread m_thread;
};

TEST_F(ChannelTest, DroppedConnectionIsMadeAgainForTheUnansweredRecordsOnly)
{
    struct Case { const char* name; std::vector<int> takenBeforeDrop; };
    const Case cases[] = {
        {"dropped inside the first record", {0}},
        {"dropped after the first answer", {1}},
        {"dropped twice", {0, 2}},
    };
    const QList<QByteArray> payloads = {"a", QByteArray(100 * 1024, 'b'), "c"};
    QList<ChannelRecord> records;
    for (const QByteArray& payload : payloads)
        records.append({1, payload});
    for (const Case& c : cases) {
        const QString path = m_runtime.filePath(QString::fromLatin1(c.name).replace(u' ', u'-'));
        DroppingReceiver receiver(path, c.takenBeforeDrop, static_cast<int>(payloads.size()));
        ASSERT_TRUE(receiver.Listening()) << c.name;
        QList<int> answers;
        EXPECT_TRUE(InstanceChannel::Send(path, records, 10, &answers)) << c.name;
        EXPECT_EQ(answers, (QList<int>{1, 1, 1})) << c.name;
        const auto [connections, taken] = receiver.Finish();
        EXPECT_EQ(connections, static_cast<int>(c.takenBeforeDrop.size()) + 1) << c.name;
        // Each record once, in order.
        EXPECT_EQ(taken, payloads) << c.name;
    }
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
