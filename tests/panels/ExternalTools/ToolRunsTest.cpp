// External tools run with captured output: the arguments a tool receives, output split inside a UTF-8
// character, and a tool that never exits, stopped.
#include "panels/ExternalTools/ExternalToolRun.h"
#include "panels/ExternalTools/ToolRuns.h"

#include "core/services/Registries.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Collects what the tools write.
class CollectingSink : public IOutputSink {
public:
    // The text is appended as it comes, with no line break added, so the tests see exactly what
    // was delivered. The mutex allows writing on one thread while the test reads on another.
    void WriteLine(const QString& text, int style) override
    {
        const std::lock_guard lock(m_mutex);
        m_text += text;
        m_style = style;
    }
    QString Text() const
    {
        const std::lock_guard lock(m_mutex);
        return m_text;
    }
    int Style() const
    {
        const std::lock_guard lock(m_mutex);
        return m_style;
    }

private:
    mutable std::mutex m_mutex;
    QString m_text;
    // The value stays -1 until something is written, which tells "no output" from a real style.
    int m_style = -1;
};

bool WaitForRuns()
{
    // qWaitFor() processes events while it waits, so runs whose end is reported through the event
    // loop can finish. It gives up after 20 seconds and returns false.
    return QTest::qWaitFor([] { return ToolRuns::Instance().RunningCount() == 0; }, 20000);
}

QString Script(const TestSupport::TempAppFolder& folder, const char* name, const QByteArray& body)
{
    const QString path = folder.FilePath(QString::fromUtf8(name));
    TestSupport::WriteFile(path, "#!/bin/sh\n" + body);
    // The script is started by its path, so it needs the execute permission as well as the "#!"
    // line.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(ToolRuns, AFakeToolReceivesEachExpandedArgumentWhole)
{
    TestSupport::TempAppFolder folder;
    CollectingSink sink;
    // The sink is declared before its registration and is therefore destroyed after it.
    const Registration<IOutputSink> registration(Registries::OutputSinks(), sink);
    ExternalTool tool;
    // Quoted "$@" hands the arguments to the loop unchanged, and the angle brackets show where
    // each one begins and ends.
    tool.cmdLine = Script(folder, "args.sh", "for a in \"$@\"; do printf '<%s>' \"$a\"; done\n");
    tool.showOutput = 1;
    ToolContext context;
    context.valid = true;
    context.word = QStringLiteral("it's");
    context.line = 7;
    context.column = 2;
    struct Case {
        const char* path;
        const char* parameter;
        const char* received;
    };
    // For notes.txt, "%n.%e" gives "notes..txt", because %e brings its own dot. The name with
    // "$(rm -rf x);" arrives as plain text, which shows that no shell reads the arguments on the
    // way.
    const Case cases[] = {
        {"/w/a%lb.txt", "%f %n %l", "</w/a%lb.txt><a%lb><7>"},
        {"/w/my \"odd\" dir/x.c", "%f %d", "</w/my \"odd\" dir/x.c></w/my \"odd\" dir/>"},
        {"/w/notes.txt", "%n.%e \"%w\" 50% %", "<notes..txt><it's><50%><%>"},
        {"/w/$(rm -rf x);.c", "-o%n %c:%l", "<-o$(rm -rf x);><2:7>"},
        {"/w/-n.txt", "%f", "</w/-n.txt>"},
        // No extension: a word of empty placeholders is no argument at all; fixed text around one stays.
        {"/w/Makefile", "%e \"%e%e\" %f -x%e", "</w/Makefile><-x>"},
    };
    for (const Case& c : cases) {
        context.path = QString::fromUtf8(c.path);
        // The sink keeps the output of all cases, so the length before the start marks where this
        // case's part begins.
        const int before = static_cast<int>(sink.Text().size());
        tool.parameter = QString::fromUtf8(c.parameter);
        ASSERT_TRUE(StartExternalTool(tool, context));
        ASSERT_TRUE(WaitForRuns());
        EXPECT_EQ(sink.Text().mid(before), QString::fromUtf8(c.received)) << c.parameter;
    }
    EXPECT_EQ(sink.Style(), ToolRuns::kOutputStyle);
}

TEST(ToolRuns, OutputSplitInsideACharacterIsDecodedWhole)
{
    TestSupport::TempAppFolder folder;
    CollectingSink sink;
    const Registration<IOutputSink> registration(Registries::OutputSinks(), sink);
    // "€" is E2 82 AC: the first byte comes alone, the rest after a pause.
    ToolRuns::Instance().Start(Script(folder, "split.sh", "printf '\\342'; sleep 0.3; printf '\\202\\254 ok\\n'\n"), {}, {});
    ASSERT_TRUE(WaitForRuns());
    // The pause makes the first byte likely to arrive in a read of its own. Decoding each read
    // separately would give replacement characters, so the unfinished byte must be kept for the
    // next read.
    EXPECT_EQ(sink.Text(), QStringLiteral("€ ok\n"));
}

TEST(ToolRuns, AToolThatNeverExitsIsStoppedWithItsChildren)
{
    TestSupport::TempAppFolder folder;
    CollectingSink sink;
    const Registration<IOutputSink> registration(Registries::OutputSinks(), sink);
    const QString pidFile = folder.FilePath(QStringLiteral("child.pid"));
    ToolRuns::Instance().Start(Script(folder, "forever.sh", "sleep 1000 & echo $! > \"$1\"; echo started; wait\n"), {pidFile}, {});
    // The script writes the child's id before it prints "started", so the file is complete once
    // that word arrives. The final "wait" keeps the script running until it is stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Text().contains(QStringLiteral("started")); }, 20000));
    EXPECT_EQ(ToolRuns::Instance().RunningCount(), 1);
    ToolRuns::Instance().StopAll();
    ASSERT_TRUE(WaitForRuns());
    const QByteArray childPid = TestSupport::ReadFile(pidFile).trimmed();
    ASSERT_FALSE(childPid.isEmpty());
    // The tool's own child got the signal too: it ends (or waits only to be reaped).
    const QString stat = QStringLiteral("/proc/") + QString::fromLatin1(childPid) + QStringLiteral("/stat");
    // In /proc/<pid>/stat the state follows the command name in parentheses, so ") Z " marks a
    // process that has ended but is not yet reaped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(stat) || TestSupport::ReadFile(stat).contains(") Z "); }, 10000));
}

TEST(ToolRuns, AMissingProgramIsReportedOnce)
{
    TestSupport::MessageCapture messages;
    ToolRuns::Instance().Start(QStringLiteral("/no/such/tool"), {QStringLiteral("a b")}, {});
    ASSERT_TRUE(WaitForRuns());
    ASSERT_EQ(messages.Texts().size(), 1);
    // The argument with a space appears in quotes, so the message shows it as one argument; only
    // the start of the text is fixed here.
    EXPECT_TRUE(messages.Texts().front().startsWith(QStringLiteral("Failed to create process: /no/such/tool \"a b\"")));
}

} // namespace
