// The log's level rules, line format and file line ends; message-box kinds.
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

// Checks what the log writes to its file, what it hands to the line sink and what the message
// boxes show. DebugMode is a global that changes these rules, so the tests that depend on it hold
// one of these switches, which puts the earlier value back at the end of its scope, even when an
// ASSERT leaves the test early. A temporary application folder gives each log test its own file.
// Sink lines from a worker thread arrive through the event loop, so those tests wait for them
// before they drop the sink.
struct DebugSwitch {
    explicit DebugSwitch(bool on) : previous(DebugMode) { DebugMode = on; }
    ~DebugSwitch() { DebugMode = previous; }
    bool previous;
};

TEST(Log, LevelRulesOutsideDebugMode)
{
    TestSupport::TempAppFolder folder;
    DebugSwitch debug(false);
    // "wide" picks LogW over LogA. Outside debug mode LogW writes from level 1 up, LogA only at
    // level 3.
    struct Case { bool wide; int level; bool written; };
    const Case cases[] = {
        {true, 0, false}, {true, 1, true}, {true, 2, true}, {true, 3, true},
        {false, 0, false}, {false, 1, false}, {false, 2, false}, {false, 3, true},
    };
    for (const Case& c : cases) {
        // Removed for each row, so any content found afterwards comes from that row's call.
        QFile::remove(LogFilePath());
        if (c.wide)
            LogW(c.level, "line %d", c.level);
        else
            LogA(c.level, "line %d", c.level);
        EXPECT_EQ(!TestSupport::ReadFile(LogFilePath()).isEmpty(), c.written)
            << (c.wide ? "LogW" : "LogA") << " level " << c.level;
    }
}

TEST(Log, LineFormatAndLineEnds)
{
    TestSupport::TempAppFolder folder;
    DebugSwitch debug(true);
    // "%ls" takes UTF-16 text here. The temporary QString lives until the end of the statement, so
    // its buffer is valid during the call.
    LogW(1, "caf\xc3\xa9 %ls %d", qUtf16Printable(QStringLiteral("x")), 7);
    LogA(4, "raw");
    LogA(4, "joined");
    { FuncTrace trace("Walk", "Utils"); }
    const QString text = QString::fromLocal8Bit(TestSupport::ReadFile(LogFilePath()));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const QRegularExpression prefix(QStringLiteral(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3}:\[TID:\d{5,}\]  )"));
    // An ASSERT, because the indexes below would run past the end of a shorter list.
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(prefix.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("café x 7")));
    // Raw lines join each other and the next prefixed line; a trace's own LF becomes an empty line.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("rawjoined")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("[Walk] [Utils] [Enter]")));
    EXPECT_EQ(lines[2], QString());
    // Written when the trace leaves its block, hence after the enter line and its empty line.
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("[Walk] [Utils] [Exit]")));
    // Finds a LF that has some character other than CR before it.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}

TEST(Log, LongLinesAreCutButEnded)
{
    TestSupport::TempAppFolder folder;
    DebugSwitch debug(false);
    const QByteArray longText(10000, 'a');
    LogA(3, "%s", longText.constData());
    const QByteArray bytes = TestSupport::ReadFile(LogFilePath());
    // The line is cut to 4096 bytes and CR LF is added after the cut, so the next line would still
    // start on its own.
    EXPECT_EQ(bytes.size(), 4096 + 2);
    EXPECT_TRUE(bytes.endsWith("a\r\n"));
}

