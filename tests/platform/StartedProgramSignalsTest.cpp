// Programs this process starts get the default answers to the write signals it ignores: a tool that
// writes into a closed pipe ends as it would when started from a shell.
#include "platform/BrokenPipeSignal.h"
#include "platform/ExecCommand.h"
#include "platform/FileSizeSignal.h"
#include "tests/support/UiWait.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The signals a "SigIgn:" line of /proc/PID/status names as ignored.
quint64 IgnoredSignals(const QByteArray& status)
{
    const qsizetype at = status.indexOf("SigIgn:");
    // If no such line is found, every bit comes back set, so an unreadable report fails the check
    // instead of passing it. Otherwise the text after the seven characters of "SigIgn:" is read as
    // hexadecimal, up to the end of its line.
    return at < 0 ? ~quint64{0} : status.mid(at + 7, status.indexOf('\n', at) - at - 7).trimmed().toULongLong(nullptr, 16);
}

quint64 Bit(int signal)
{
    // Signal numbers start at 1, so signal 1 sits in bit 0; SIGPIPE, 13 on Linux, gives 0x1000.
    return quint64{1} << (signal - 1);
}

} // namespace

TEST(StartedProgramSignals, AStartedProgramDoesNotInheritTheIgnoredWriteSignals)
{
    const auto previousPipe = std::signal(SIGPIPE, SIG_DFL);
    const auto previousSize = std::signal(SIGXFSZ, SIG_DFL);
    Platform::IgnoreBrokenPipeSignal();
    Platform::IgnoreFileSizeSignal();
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("status"));
    // Here /proc/self is grep itself, which has what the shell was started with, since ignored
    // signals stay ignored across fork and exec. The report gets its final name only by mv, so
    // whoever sees it exist can read it whole.
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("grep SigIgn /proc/self/status > '%1.tmp' && mv '%1.tmp' '%1'").arg(report)};
    const struct {
        const char* how;
        std::function<bool()> start;
    } starts[] = {
        {"detached", [&] { return StartDetachedWithNameBytes(QStringLiteral("/bin/sh"), arguments, dir.path()); }},
        {"QProcess", [&] {
             QProcess process;
             process.setProgram(QStringLiteral("/bin/sh"));
             process.setArguments(arguments);
             StartWithNameBytes(process);
             process.start();
             return process.waitForFinished(30000) && process.exitCode() == 0;
         }},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.how);
        // Without this, the second start could pass on the report the first one left.
        QFile::remove(report);
        ASSERT_TRUE(s.start());
        ASSERT_TRUE(UiWait::PollUntil([&] { return QFile::exists(report); }, 30000));
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const quint64 ignored = IgnoredSignals(file.readAll());
        // Only these two bits count; other signals may be ignored because the test's own parent
        // ignored them.
        EXPECT_EQ(ignored & (Bit(SIGPIPE) | Bit(SIGXFSZ)), 0u);
    }
    std::signal(SIGPIPE, previousPipe);
    std::signal(SIGXFSZ, previousSize);
}
