// Program starts with file names as bytes: the command is built before the fork and executed after it.
#include "platform/ExecCommand.h"

#include "platform/BrokenPipeSignal.h"
#include "platform/FileNameBytes.h"

#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A text whose bytes UTF-8 does not give: it holds escaped bytes of a name.
bool NeedsOwnBytes(const QString& text)
{
    return FileNameToBytes(text) != text.toUtf8();
}

} // namespace

ExecCommand::ExecCommand(const QString& program, const QStringList& arguments, const QString& workingFolder,
                         const QStringList& environment)
{
    QString resolved = program;
    if (!program.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            resolved = found;
    }
    m_program = FileNameToBytes(resolved);
    m_workingFolder = FileNameToBytes(workingFolder);
    m_arguments.push_back(FileNameToBytes(program));
    for (const QString& argument : arguments)
        m_arguments.push_back(FileNameToBytes(argument));
    for (const QString& entry : environment)
        m_environment.push_back(FileNameToBytes(entry));
    m_argv = PointersTo(m_arguments);
    if (!environment.isEmpty())
        m_envp = PointersTo(m_environment);
}

std::vector<char*> ExecCommand::PointersTo(std::vector<QByteArray>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (QByteArray& string : strings)
        pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

int ExecCommand::Exec() const noexcept
{
    Platform::RestoreDefaultWriteSignals();
    if (!m_workingFolder.isEmpty() && ::chdir(m_workingFolder.constData()) != 0)
        return errno;
    if (m_envp.empty())
        ::execv(m_program.constData(), m_argv.data());
    else
        ::execve(m_program.constData(), m_argv.data(), m_envp.data());
    return errno;
}

ChildStartReport::ChildStartReport()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) == 0) {
        m_read = ends[0];
        m_write = ends[1];
    }
}

ChildStartReport::~ChildStartReport()
{
    for (const int fd : {m_read, m_write}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void ChildStartReport::Send(int error) const noexcept
{
    if (m_write >= 0)
        [[maybe_unused]] const ssize_t written = ::write(m_write, &error, sizeof error);
}

int ChildStartReport::Receive()
{
    if (m_write >= 0)
        ::close(std::exchange(m_write, -1));
    if (m_read < 0)
        return 0;
    // The writing end closes at the program's start (close-on-exec) or at the child's end.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(m_read, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

std::shared_ptr<ChildStartReport> StartWithNameBytes(QProcess& process)
{
    // A folder UTF-8 can carry is entered by QProcess, which reports when it cannot; only a folder with a
    // name's own bytes is entered by the child itself.
    const QString folder = process.workingDirectory();
    const bool ownFolder = NeedsOwnBytes(folder);
    if (ownFolder)
        process.setWorkingDirectory(QString());
    const QStringList environment = process.processEnvironment().toStringList();
    auto command = std::make_shared<const ExecCommand>(process.program(), process.arguments(),
                                                       ownFolder ? folder : QString(), environment);
    auto report = std::make_shared<ChildStartReport>();
    const std::function<void()> setup = process.childProcessModifier();
    process.setChildProcessModifier([command, setup, ownFolder, report] {
        if (setup)
            setup();
        const int error = command->Exec();
        // Not started: in a folder that could not be entered, nothing else may run, so the child tells
        // why and ends; otherwise QProcess's own attempt fails as this one did and reports why.
        if (ownFolder) {
            report->Send(error);
            ::_exit(127);
        }
    });
    return report;
}

bool StartDetachedWithNameBytes(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    const ExecCommand command(program, arguments, workingFolder);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // A session of its own, and a grandchild that nobody here waits for: init adopts it.
        ::close(report[0]);
        ::setsid();
        const pid_t started = ::fork();
        if (started == 0) {
            const int error = command.Exec();
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(started < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The report pipe closes at a successful exec and carries the errno of a failed one.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}
