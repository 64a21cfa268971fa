// Where the program's output lines go (the Output panel, logs): a line of text in a style.
#pragma once

#include <QString>

class IOutputSink {
public:
    virtual ~IOutputSink() = default;

    // Text shown as it is (a log line with its line end, or a piece of a tool's output); the style is
    // the Output panel's (40 + log level for the log). Called on the writer's thread.
    virtual void WriteLine(const QString& text, int style) = 0;
};
