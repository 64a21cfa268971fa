// Detached programs, started with the names' own bytes.
#include "platform/ProcessStarter.h"

#include "platform/ExecCommand.h"

namespace {

// Sends each start of a detached program through one replaceable function, kept in a static made
// on first use; SetProcessStarter swaps it and StartDetachedProcess calls the one in place.
ProcessStarter& CurrentStarter()
{
    static ProcessStarter starter = [](const QString& program, const QStringList& arguments, const QString& workingFolder) {
        return StartDetachedWithNameBytes(program, arguments, workingFolder);
    };
    return starter;
}

} // namespace

bool StartDetachedProcess(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    return CurrentStarter()(program, arguments, workingFolder);
}

ProcessStarter SetProcessStarter(ProcessStarter starter)
{
    ProcessStarter previous = CurrentStarter();
    // Calling an empty std::function throws, so an empty starter never gets in.
    if (starter)
        CurrentStarter() = std::move(starter);
    return previous;
}
