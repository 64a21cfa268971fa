// External tools: placeholders, arguments and the start.
#include "panels/ExternalTools/ExternalToolRun.h"

#include "core/ids/CommandIds.h"
#include "core/ids/MessageKinds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/Log.h"
#include "panels/ExternalTools/ToolRuns.h"
#include "panels/FileExplorer/ExplorerFileOperations.h"
#include "panels/Process/ProcessRunner.h"
#include "platform/ProcessStarter.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Turns an external tool's settings into a running program. The parameter text and the start
// folder are expanded from the context, then StartExternalTool takes one of two roads: a captured
// run handed to ToolRuns, or a detached process, inside a terminal when a window is wanted.
// AssignToolCommandId stands apart from the start and gives a tool a free command id.
QString PlaceholderValue(QChar key, const ToolContext& context)
{
    const QFileInfo file(context.path);
    const QString name = file.fileName();
    // The last dot divides the name: "a.tar.gz" gives "a.tar" for n and ".gz" for e. The dot
    // belongs to e, so "%n%e" rebuilds the whole name.
    const qsizetype dot = name.lastIndexOf(u'.');
    switch (key.unicode()) {
    case u'n': return dot < 0 ? name : name.left(dot);
    case u'e': return dot < 0 ? QString() : name.mid(dot);
    case u'd': return file.path() + u'/';
    case u'p':
        if (context.projectFolder.isEmpty())
            LogW(2, "External tool: %%p stands for the project folder, and no project is loaded; it is left empty.");
        return context.projectFolder;
    case u'f': return context.path;
    case u'w': return context.word;
    case u'c': return QString::number(context.column);
    case u'l': return QString::number(context.line);
    // An unknown key is kept with its percent sign: "%x" stays "%x" and "%%" stays "%%".
    default: return QString(u'%') + key;
    }
}

} // namespace

QString ExpandToolPlaceholders(const QString& pattern, const ToolContext& context)
{
    // Without a valid context even plain text is dropped, so a tool started that way gets an empty
    // folder.
    if (!context.valid)
        return QString();
    QString result;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A percent sign at the very end has no key and is copied as it is. Inserted values are
        // not scanned again, so a path that contains "%n" stays unchanged.
        if (pattern.at(i) == u'%' && i + 1 < pattern.size()) {
            result += PlaceholderValue(pattern.at(i + 1), context);
            ++i;
        } else {
            result += pattern.at(i);
        }
    }
    return result;
}

QStringList ToolArguments(const QString& parameter, const ToolContext& context)
{
    static const QRegularExpression onlyPlaceholders(QStringLiteral("^(%[nedpfwcl])+$"));
    QStringList arguments;
    if (!context.valid)
        return arguments;
    for (const QString& word : QProcess::splitCommand(parameter)) {
        // Expanding after the split keeps a value with spaces in one argument: "-o %f" with the
        // path "/a b/c.txt" gives "-o" and "/a b/c.txt".
        const QString argument = ExpandToolPlaceholders(word, context);
        // "%p" without a project is no argument at all, not an empty one the program would take for a name.
        if (argument.isEmpty() && onlyPlaceholders.match(word).hasMatch())
            continue;
        arguments << argument;
    }
    return arguments;
}

int AssignToolCommandId(ExternalTool& tool, const std::vector<ExternalTool>& tools)
{
    if (tool.id != 0)
        return tool.id;
    // The loop runs through the whole range, so the highest free id is kept: in a range of 1 to 5
    // with 5 taken, the result is 4. With no free id the tool keeps 0.
    for (int id = CommandRanges::ExternalTools.first; id <= CommandRanges::ExternalTools.last; ++id) {
        const bool taken = std::any_of(tools.begin(), tools.end(), [id](const ExternalTool& other) { return other.id == id; });
        if (!taken)
            tool.id = id;
    }
    return tool.id;
}

bool StartExternalTool(const ExternalTool& tool, const ToolContext& context)
{
    const QStringList arguments = ToolArguments(tool.parameter, context);
    const QString folder = ExpandToolPlaceholders(tool.initDir, context);
    // Showing the output means waiting for the program while its output is captured: the Output panel
    // is its only window.
    if (!tool.cmdLine.isEmpty() && (tool.showOutput != 0 || tool.waitForExit != 0)) {
        Services::Frame().SendCommand(CommandId::ShowOutput);
        ToolRuns::Instance().Start(tool.cmdLine, arguments, folder);
        // True means that the run was handed over, not that the program has started.
        return true;
    }
    // A console program has no window of its own: "Show Window" gives it a terminal.
    QStringList command = QStringList{tool.cmdLine} + arguments;
    if (tool.showWindow != 0)
        command = TerminalCommand() + QStringList{QStringLiteral("-e")} + command;
    // What stays in command is the argument list. If the terminal is "xterm" and the tool is "make
    // all", program becomes "xterm" and the arguments are "-e", "make", "all".
    const QString program = command.takeFirst();
    // An empty command line is not started and ends in the error message below.
    if (!tool.cmdLine.isEmpty() && StartDetachedProcess(program, command, folder))
        return true;
    ShowMessageText(MessageError, QStringLiteral("Failed to create process: ") + CProcessRunner::DisplayCommand(program, command));
    return false;
}
