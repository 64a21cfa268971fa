// The idle pass's order and guards, the single-instance hand-off between two real processes, and the
// program folder of a user who cannot write the executable's folder.
#include "app/MainApp.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

    void Start(QProcess& process, const QStringList& args, const QString& executable = QString())
    {
        process.setProcessEnvironment(m_env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setWorkingDirectory(m_files.path());
        process.start(executable.isEmpty() ? qEnvironmentVariable("QUILLDEX_EXECUTABLE") : executable, args);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Runs a start to its end and returns its exit code (-2 when it did not end).
    int RunToEnd(const QStringList& args, const QString& executable = QString())
    {
        QProcess process;
        Start(process, args, executable);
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

// A file whose opening shows a box (a line too long to edit) that nobody answers: the second start ends
// with success at once, and so does the next one while the box is still up.
TEST_F(TwoInstances, HandOffToAnInstanceShowingABoxEndsAtOnce)
{
    const QString longLine = m_files.filePath(QStringLiteral("long line.txt"));
    TestSupport::WriteFile(longLine, QByteArray(200 * 1024, 'x') + '\n');
    QProcess first;
    Start(first, {});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(SocketPath()); }));
    EXPECT_EQ(RunToEnd({longLine}), 0);
    EXPECT_EQ(RunToEnd({m_file}), 0);
    EXPECT_FALSE(TestSupport::ReadFile(OpenLog()).contains(m_file.toUtf8())) << "the box was not up";
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

// The bytes as the shell's printf reads them back: each one as "\ooo".
QString OctalEscapes(const QByteArray& bytes)
{
    QString escaped;
    for (const char byte : bytes)
        escaped += QStringLiteral("\\%1").arg(static_cast<unsigned char>(byte), 3, 8, QLatin1Char('0'));
    return escaped;
}

// Names and working folders that are not UTF-8, given to the first start and handed from a second one.
TEST_F(TwoInstances, FileNamesThatAreNotUtf8AreOpened)
{
    const struct {
        QByteArray folder;  // the working folder, under the files' one
        bool second;        // given to a second start while the first runs
    } cases[] = {{"", false}, {"d\xff", false}, {"e\xfe", true}};
    const QByteArray files = QFile::encodeName(m_files.path());
    std::vector<QByteArray> made;
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const auto removeMade = qScopeGuard([&made] {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            ::remove(it->constData());
    });
    for (const auto& c : cases) {
        const QByteArray folder = c.folder.isEmpty() ? files : files + '/' + c.folder;
        if (!c.folder.isEmpty()) {
            ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
            made.push_back(folder);
        }
        const QByteArray path = folder + "/bad\xff\xfe.txt";
        FILE* file = std::fopen(path.constData(), "w");
        ASSERT_NE(file, nullptr);
        made.push_back(path);
        std::fputs("text\n", file);
        std::fclose(file);
        // The socket a killed start left would pass for the first instance's.
        QFile::remove(SocketPath());
        QProcess first;
        if (c.second) {
            Start(first, {});
            ASSERT_TRUE(WaitFor([&] { return QFile::exists(SocketPath()); }));
        }
        // The names' bytes reach the program as they are through the shell's printf; the folder is
        // entered by the shell, and the file is named relative to it.
        QProcess start;
        Start(start, {QStringLiteral("-c"),
                      QStringLiteral("cd \"$(printf '%1')\" && exec \"$0\" \"$(printf 'bad\\377\\376.txt')\"")
                          .arg(c.folder.isEmpty() ? QStringLiteral(".") : OctalEscapes(c.folder)),
                      qEnvironmentVariable("QUILLDEX_EXECUTABLE")},
              QStringLiteral("/bin/sh"));
        EXPECT_TRUE(WaitFor([&] { return TestSupport::ReadFile(OpenLog()).contains(path + "\t1\t1\n"); }))
            << c.folder.toHex().toStdString();
        if (c.second) {
            EXPECT_TRUE(start.waitForFinished(60000) && start.exitCode() == 0);
        }
        for (QProcess* process : {&start, &first}) {
            process->kill();
            process->waitForFinished();
        }
    }
}

// Under a file-size limit a save fails with EFBIG and says so, and a write to a server or tool that has
// gone fails with EPIPE: the signals that would end the program with every unsaved edit are ignored.
TEST_F(TwoInstances, RunningProgramIgnoresTheFileSizeSignal)
{
    QProcess first;
    Start(first, {m_file});
    ASSERT_TRUE(Opened(m_file + QStringLiteral("\t1\t1\n")));
    const QByteArray status = TestSupport::ReadFile(QStringLiteral("/proc/%1/status").arg(first.processId()));
    const qsizetype at = status.indexOf("SigIgn:");
    ASSERT_GE(at, 0);
    const quint64 ignored = status.mid(at + 7, status.indexOf('\n', at) - at - 7).trimmed().toULongLong(nullptr, 16);
    for (const int signal : {SIGXFSZ, SIGPIPE})
        EXPECT_NE(ignored & (quint64{1} << (signal - 1)), 0u) << signal << ' ' << status.toStdString();
    first.kill();
    first.waitForFinished();
}

TEST_F(TwoInstances, FileNamesThatBeginWithADashAreOpened)
{
    QProcess first;
    Start(first, {});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(SocketPath()); }));
    struct Case { QStringList args; const char* opened; };
    // "-reverse" is one of Qt's own options; after "--" it is a file name.
    const Case cases[] = {
        {{QStringLiteral("-dash.txt")}, "-dash.txt\t1\t1\n"},
        {{QStringLiteral("--"), QStringLiteral("-reverse")}, "-reverse\t1\t1\n"},
        {{QStringLiteral("-l2"), QStringLiteral("--"), QStringLiteral("-l3")}, "-l3\t2\t1\n"},
    };
    for (const Case& c : cases) {
        TestSupport::WriteFile(m_files.filePath(c.args.last()), "one\ntwo\n");
        EXPECT_EQ(RunToEnd(c.args), 0) << c.opened;
        EXPECT_TRUE(Opened(m_files.filePath(QString::fromUtf8(c.opened)))) << c.opened;
    }
    first.kill();
    first.waitForFinished();
}

