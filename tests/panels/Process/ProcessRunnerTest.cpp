// The process runner against real child processes: split UTF-8, hostile arguments, a cancelled child.
#include "panels/Process/ProcessRunner.h"

#include "platform/FileNameBytes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using TestSupport::ReadFile;

// Runs /bin/sh scripts through CProcessRunner and checks which bytes come back. A runner is
// configured through its fields first; then Run starts the child in the given folder and returns a
// Result saying whether it started, how it exited and whether it was cancelled. A waited run can
// be checked as soon as Run returns, while the detached one has to be polled for its effect on
// disk.
TEST(ProcessRunner, CapturesEveryByteAndEchoesCharactersSplitAcrossReads)
{
    QTemporaryDir dir;
    struct Case {
        const char* script;
        QByteArray file;
        QString echoed;
    };
    // The octal escapes \342\202 and \254 are the bytes E2 82 AC, so decoding each read by itself
    // would echo replacement characters instead of "€". The second file content needs its length
    // of 7 (a, zero, b, l, a, s, t), because a plain C string would end at the zero.
    const Case cases[] = {
        // "€" is three bytes: the first two arrive, then after a pause the last one.
        {"printf '\\342\\202'; sleep 0.3; printf '\\254 end'", "\xE2\x82\xAC end", QStringLiteral("€ end")},
        // Zero bytes reach the file; the last line written just before the exit is kept.
        {"printf 'a\\000b'; printf 'last'", QByteArray("a\0blast", 7), QString(QChar(u'a')) + QChar(0) + "blast"},
        {"true", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        CProcessRunner runner;
        runner.outputFile = dir.filePath(QStringLiteral("out"));
        QString echoed;
        runner.echo = [&echoed](const QString& text) { echoed += text; };
        const CProcessRunner::Result result = runner.Run(QStringLiteral("/bin/sh"), {"-c", c.script}, dir.path());
        EXPECT_TRUE(result.started) << c.script;
        EXPECT_EQ(result.exitCode, 0) << c.script;
        EXPECT_EQ(ReadFile(runner.outputFile), c.file) << c.script;
        EXPECT_EQ(echoed, c.echoed) << c.script;
    }
}

TEST(ProcessRunner, ArgumentsReachTheProgramWholeAndNoShellReadsThem)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran"));
    // Three of these words would create the marker file if a shell evaluated them.
    const QStringList words = {QStringLiteral("a \"quoted\" name"), QStringLiteral("x; touch ") + marker,
                               QStringLiteral("$(touch ") + marker + u')', QStringLiteral("`touch ") + marker + u'`',
                               QStringLiteral("-starts-with-dash"), QString(5000, u'L')};
    CProcessRunner runner;
    runner.echoOutput = false;
    runner.outputFile = dir.filePath(QStringLiteral("out"));
    // "sh" fills $0, so the words start at $1; printf repeats its format for each of them, which
    // gives one line per word.
    runner.Run(QStringLiteral("/bin/sh"), QStringList{"-c", "printf '%s\\n' \"$@\"", "sh"} + words, dir.path());
    EXPECT_EQ(QString::fromUtf8(ReadFile(runner.outputFile)), words.join(u'\n') + u'\n');
    EXPECT_FALSE(QFile::exists(marker));
}

// Names that are not UTF-8 reach the program as their own bytes, in its arguments and as its working folder,
// whether the run is waited for or detached.
TEST(ProcessRunner, NamesThatAreNotUtf8ReachTheProgramAsTheirOwnBytes)
{
    QTemporaryDir dir;
    const QByteArray folderBytes = QFile::encodeName(dir.path()) + "/dir\xFF";
    ASSERT_EQ(::mkdir(folderBytes.constData(), 0700), 0);
    const QString folder = FileNameFromBytes(folderBytes);
    const QString name = FileNameFromBytes("bad\xFF\xFE.c");
    CProcessRunner runner;
    runner.echoOutput = false;
    runner.outputFile = dir.filePath(QStringLiteral("out"));
    // The script prints $1 and also creates an empty file of that relative name, so one run checks
    // both the argument and the working folder.
    const CProcessRunner::Result result =
        runner.Run(QStringLiteral("/bin/sh"), {"-c", "printf '%s' \"$1\"; : > \"$1\"", "sh", name}, folder);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(ReadFile(runner.outputFile), QByteArray("bad\xFF\xFE.c"));
    EXPECT_EQ(::access((folderBytes + "/bad\xFF\xFE.c").constData(), F_OK), 0);

    CProcessRunner detached(false);
    // Renames the file the first run created, so this step depends on that run.
    EXPECT_TRUE(detached.Run(QStringLiteral("/bin/sh"), {"-c", "mv \"$1\" \"$2\"", "sh", name, name + u'2'}, folder).started);
    EXPECT_TRUE(UiWait::Until([&] { return ::access((folderBytes + "/bad\xFF\xFE.c2").constData(), F_OK) == 0; }));
}

TEST(ProcessRunner, ACancelledTokenStopsAProgramThatNeverEndsAndKeepsItsOutput)
{
    QTemporaryDir dir;
    CProcessRunner runner;
    runner.echoOutput = false;
    runner.outputFile = dir.filePath(QStringLiteral("out"));
    const CancelToken token;
    // outputFile has to be set before this thread starts, because the thread reads it. The
    // captured copy of the token shares its cancelled state with the one given to Run.
    std::thread canceller([&runner, token] {
        // Cancel once the child has written its first line.
        while (!QFile::exists(runner.outputFile + QStringLiteral(".started")))
            std::this_thread::yield();
        token.Cancel();
    });
    const QString flag = runner.outputFile + QStringLiteral(".started");
    // The flag file is touched after the echo, so the cancel cannot come before the output has
    // been written.
    const CProcessRunner::Result result =
        runner.Run(QStringLiteral("/bin/sh"), {"-c", "echo started; touch \"$1\"; sleep 1000", "sh", flag}, dir.path(), token);
    // The thread refers to the local runner, and destroying a std::thread that is still joinable
    // would end the process.
    canceller.join();
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(ReadFile(runner.outputFile), QByteArray("started\n"));
}

TEST(ProcessRunner, AProgramThatCannotStartIsReportedOnceAndAnEmptyOneSilently)
{
    TestSupport::MessageCapture messages;
    CProcessRunner runner;
    EXPECT_FALSE(runner.Run(QString(), {}, QString()).started);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_FALSE(runner.Run(QStringLiteral("/nonexistent/tool"), {"a b", "c"}, QString()).started);
    // Comparing with a list of one entry also catches a repeated message. The argument with a
    // space is quoted, the plain one is not.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Failed to create process: /nonexistent/tool \"a b\" c")});
}

} // namespace
