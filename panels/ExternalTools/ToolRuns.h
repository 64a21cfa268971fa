// The external tools running with their output captured: each on a worker, its output shown as it
// arrives, stoppable one by one or all together (the program's exit stops them through the background
// work owner).
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class ToolRuns {
public:
    // The style of a tool's output in the Output panel (bare text, log level 4).
    static constexpr int kOutputStyle = 44;

    static ToolRuns& Instance();

    // Starts the program with the arguments in the folder (the current one when empty) on a worker.
    // Standard output and error, merged and decoded as UTF-8 across chunk boundaries, go to the
    // registered output sinks. A program that cannot start is reported to the user. Returns the run's id.
    int Start(const QString& program, const QStringList& arguments, const QString& folder);
    int RunningCount() const;
    // Stops the run: its process group gets SIGTERM, then SIGKILL after a short grace.
    void Stop(int runId);
    void StopAll();

    struct State;

private:
    ToolRuns();
    std::shared_ptr<State> m_state;
};
