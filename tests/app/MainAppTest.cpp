// The idle pass's order and guards, and the single-instance hand-off between two real processes.
#include "app/MainApp.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

class CountingApp : public CMainApp {
public:
    void SetStarting(bool starting) { m_frameStarting = starting; }
    int words = 0, spell = 0, status = 0, commands = 0, updates = 0, checks = 0;
    bool autoUpdate = false;
    std::function<void()> duringCheck;

protected:
    void LoadCompletionWords() override { ++words; }
    void InitSpellChecker() override { ++spell; }
    void UpdateStatusBar() override { ++status; }
    void UpdateCommandStates() override { ++commands; }
    bool AutoCheckUpdate() const override { return autoUpdate; }
    void StartUpdateCheck() override { ++updates; }
    void CheckChangedFiles() override
    {
        ++checks;
        if (duringCheck)
            duringCheck();
    }
};

TEST(MainAppIdle, WaitsForTheFrameThenRunsEachStepAsOften)
{
    CountingApp app;
    EXPECT_FALSE(app.OnIdle(0));
    EXPECT_EQ(app.words + app.status + app.checks, 0);

    app.SetStarting(false);
    app.OnIdle(0);
    app.OnIdle(0);
    EXPECT_EQ(app.words, 1);
    EXPECT_EQ(app.spell, 1);
    EXPECT_EQ(app.status, 2);
    EXPECT_EQ(app.commands, 2);
    // The update check waits while the setting is off, then starts once.
    EXPECT_EQ(app.updates, 0);
    app.autoUpdate = true;
    app.OnIdle(0);
    app.OnIdle(0);
    EXPECT_EQ(app.updates, 1);
    // A nested idle pass during the changed-file check does not check again.
    app.duringCheck = [&app] { app.OnIdle(0); };
    const int checks = app.checks;
    app.OnIdle(0);
    EXPECT_EQ(app.checks, checks + 1);
}

// Waits, serving events, until the condition holds or the deadline passes.
bool WaitFor(const std::function<bool()>& condition, int ms = 30000)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

class TwoInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariable("QUILLDEX_EXECUTABLE").isEmpty());
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("QUILLDEX_OPEN_LOG"), OpenLog());
        m_file = m_files.filePath(QStringLiteral("three lines.txt"));
        TestSupport::WriteFile(m_file, "one\ntwo\nthree\n");
    }

    QString OpenLog() const { return m_runtime.filePath(QStringLiteral("opened.txt")); }
    QString SocketPath() const { return m_runtime.filePath(QStringLiteral("Quilldex")); }

    void Start(QProcess& process, const QStringList& args)
    {
        process.setProcessEnvironment(m_env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(qEnvironmentVariable("QUILLDEX_EXECUTABLE"), args);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Runs a start to its end and returns its exit code (-2 when it did not end).
    int RunToEnd(const QStringList& args)
    {
        QProcess process;
        Start(process, args);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return -2;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
    }

    bool Opened(const QString& line)
    {
        return WaitFor([&] { return TestSupport::ReadFile(OpenLog()).contains(line.toUtf8()); });
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_files;
    QProcessEnvironment m_env;
    QString m_file;
};

TEST_F(TwoInstances, SecondStartHandsOverAndExitsZero)
{
    QProcess first;
    Start(first, {});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(SocketPath()); }));

    EXPECT_EQ(RunToEnd({QStringLiteral("-l3"), m_file}), 0);
    EXPECT_TRUE(Opened(m_file + QStringLiteral("\t3\t1\n")));
    // Without files the second start only raises the first window.
    EXPECT_EQ(RunToEnd({}), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // A first instance that crashed leaves its socket; the next start becomes the first.
    first.kill();
    first.waitForFinished();
    ASSERT_TRUE(QFile::exists(SocketPath()));
    QProcess next;
    Start(next, {m_file});
    EXPECT_TRUE(Opened(m_file + QStringLiteral("\t1\t1\n")));
    EXPECT_EQ(RunToEnd({QStringLiteral("-l2"), QStringLiteral("-c3"), m_file}), 0);
    EXPECT_TRUE(Opened(m_file + QStringLiteral("\t2\t3\n")));
    EXPECT_EQ(next.state(), QProcess::Running);
    next.kill();
    next.waitForFinished();
}

} // namespace
