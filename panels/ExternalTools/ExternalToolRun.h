// Running a configured external tool: its argument and folder patterns filled from the active document,
// then the program started with an argument list.
#pragma once

#include "core/settings/SettingsExternalTool.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the placeholders stand for; without a document and its view every pattern gives nothing.
struct ToolContext {
    bool valid = false;
    QString path;           // the active document's path
    QString projectFolder;  // empty while no project is loaded
    QString word;           // the word at the caret
    long long column = 0;   // 0-based, tabs reaching their stops
    long long line = 0;     // 0-based
};

// One pattern with "%n" (name without extension), "%e" (extension with its dot), "%d" (folder with a
// trailing "/"), "%p" (project folder), "%f" (full path), "%w", "%c" and "%l" replaced in one pass:
// a value is never searched again, and any other "%" stays as it is.
QString ExpandToolPlaceholders(const QString& pattern, const ToolContext& context);
// The tool's arguments: the parameter pattern split into words (double quotes group; no shell runs),
// then each word expanded, so a path with blanks or quotes stays one argument. A word made only of
// placeholders that expand to nothing is left out.
QStringList ToolArguments(const QString& parameter, const ToolContext& context);

// The tool's command id; a tool without one takes the highest id of 50301 to 50320 that no tool of the
// list holds (and keeps 0 when all are taken).
int AssignToolCommandId(ExternalTool& tool, const std::vector<ExternalTool>& tools);

// Starts the tool: with "showOutput" (or "waitForExit") on a worker whose captured output goes to the
// Output panel (ToolRuns), which is raised; otherwise detached through StartDetachedProcess, inside the
// terminal when "showWindow" is on. False (and the user told) when a detached program cannot be started.
bool StartExternalTool(const ExternalTool& tool, const ToolContext& context);
