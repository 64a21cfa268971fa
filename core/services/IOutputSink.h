// Where the program's output lines go (the Output panel, logs): a line of text in a style.
#pragma once

#include <QString>

class IOutputSink {
public:
    virtual ~IOutputSink() = default;

    // One line without its line end; the style is the Output panel's (40 + log level for the log).
    // Called on the writer's thread.
    virtual void WriteLine(const QString& text, int style) = 0;
};
