// Running external tools on workers with their output captured.
#include "panels/ExternalTools/ToolRuns.h"

#include "core/ids/MessageKinds.h"
#include "core/services/Registries.h"
#include "core/util/BackgroundWork.h"
#include "core/util/Log.h"

#include <QProcess>
#include <QStringDecoder>

#include <map>
#include <mutex>
#include <csignal>
#include <unistd.h>

namespace {

const WorkLane kToolLane{"ExternalTools", 32};
constexpr int kPollMs = 50;
constexpr int kGraceMs = 1000;

void SignalGroup(const QProcess& process, int signal)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), signal);
}

void StopProcess(QProcess& process)
{
    SignalGroup(process, SIGTERM);
    if (!process.waitForFinished(kGraceMs)) {
        SignalGroup(process, SIGKILL);
        process.waitForFinished(kGraceMs);
    }
}

void Echo(QStringDecoder& decoder, const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        Registries::WriteOutputLine(decoder.decode(bytes), ToolRuns::kOutputStyle);
}

void RunTool(const QString& program, const QStringList& arguments, const QString& folder, const CancelToken& token)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so stopping reaches the tool's children (a script's pipeline) too.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        ShowMessage(MessageError, "Failed to create process: %ls\n%ls",
                    qUtf16Printable((QStringList{program} + arguments).join(u' ')), qUtf16Printable(process.errorString()));
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    while (process.state() != QProcess::NotRunning) {
        if (token.IsCancelled()) {
            StopProcess(process);
            break;
        }
        process.waitForReadyRead(kPollMs);
        Echo(decoder, process.readAll());
    }
    Echo(decoder, process.readAll());
}

} // namespace

struct ToolRuns::State {
    mutable std::mutex mutex;
    std::map<int, CancelToken> running;
    int nextId = 1;
};

ToolRuns::ToolRuns() : m_state(std::make_shared<State>()) {}

ToolRuns& ToolRuns::Instance()
{
    static ToolRuns runs;
    return runs;
}

int ToolRuns::Start(const QString& program, const QStringList& arguments, const QString& folder)
{
    CancelToken token;
    int id = 0;
    {
        const std::lock_guard lock(m_state->mutex);
        id = m_state->nextId++;
        m_state->running.emplace(id, token);
    }
    const std::shared_ptr<State> state = m_state;
    BackgroundWork::Instance().Start(
        kToolLane, QStringLiteral("external tool %1").arg(program),
        [state, id, program, arguments, folder](const CancelToken& own) {
            RunTool(program, arguments, folder, own);
            const std::lock_guard lock(state->mutex);
            state->running.erase(id);
        },
        token);
    return id;
}

int ToolRuns::RunningCount() const
{
    const std::lock_guard lock(m_state->mutex);
    return static_cast<int>(m_state->running.size());
}

void ToolRuns::Stop(int runId)
{
    const std::lock_guard lock(m_state->mutex);
    const auto it = m_state->running.find(runId);
    if (it != m_state->running.end())
        it->second.Cancel();
}

void ToolRuns::StopAll()
{
    const std::lock_guard lock(m_state->mutex);
    for (const auto& [id, token] : m_state->running)
        token.Cancel();
}
