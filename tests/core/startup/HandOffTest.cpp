// Hand-off records: encoding, the checks on received records, and what the receiver does with them.
#include "core/startup/HandOff.h"

#include "platform/InstanceChannel.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Covers the path of a hand-off: a second start encodes a position and a file list, sends them
// over the instance channel, and the receiver checks, answers and opens them. Some tests call the
// receiver directly; others send from a second thread while this one runs the event loop that
// serves the channel. A receiver without a window keeps accepted records until Attach gives it its
// callbacks. The helper here builds UTF-16 bytes by hand, low byte first on any machine, so that
// malformed lists can be made without the encoder.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        char unit[2];
        qToLittleEndian<quint16>(c.unicode(), unit);
        bytes.append(unit, 2);
    }
    return bytes;
}

TEST(HandOff, RoundTripsKeepPathsWhole)
{
    // A semicolon and non-ASCII letters would break a list joined by separators or narrowed to a
    // local encoding.
    const QStringList files = {QStringLiteral("/tmp/a;b.txt"), QStringLiteral("/tmp/Grüße 日本.txt")};
    EXPECT_EQ(HandOff::DecodeFileList(HandOff::EncodeFileList(files)), files);
    const CmdLinePos pos{25, -1};
    const QByteArray bytes = HandOff::EncodePosition(pos);
    EXPECT_EQ(bytes.size(), 8);
    EXPECT_EQ(HandOff::DecodePosition(bytes), pos);
}

TEST(HandOff, ReceivedRecordsAreCheckedBeforeUse)
{
    struct Case {
        const char* name;
        quint32 kind;
        QByteArray payload;
        int answer;
    };
    // Ten characters make 20 bytes, and the closing zero unit makes 22. The bad lists each break
    // one rule: 23 bytes is odd, 20 bytes lacks the zero, and the oversized one is even and ends
    // in zeros, so its length is what counts.
    const QByteArray terminated = Utf16Le(QStringLiteral("/tmp/x.txt")) + QByteArray(2, '\0');
    const Case cases[] = {
        {"position of 8 bytes", HandOff::KindPosition, HandOff::EncodePosition({3, 4}), 1},
        {"position of 7 bytes", HandOff::KindPosition, QByteArray(7, '\1'), 0},
        {"position of 9 bytes", HandOff::KindPosition, QByteArray(9, '\1'), 0},
        {"file list", HandOff::KindFileList, terminated, 1},
        {"odd file list", HandOff::KindFileList, terminated + 'x', 0},
        {"unterminated file list", HandOff::KindFileList, Utf16Le(QStringLiteral("/tmp/x.txt")), 0},
        {"empty file list", HandOff::KindFileList, QByteArray(), 0},
        {"oversized file list", HandOff::KindFileList, QByteArray(HandOff::kMaxFileListBytes + 2, '\0'), 0},
        {"activate", HandOff::KindActivate, QByteArray(), 1},
        {"activate with data", HandOff::KindActivate, QByteArray("x"), 0},
        {"unknown kind", 7, QByteArray(8, '\0'), 0},
    };
    // Stands before the receivers so that the log lines they write land in this folder, where the
    // end of the test reads them.
    TestSupport::TempAppFolder folder;
    for (const Case& c : cases) {
        int opened = 0;
        // A new receiver for each case keeps an accepted position from carrying over into the next
        // one.
        HandOff::Receiver receiver([&](const QString&, const CmdLinePos&) { ++opened; }, [] {});
        EXPECT_EQ(receiver.Receive(c.kind, c.payload), c.answer) << c.name;
        // Only refusals are checked for openings: an accepted list may be opened after Receive has
        // returned, so its count is not settled yet.
        if (c.answer == 0) {
            EXPECT_EQ(opened, 0) << c.name;
        }
    }
    // Dropped records are logged.
    EXPECT_TRUE(TestSupport::ReadFile(folder.FilePath(QStringLiteral("log.txt")))
                    .contains("Dropped a malformed hand-off record: kind 7, 8 bytes"));
}

TEST(HandOff, ReceiverOpensEachPathAtThePendingPositionThenActivates)
{
    std::vector<std::pair<QString, CmdLinePos>> opened;
    int activated = 0;
    HandOff::Receiver receiver([&](const QString& path, const CmdLinePos& pos) { opened.emplace_back(path, pos); },
                               [&] { ++activated; });
    receiver.Deliver({{QStringLiteral("/a"), QStringLiteral("/b")}, {3, -1}, false});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, QStringLiteral("/b"));
    EXPECT_EQ(opened[1].second, (CmdLinePos{3, -1}));
    // Two files, one activation: the window comes forward once per delivery, not once per file.
    EXPECT_EQ(activated, 1);
    // A command line without files delivers nothing.
    receiver.Deliver({});
    EXPECT_EQ(opened.size(), 2u);
}

