// Starting another program with an argument list and without a shell (the stand-in for ShellExecute's
// "open" of a program); tests install their own starter.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

using ProcessStarter =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>;

// Starts the program detached, in the working folder when one is given; false when it could not be started.
bool StartDetachedProcess(const QString& program, const QStringList& arguments, const QString& workingFolder = QString());
// Replaces the starter and returns the previous one; an empty starter changes nothing.
ProcessStarter SetProcessStarter(ProcessStarter starter);