// A file manager starts the program once per selected file: more starts at once than the running
// instance serves together. Each one hands off without a box and each file opens once.
TEST_F(TwoInstances, BurstOfSecondStartsOpensEveryFileOnce)
{
    QProcess first;
    Start(first, {});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(SocketPath()); }));
    constexpr int kStarts = 20;
    std::vector<std::unique_ptr<QProcess>> starts;
    QStringList expected;
    for (int i = 0; i < kStarts; ++i) {
        const QString file = m_files.filePath(QStringLiteral("f%1.txt").arg(i));
        TestSupport::WriteFile(file, "text\n");
        expected << file + QStringLiteral("\t1\t1");
        starts.push_back(std::make_unique<QProcess>());
        Start(*starts.back(), {file});
    }
    const QDeadlineTimer deadline(180000);
    for (int i = 0; i < kStarts; ++i) {
        QProcess& start = *starts[static_cast<size_t>(i)];
        if (!start.waitForFinished(static_cast<int>(deadline.remainingTime()))) {
            start.kill();
            start.waitForFinished();
        }
        EXPECT_EQ(start.exitStatus() == QProcess::NormalExit ? start.exitCode() : -3, 0) << i;
    }
    ASSERT_TRUE(WaitFor([&] { return TestSupport::ReadFile(OpenLog()).count('\n') >= kStarts; }));
    QStringList opened = QString::fromUtf8(TestSupport::ReadFile(OpenLog())).split(u'\n', Qt::SkipEmptyParts);
    opened.sort();
    expected.sort();
    EXPECT_EQ(opened, expected);
    first.kill();
    first.waitForFinished();
}

// A program folder of the test's own: the executable (linked, so that it finds this folder) and the
// shipped data files. It lies in the temporary folder, which every user may pass through: the checkout
// may sit in a folder only its owner may enter.
class ProgramFolder {
public:
    ProgramFolder() : m_dir(QDir::tempPath() + QStringLiteral("/quilldex-program-XXXXXX"))
    {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        const QByteArray built = QFile::encodeName(qEnvironmentVariable("QUILLDEX_EXECUTABLE"));
        if (::link(built.constData(), QFile::encodeName(Executable()).constData()) != 0)
            QFile::copy(QString::fromLocal8Bit(built), Executable());
        const QString root = QStringLiteral(":/shipped/");
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = m_dir.filePath(source.mid(root.size()));
            QDir().mkpath(QFileInfo(target).absolutePath());
            TestSupport::WriteFile(target, TestSupport::ReadFile(source));
        }
    }
    QString Executable() const { return m_dir.filePath(QStringLiteral("quilldex")); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

TEST_F(TwoInstances, SecondStartWithACorruptConfigHandsOffWithoutABox)
{
    ProgramFolder folder;
    QProcess first;
    Start(first, {}, folder.Executable());
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(SocketPath()); }));
    // Only the first instance may stop at the box; this start must hand off and end.
    TestSupport::WriteFile(folder.FilePath(QStringLiteral("config.xml")), "<broken");
    EXPECT_EQ(RunToEnd({m_file}, folder.Executable()), 0);
    EXPECT_TRUE(Opened(m_file + QStringLiteral("\t1\t1\n")));
    first.kill();
    first.waitForFinished();
}

