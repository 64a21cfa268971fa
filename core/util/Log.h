// The log file, scope traces, assertions and the program's message boxes.
#pragma once

#include "core/ids/MessageKinds.h"

#include <QString>
#include <functional>

// Formats: LogW, ShowMessage and ShowWarningBox take a UTF-8 format in which "%ls" takes UTF-16
// text (use qUtf16Printable); LogA and ShowMessageA format bytes with the C library's printf.

// Level 0 traces, 1 and 2 failures and warnings, 3 notable events, 4 raw text without prefix or line end.
void LogW(int level, const char* format, ...);
void LogA(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Receives every written line (the Output panel) on the UI thread: at once from the UI thread, posted from
// a worker, which never waits for it. Set by the main window, cleared when it closes.
using LogLineSink = std::function<void(int level, const QString& line)>;
void SetLogLineSink(LogLineSink sink);

// Logs entry and exit of a scope at level 0.
class FuncTrace {
public:
    FuncTrace(const char* function, const char* file);
    ~FuncTrace();
    FuncTrace(const FuncTrace&) = delete;
    FuncTrace& operator=(const FuncTrace&) = delete;

private:
    const char* m_function;
    const char* m_file;
};

void AssertFailedA(const char* expression, const char* file, int line);
void AssertFailedW(const QString& expression, const QString& file, int line);

#define QD_ASSERT(expr) \
    do { if (!(expr)) AssertFailedA(#expr, __FILE__, __LINE__); } while (0)

// Kinds: a MessageKind; any other kind shows nothing and returns -1. The result is the button pressed
// (Platform::IdOk, IdYes, IdNo, IdCancel).
int ShowMessage(int kind, const char* format, ...);
int ShowMessageA(int kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Shows a text as it is, never used as a format; defaultButton (a Platform::MessageResult, 0: the first)
// is the one Enter presses.
int ShowMessageText(int kind, const QString& text, int defaultButton = 0);
// An information or error box the user did not ask for (the end of a background task): it waits until a
// box that is open has been answered. Other kinds show nothing.
void ShowUnaskedMessageText(int kind, const QString& text);
// The same for a box that tells of a state which may pass: when its turn comes and stillTrue says it is
// no longer so, it is not shown.
void ShowUnaskedMessageText(int kind, const QString& text, std::function<bool()> stillTrue);
int ShowWarningBox(const char* format, ...);
// Shows the text of an error code of the hex view control; codes without a text show nothing.
int ShowHexViewError(int code);
// The text of errno for the calling thread; empty when errno is 0.
QString GetLastErrorText();

// The log file's path: the program folder's "log.txt".
QString LogFilePath();
