// The command line of a start: the files to open and the caret position to go to.
#pragma once

#include "core/types/CmdLinePos.h"

#include <QString>
#include <QStringList>

struct CommandLine {
    // Absolute paths in the order given; a path may hold any character, ";" included.
    QStringList files;
    CmdLinePos pos;
    // Stays true when no file was named, so the frame opens a first untitled document.
    bool openUntitled = true;
};

// Reads the arguments after the program name: "-lN" sets the line, "-cN" the column (a missing number
// gives 0); "--" ends the options; every other argument is a file, one that begins with "-" included,
// so none is dropped. Relative paths are made absolute against currentDir.
CommandLine ParseCommandLine(const QStringList& arguments, const QString& currentDir);

// The number at the start of text as the C library's atoi reads it, held to the 32-bit range.
int ParseLeadingInt(const QString& text);