TEST(Log, ThreadsAppendWholeLinesToAPrivateFile)
{
    TestSupport::TempAppFolder folder;
    DebugSwitch debug(false);
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                LogW(2, "thread %d line %d %s", t, i, "padding padding padding padding");
        });
    for (std::thread& thread : threads)
        thread.join();
    const QStringList lines = QString::fromUtf8(TestSupport::ReadFile(LogFilePath())).split(QStringLiteral("\r\n"));
    // 4 x 200 lines each end in CR LF, so the split gives 800 lines and one empty piece after the
    // last.
    ASSERT_EQ(lines.size(), kThreads * kLines + 1);
    // Anchored at both ends, so two lines mixed together by different threads cannot match.
    const QRegularExpression whole(QStringLiteral(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3}:\[TID:\d+\]  thread \d line \d+ padding padding padding padding$)"));
    for (int i = 0; i < kThreads * kLines; ++i)
        ASSERT_TRUE(whole.match(lines[i]).hasMatch()) << lines[i].toStdString();
    // The mask keeps just the read bits of group and others; both must be off.
    EXPECT_EQ(QFile::permissions(LogFilePath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST(Log, OutputSinkTakesWorkerLinesOnTheUiThread)
{
    TestSupport::TempAppFolder folder;
    DebugSwitch debug(false);
    // Holds the level and whether the sink ran on the UI thread. It needs no lock as long as that
    // is so.
    std::vector<std::pair<int, bool>> received;
    // Lines posted before the sink is set go to the sink in place when they arrive: deliver them first.
    QCoreApplication::sendPostedEvents();
    SetLogLineSink([&](int level, const QString&) { received.emplace_back(level, QThread::currentThread() == qApp->thread()); });
    LogW(0, "not written");
    LogW(2, "from the UI thread");
    std::thread worker([] { LogA(3, "from a worker"); });
    worker.join();
    // Joining the worker is not enough: its line is delivered only when the UI thread handles
    // events.
    EXPECT_TRUE(UiWait::Until([&] { return received.size() == 2; }));
    // The sink refers to local variables, so it must be gone before they are.
    SetLogLineSink(nullptr);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::make_pair(2, true));
    EXPECT_EQ(received[1], std::make_pair(3, true));
}

// The UI thread may be the one waiting for a worker: the worker's line goes to the file at once and its
// Output-panel copy is posted, so the worker never waits for the UI thread.
TEST(Log, AWorkerLogsWhileTheUiThreadIsBlockedWaitingForIt)
{
    TestSupport::TempAppFolder folder;
    DebugSwitch debug(false);
    int received = 0;
    SetLogLineSink([&](int, const QString&) { ++received; });
    std::promise<void> logged;
    std::future<void> returned = logged.get_future();
    std::thread worker([&logged] {
        LogA(3, "from a worker");
        // Reached only after LogA has returned, so a ready future proves that the log call did not
        // wait for the UI thread.
        logged.set_value();
    });
    // Blocked without an event loop; the bound only turns a deadlock into a failure.
    const bool returnedWhileBlocked = returned.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Not an ASSERT: returning here would destroy a thread that was never joined, which ends the
    // whole program.
    EXPECT_TRUE(returnedWhileBlocked);
    if (returnedWhileBlocked) {
        // No events have been handled yet, so the line must have reached the file directly from
        // the worker.
        EXPECT_TRUE(TestSupport::ReadFile(LogFilePath()).contains("from a worker"));
    }
    // Handling events here lets a worker that did wait for the UI thread finish, so the join below
    // cannot hang on it.
    EXPECT_TRUE(UiWait::Until([&] { return returned.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    worker.join();
    EXPECT_TRUE(UiWait::Until([&] { return received == 1; }));
    SetLogLineSink(nullptr);
}

TEST(MessageBoxes, KindsButtonsAndCaption)
{
    // Each box is answered with No, so the results below show that the user's choice is passed
    // back.
    TestSupport::MessageCapture capture(Platform::IdNo);
    // Level 3 shows no box and returns -1; the count of two below confirms it.
    EXPECT_EQ(ShowMessage(3, "never shown"), -1);
    EXPECT_EQ(ShowMessage(2, "Save %ls?", qUtf16Printable(QStringLiteral("a.txt"))), Platform::IdNo);
    EXPECT_EQ(ShowMessageA(1, "error %d", 5), Platform::IdNo);
    ASSERT_EQ(capture.Messages().size(), 2u);
    EXPECT_EQ(capture.Messages()[0].text, QStringLiteral("Save a.txt?"));
    EXPECT_EQ(capture.Messages()[0].caption, QStringLiteral("Quilldex"));
    EXPECT_EQ(capture.Messages()[0].buttons, Platform::MessageButtons::YesNoCancel);
    EXPECT_EQ(capture.Messages()[1].icon, Platform::MessageIcon::Error);
}

TEST(MessageBoxes, HexViewErrorCodes)
{
    TestSupport::MessageCapture capture;
    // These codes return 0 and show nothing.
    for (int code : {0, 5, 40})
        EXPECT_EQ(ShowHexViewError(code), 0);
    EXPECT_TRUE(capture.Messages().empty());
    for (int code : {7, 8, 9})
        ShowHexViewError(code);
    ASSERT_EQ(capture.Messages().size(), 3u);
    // Codes 7 and 9 share one text.
    EXPECT_EQ(capture.Messages()[0].text, capture.Messages()[2].text);
}

TEST(Assertions, SilentOutsideDebugModeIgnoreContinuesInside)
{
    TestSupport::TempAppFolder folder;
    {
        DebugSwitch debug(false);
        AssertFailedA("x > 0", "file.cpp", 10);
        EXPECT_TRUE(TestSupport::ReadFile(LogFilePath()).isEmpty());
    }
    DebugSwitch debug(true);
    // With Ignore as the answer the call returns, so the checks after it can run.
    TestSupport::MessageCapture capture(Platform::IdIgnore);
    AssertFailedA("x > 0", "file.cpp", 10);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].text, QStringLiteral("Assertion [x > 0] failed at file.cpp 10"));
    EXPECT_EQ(capture.Messages()[0].caption, QStringLiteral("Assertion failure"));
    EXPECT_TRUE(TestSupport::ReadFile(LogFilePath()).contains("Assertion [x > 0] failed at file.cpp 10"));
}

} // namespace
