// Running external tools on workers with their output captured.
#include "panels/ExternalTools/ToolRuns.h"

#include "core/services/Registries.h"
#include "core/util/BackgroundWork.h"
#include "panels/Process/ProcessRunner.h"

#include <map>
#include <mutex>

namespace {

// Start files a cancel token under a new id, then hands the program to a worker that echoes its
// output to the registered sinks and takes the id out again when the program ends. Stop and
// StopAll cancel tokens and leave the entries alone. One mutex guards the map and the id counter
// for callers and workers alike.
const WorkLane kToolLane{"ExternalTools", 32};

void RunTool(const QString& program, const QStringList& arguments, const QString& folder, const CancelToken& token)
{
    CProcessRunner runner(true);
    runner.echo = [](const QString& text) { Registries::WriteOutputLine(text, ToolRuns::kOutputStyle); };
    runner.Run(program, arguments, folder, token);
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
        // The entry goes in before the work starts; otherwise a quick program could erase its id
        // first and the late insert would stay.
        const std::lock_guard lock(m_state->mutex);
        id = m_state->nextId++;
        m_state->running.emplace(id, token);
    }
    // The worker shares ownership of the state, so its last erase finds a live map and mutex even
    // after the ToolRuns object is gone.
    const std::shared_ptr<State> state = m_state;
    BackgroundWork::Instance().Start(
        kToolLane, QStringLiteral("external tool %1").arg(program),
        [state, id, program, arguments, folder](const CancelToken& own) {
            RunTool(program, arguments, folder, own);
            // Locked once the program has ended, so Stop can take the mutex while it runs.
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