// Another user of the same program folder, whose "config.xml" is private to its owner and which holds
// build files: the user's own folder gets the shipped data files, readable, and nothing else.
TEST(OtherUser, OwnProgramFolderIsSeededAndRepairedFromTheShippedData)
{
    ASSERT_FALSE(qEnvironmentVariable("QUILLDEX_EXECUTABLE").isEmpty());
    // Root runs the program as "nobody"; anybody else as itself with the program folder read-only.
    const passwd* nobody = ::getuid() == 0 ? ::getpwnam("nobody") : nullptr;
    if (::getuid() == 0 && !nobody)
        GTEST_SKIP() << "no user nobody";
    const uid_t uid = nobody ? nobody->pw_uid : ::getuid();
    const gid_t gid = nobody ? nobody->pw_gid : ::getgid();
    const auto own = [&](const QString& path) {
        [[maybe_unused]] const int result = ::chown(QFile::encodeName(path).constData(), uid, gid);
    };

    ProgramFolder program;
    const QString config = program.FilePath(QStringLiteral("config.xml"));
    ::chmod(QFile::encodeName(config).constData(), nobody ? 0600 : 0);
    TestSupport::WriteFile(program.FilePath(QStringLiteral("CMakeCache.txt")), "build");
    QDir().mkpath(program.FilePath(QStringLiteral("CMakeFiles")));
    TestSupport::WriteFile(program.FilePath(QStringLiteral("CMakeFiles/main.o")), "object");
    if (!nobody)
        ::chmod(QFile::encodeName(program.FilePath(QString())).constData(), 0555);

    struct Case { const char* name; std::function<void(const QString& userFolder)> prepare; };
    const Case cases[] = {
        {"first start", [](const QString&) {}},
        {"a private config and a missing theme left from before", [&](const QString& userFolder) {
             QDir().mkpath(userFolder);
             own(userFolder);
             TestSupport::WriteFile(userFolder + QStringLiteral("/config.xml"), "<not yours");
             ::chmod(QFile::encodeName(userFolder + QStringLiteral("/config.xml")).constData(), nobody ? 0600 : 0);
         }},
    };
    for (const Case& c : cases) {
        QTemporaryDir home;
        own(home.path());
        for (const char* name : {"data", "runtime"}) {
            QDir(home.path()).mkdir(QString::fromLatin1(name));
            ::chmod(QFile::encodeName(home.filePath(QString::fromLatin1(name))).constData(), 0700);
            own(home.filePath(QString::fromLatin1(name)));
        }
        const QString userFolder = home.filePath(QStringLiteral("data/quilldex"));
        c.prepare(userFolder);
        const QString file = home.filePath(QStringLiteral("note.txt"));
        TestSupport::WriteFile(file, "note\n");
        own(file);
        const QString log = home.filePath(QStringLiteral("opened.txt"));
        TestSupport::WriteFile(log, "");
        own(log);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QUILLDEX_OPEN_LOG"), log);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setWorkingDirectory(home.path());
        if (nobody) {
            process.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(99);
            });
        }
        process.start(program.Executable(), {file});
        ASSERT_TRUE(process.waitForStarted()) << c.name;
        // Opening the file means no box about the settings or the theme held the start.
        EXPECT_TRUE(WaitFor([&] { return TestSupport::ReadFile(log).contains(file.toUtf8()); })) << c.name;
        process.kill();
        process.waitForFinished();

        EXPECT_EQ(TestSupport::ReadFile(userFolder + QStringLiteral("/config.xml")),
                  TestSupport::ReadFile(QStringLiteral(":/shipped/config.xml"))) << c.name;
        EXPECT_TRUE(QFile::exists(userFolder + QStringLiteral("/Themes/Default.xml"))) << c.name;
        EXPECT_FALSE(QFile::exists(userFolder + QStringLiteral("/CMakeCache.txt"))) << c.name;
        EXPECT_FALSE(QFile::exists(userFolder + QStringLiteral("/CMakeFiles"))) << c.name;
        EXPECT_FALSE(QFile::exists(userFolder + QStringLiteral("/quilldex"))) << c.name;
    }
    if (!nobody)
        ::chmod(QFile::encodeName(program.FilePath(QString())).constData(), 0755);
}

} // namespace
