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
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using Platform::ChannelRecord;
using Platform::InstanceChannel;
using Platform::RecordReader;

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
    ASSERT_TRUE(SendWhileServing(first.SocketPath(), {{1, "files"}, {9, "x"}}, answers));
    EXPECT_EQ(answers, (QList<int>{1, 0}));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].payload, QByteArray("files"));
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

} // namespace
