// Runs one console program from an argument list on the calling (worker) thread, capturing what it writes.
#pragma once

#include "core/util/BackgroundWork.h"

#include <QString>
#include <QStringList>

#include <functional>

class CProcessRunner {
public:
    explicit CProcessRunner(bool wait = true) : waitForExit(wait) {}

    // Copy the output to the echo sink (the log at level 4 by default).
    bool echoOutput = true;
    // Console programs have no window here; kept for the tools' setting and ignored.
    bool showWindow = false;
    // Wait for the program and drain its output while it runs; otherwise start it detached.
    bool waitForExit;
    // Receives every byte of the standard output (also of the standard error while mergeErrors);
    // written through a temporary file and put in place when the run ends. Empty: no file.
    QString outputFile;
    // Written at the start of the output file, before what the program writes.
    QByteArray outputHeader;
    // Receives every piece of the captured channel as it is read, on the calling thread.
    std::function<void(const QByteArray& bytes)> onCaptured;
    // Standard error shares the captured channel; off, it goes to the log on its own.
    bool mergeErrors = true;
    // Lines of the standard error (while not merged) that are only chatter, left out of the log.
    std::function<bool(const QString& line)> isNotice;
    // Receives the echoed text, decoded across chunks, so a character split between two reads stays whole.
    std::function<void(const QString& text)> echo;
    // Where the program keeps its temporary files (its TMPDIR); the caller's own when empty.
    QString tempFolder;

    struct Result {
        bool started = false;
        bool cancelled = false;   // stopped through the token
        int exitCode = -1;        // -1 when it did not end normally
        qint64 bytesCaptured = 0; // bytes read from the captured channel
        bool outputSaved = false; // the output file was written and put in place
    };

    // Starts the program in the working folder (the caller's own when empty). An empty program starts
    // nothing and says nothing; one that cannot be started shows "Failed to create process: " and the
    // command. A cancelled token stops the program within about 50 ms; what was captured stays in the file.
    Result Run(const QString& program, const QStringList& arguments, const QString& workingFolder,
               const CancelToken& cancel = CancelToken());
    // The same, stopped when the test says so (asked about every 50 ms).
    Result Run(const QString& program, const QStringList& arguments, const QString& workingFolder,
               const std::function<bool()>& isCancelled);

    // The command as shown to the user: program and arguments, each shown as its name reads and quoted
    // when it holds a blank.
    static QString DisplayCommand(const QString& program, const QStringList& arguments);
};