// A second start while the first is still starting (its window not made yet, a box about a corrupt
// language file up): the records are taken, kept, and opened once the window exists.
TEST(HandOff, RecordsBeforeTheWindowAreKeptAndDeliveredInOrder)
{
    QTemporaryDir runtime;
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    // The channel's socket goes into a private runtime folder, so a copy of the program already
    // running is not reached.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    TestSupport::TempAppFolder folder;
    HandOff::Receiver receiver;
    Platform::InstanceChannel channel(QStringLiteral("handoff"));
    ASSERT_EQ(channel.Listen([&](const Platform::ChannelRecord& r) { return receiver.Receive(r.kind, r.payload); }),
              Platform::InstanceChannel::ListenResult::Listening);

    struct Start { QStringList files; CmdLinePos pos; };
    // The second start has no position: its files must open at the default one, not at the {7, 2}
    // left by the first.
    const Start starts[] = {{{QStringLiteral("/a.txt")}, {7, 2}}, {{QStringLiteral("/b.txt"), QStringLiteral("/c.txt")}, {}}};
    for (const Start& start : starts) {
        QList<int> answers;
        std::atomic<bool> done{false};
        bool sent = false;
        // Send waits for answers that this thread's event loop produces, so calling it here would
        // leave it waiting for itself.
        std::thread sender([&] {
            sent = Platform::InstanceChannel::Send(channel.SocketPath(),
                                                   {{HandOff::KindPosition, HandOff::EncodePosition(start.pos)},
                                                    {HandOff::KindFileList, HandOff::EncodeFileList(start.files)}},
                                                   0, &answers);
            done = true;
        });
        const QDeadlineTimer deadline(30000);
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The join also makes it right to read sent and answers, which are plain variables written
        // by the other thread.
        sender.join();
        EXPECT_TRUE(sent);
        EXPECT_EQ(answers, (QList<int>{1, 1}));
    }
    // A malformed record is refused also before the window exists.
    EXPECT_EQ(receiver.Receive(HandOff::KindFileList, QByteArray("x")), 0);

    std::vector<std::pair<QString, CmdLinePos>> opened;
    int activated = 0;
    receiver.Attach([&](const QString& path, const CmdLinePos& pos) { opened.emplace_back(path, pos); },
                    [&] { ++activated; });
    const std::vector<std::pair<QString, CmdLinePos>> expected = {
        {QStringLiteral("/a.txt"), {7, 2}}, {QStringLiteral("/b.txt"), {}}, {QStringLiteral("/c.txt"), {}}};
    EXPECT_EQ(opened, expected);
    // One activation for each start, though three files were opened.
    EXPECT_EQ(activated, 2);
    // Once attached, records are handled as they come.
    EXPECT_EQ(receiver.Receive(HandOff::KindActivate, QByteArray()), 1);
    // The answer comes back before the activation has to have happened, so the test waits for it.
    EXPECT_TRUE(UiWait::Until([&] { return activated == 3; }));
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
}

// Opening a file may show a box that waits for the user: the sender has its answers before that, and
// the files that came behind are opened, in order, once the box is gone.
TEST(HandOff, SenderIsAnsweredBeforeABoxWhileOpeningIsAnswered)
{
    QTemporaryDir runtime;
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QString socketPath;
    std::atomic<int> sendersDone{0};
    const auto send = [&](const QString& file) {
        // The file name is copied, since the parameter is gone once send returns; the path and the
        // counter are shared and outlive the threads.
        return std::thread([&socketPath, &sendersDone, file] {
            QList<int> answers;
            EXPECT_TRUE(Platform::InstanceChannel::Send(socketPath, {{HandOff::KindFileList, HandOff::EncodeFileList({file})}},
                                                        0, &answers));
            EXPECT_EQ(answers, QList<int>{1});
            ++sendersDone;
        });
    };
    QStringList opened;
    std::thread second;
    HandOff::Receiver receiver(
        [&](const QString& path, const CmdLinePos&) {
            opened << path;
            // The box: a nested loop that ends only once this start and a next one have their answers.
            if (opened.size() == 1) {
                second = send(QStringLiteral("/behind.txt"));
                // Reaching 2 needs both halves: the first sender was answered although its file is
                // still being opened, and the second is served by this nested loop.
                EXPECT_TRUE(UiWait::Until([&] { return sendersDone == 2; }));
            }
        },
        [] {});
    // Declared after the receiver, so the channel and its handler are gone before the receiver
    // they call.
    Platform::InstanceChannel channel(QStringLiteral("handoff"));
    ASSERT_EQ(channel.Listen([&](const Platform::ChannelRecord& r) { return receiver.Receive(r.kind, r.payload); }),
              Platform::InstanceChannel::ListenResult::Listening);
    // Filled in before the first sender starts and not changed after, so the threads can read it
    // without a lock.
    socketPath = channel.SocketPath();
    std::thread first = send(QStringLiteral("/boxed.txt"));
    EXPECT_TRUE(UiWait::Until([&] { return opened.size() == 2; }));
    first.join();
    // The second thread exists only if the first file was opened; joining an empty std::thread
    // throws, and destroying an unjoined one ends the program.
    if (second.joinable())
        second.join();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("/boxed.txt"), QStringLiteral("/behind.txt")}));
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
}

} // namespace
