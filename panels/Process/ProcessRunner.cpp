// The process runner: argument lists, a stateful decoder per run, cancel through the caller's token.
#include "panels/Process/ProcessRunner.h"

#include "core/util/Log.h"
#include "platform/AtomicFile.h"
#include "platform/ExecCommand.h"
#include "platform/FileNameBytes.h"
#include "platform/ProcessStarter.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// How often a waiting run looks at its token while the program is silent.
constexpr int kPollMs = 50;
// After a polite stop, how long the program has before it is killed.
constexpr int kGraceMs = 300;

// Stops the program and everything it started (it leads its own process group).
void StopGroup(QProcess& process)
{
    // Read before any signal is sent; zero means nothing is running. The test matters because kill
    // with target 0 would signal the caller's own group, while a negated pid such as -4321 reaches
    // group 4321.
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGTERM);
    if (!process.waitForFinished(kGraceMs)) {
        if (pid > 0)
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
        process.kill();
        process.waitForFinished(kGraceMs);
    }
}

} // namespace

// For messages only: quotes inside a word are not escaped. An empty argument still shows as a pair
// of quotes, so cc with -o, my file and an empty argument reads cc -o "my file" "".
QString CProcessRunner::DisplayCommand(const QString& program, const QStringList& arguments)
{
    QStringList words;
    for (const QString& argument : QStringList(program) + arguments) {
        const QString word = ShownFileName(argument);
        words << (word.contains(u' ') || word.isEmpty() ? u'"' + word + u'"' : word);
    }
    return words.join(u' ');
}

CProcessRunner::Result CProcessRunner::Run(const QString& program, const QStringList& arguments,
                                           const QString& workingFolder, const CancelToken& cancel)
{
    return Run(program, arguments, workingFolder, [cancel] { return cancel.IsCancelled(); });
}

CProcessRunner::Result CProcessRunner::Run(const QString& program, const QStringList& arguments,
                                           const QString& workingFolder, const std::function<bool()>& isCancelled)
{
    Result result;
    if (program.isEmpty())
        return result;
    // A detached run returns here, so the output file, the callbacks, the temporary folder and the
    // cancel test play no part, and exitCode stays -1 even when started is true.
    if (!waitForExit) {
        result.started = StartDetachedProcess(program, arguments, workingFolder);
        if (!result.started)
            ShowMessageText(MessageError, QStringLiteral("Failed to create process: ") + DisplayCommand(program, arguments));
        return result;
    }

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(mergeErrors ? QProcess::MergedChannels : QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child before the program is loaded. The child then leads a group numbered by its
    // own pid, the number StopGroup negates; without this the group signals would miss it.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    if (!tempFolder.isEmpty()) {
        // Setting an environment replaces the whole of it, so this starts from the caller's and
        // keeps variables such as PATH.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), tempFolder);
        process.setProcessEnvironment(environment);
    }

    std::unique_ptr<Platform::AtomicFile> out;
    if (!outputFile.isEmpty()) {
        out = std::make_unique<Platform::AtomicFile>(outputFile);
        QString reason;
        if (!out->Open(reason)) {
            LogW(1, "Cannot write the output file %ls: %ls", qUtf16Printable(ShownFileName(outputFile)),
                 qUtf16Printable(reason));
            out.reset();
        } else {
            out->Device().write(outputHeader);
        }
    }

    const std::shared_ptr<ChildStartReport> report = StartWithNameBytes(process);
    process.start();
    const bool started = process.waitForStarted(-1);
    // A process that started can still report a nonzero value, which counts as a failed start too.
    // That child is waited for, and the output file is given up instead of committed.
    if (!started || report->Receive() != 0) {
        if (started)
            process.waitForFinished(-1);
        if (out)
            out->Cancel();
        ShowMessageText(MessageError, QStringLiteral("Failed to create process: ") + DisplayCommand(program, arguments));
        return result;
    }
    result.started = true;

    // One decoder per channel, as each may hold the first bytes of an unfinished character. If C3
    // ends one read and A9 begins the next, the character appears only with the second decode.
    QStringDecoder outDecoder(QStringDecoder::Utf8);
    QStringDecoder errDecoder(QStringDecoder::Utf8);
    const auto echoText = [this](const QString& text) {
        if (text.isEmpty())
            return;
        if (echo)
            echo(text);
        else
            LogW(4, "%ls", qUtf16Printable(text));
    };
    // Takes whatever has arrived without waiting. The file and onCaptured get the raw bytes, and
    // only the echo is decoded; bytesCaptured leaves out the header, which was written earlier.
    const auto drain = [&] {
        const QByteArray bytes = process.readAllStandardOutput();
        if (!bytes.isEmpty()) {
            result.bytesCaptured += bytes.size();
            if (out)
                out->Device().write(bytes);
            if (onCaptured)
                onCaptured(bytes);
            if (echoOutput)
                echoText(outDecoder.decode(bytes));
        }
        if (!mergeErrors) {
            const QByteArray errors = process.readAllStandardError();
            const QString text = errors.isEmpty() ? QString() : QString(errDecoder.decode(errors));
            for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
                if (!isNotice || !isNotice(line))
                    LogW(1, "%ls: %ls", qUtf16Printable(QFileInfo(program).fileName()), qUtf16Printable(line.trimmed()));
        }
    };

    // The wait returns early when output arrives, so 50 ms is the longest pause between two looks
    // at the cancel test. A cancel leaves the loop but still reaches the last drain and the
    // commit.
    while (process.state() != QProcess::NotRunning) {
        if (isCancelled && isCancelled()) {
            StopGroup(process);
            result.cancelled = true;
            break;
        }
        process.waitForReadyRead(kPollMs);
        drain();
    }
    // What the program wrote just before it ended.
    drain();
    if (echoOutput)
        echoText(outDecoder.decode(QByteArray()));
    // A cancelled run keeps -1 even if the program answered the polite stop with a normal exit.
    if (!result.cancelled && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    if (out) {
        QString reason;
        result.outputSaved = out->Commit(reason);
        if (!result.outputSaved)
            LogW(1, "Cannot write the output file %ls: %ls", qUtf16Printable(ShownFileName(outputFile)),
                 qUtf16Printable(reason));
    }
    return result;
}
