// Detached programs through QProcess.
#include "platform/ProcessStarter.h"

#include <QProcess>

namespace {

ProcessStarter& CurrentStarter()
{
    static ProcessStarter starter = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return starter;
}

} // namespace

bool StartDetachedProcess(const QString& program, const QStringList& arguments)
{
    return CurrentStarter()(program, arguments);
}

ProcessStarter SetProcessStarter(ProcessStarter starter)
{
    ProcessStarter previous = CurrentStarter();
    if (starter)
        CurrentStarter() = std::move(starter);
    return previous;
}
