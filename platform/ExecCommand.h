// A program start as the system takes it: the program, its arguments and its working folder as bytes,
// file names among them as they are stored. QProcess hands every string over as UTF-8, which turns the
// bytes of a name that is not UTF-8 (carried as escapes, see FileNameBytes) into "?", so the program would
// be told of a file that does not exist.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QProcess;

class ExecCommand {
public:
    // A program without "/" is looked for in PATH. An empty environment keeps the caller's.
    ExecCommand(const QString& program, const QStringList& arguments, const QString& workingFolder = QString(),
                const QStringList& environment = QStringList());
    ExecCommand(const ExecCommand&) = delete;
    ExecCommand& operator=(const ExecCommand&) = delete;

    // In a forked child: gives back the default signal answers, enters the working folder and replaces
    // the process with the program. Only
    // async-signal-safe calls; returns the errno of the step that failed.
    int Exec() const noexcept;

private:
    static std::vector<char*> PointersTo(std::vector<QByteArray>& strings);

    QByteArray m_program;
    QByteArray m_workingFolder;
    std::vector<QByteArray> m_arguments;
    std::vector<QByteArray> m_environment;
    std::vector<char*> m_argv;
    std::vector<char*> m_envp;
};

// What a child that runs the command itself tells when it could not: QProcess would only see it end.
class ChildStartReport {
public:
    ChildStartReport();
    ~ChildStartReport();
    ChildStartReport(const ChildStartReport&) = delete;
    ChildStartReport& operator=(const ChildStartReport&) = delete;

    // In the child: hands the errno over (async-signal-safe).
    void Send(int error) const noexcept;
    // In the parent after start(): waits until the child has run the program or given up; 0 when it runs
    // (or was never forked), else the errno of the step that failed.
    int Receive();

private:
    int m_read = -1;
    int m_write = -1;
};

// Makes the process start its program with the names' own bytes: the child executes the command itself,
// after whatever child set-up the process already had. Call it after the program, the arguments, the
// working folder and the environment are set, right before start(); after start() the report tells a
// program that could not be run from a folder with a name's own bytes, which QProcess sees as a start.
std::shared_ptr<ChildStartReport> StartWithNameBytes(QProcess& process);

// Starts the program detached (in a session of its own) with the names' own bytes; false when it could not
// be started.
bool StartDetachedWithNameBytes(const QString& program, const QStringList& arguments,
                                const QString& workingFolder = QString());
