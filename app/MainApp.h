// The application object: start-up, the single-instance rule with its hand-off, and the idle work.
#pragma once

#include "core/startup/CommandLine.h"
#include "core/startup/HandOff.h"

#include <QStringList>

#include <memory>

class CMainFrame;
class EditingServices;
class ProgramExtensions;
class ILoadProgress;
class INavigationHistory;
class IMainFrame;
namespace Platform {
class IdleTimer;
class InstanceChannel;
}

class CMainApp {
public:
    // The name of the hand-off socket in the user's runtime folder.
    static constexpr const char* kChannelName = "Quilldex";

    // The process's arguments, program name first, without Qt's own options; empty: Qt's list of them.
    explicit CMainApp(QStringList arguments = {});
    virtual ~CMainApp();
    CMainApp(const CMainApp&) = delete;
    CMainApp& operator=(const CMainApp&) = delete;

    // Starts the instance and runs the event loop; returns the process exit code: the loop's result,
    // 0 after a successful hand-off to the running instance, -1 when start-up failed.
    int Run();
    // True for the first instance (the event loop runs); false when start-up failed or the command
    // line went to another instance (ExitCode tells which).
    virtual bool InitInstance();
    int ExitCode() const { return m_exitCode; }

    // Reads the process's arguments.
    void ParseCommandLine(QStringList& files, CmdLinePos& pos);

    // One idle pass; returns true to be called again at once.
    virtual bool OnIdle(int count);

    CMainFrame* Frame() const { return m_frame.get(); }

protected:
    // Hooks of the idle pass, filled in as the parts they stand for are built.
    virtual void LoadCompletionWords();
    virtual void InitSpellChecker();
    virtual void UpdateStatusBar();
    virtual void UpdateCommandStates();
    virtual bool AutoCheckUpdate() const;
    virtual void StartUpdateCheck();
    virtual void CheckChangedFiles();

    // Set until the main window has finished its start; the idle work waits for it.
    bool m_frameStarting = true;

private:
    // "config.xml" is read in every instance, languages, theme and line markers only in the first.
    // Returns the message about a missing or corrupt file, shown only by the first instance.
    QString LoadConfig();
    bool AllowMultiInstance() const;
    // Shows the message about "config.xml" in the same box as those about language and theme files.
    void LoadFirstInstanceSettings(const QString& configFailure);

    bool CreateFrame();
    // Always false (no event loop); the exit code is 0 when the running instance took the records.
    bool HandToRunningInstance(const CommandLine& commandLine);

    std::unique_ptr<ProgramExtensions> m_extensions;
    std::unique_ptr<EditingServices> m_editing;
    std::unique_ptr<CMainFrame> m_frame;
    // The services the main window replaced, put back when it goes.
    IMainFrame* m_previousFrameService = nullptr;
    ILoadProgress* m_previousLoadProgress = nullptr;
    INavigationHistory* m_previousNavigationHistory = nullptr;
    std::unique_ptr<Platform::InstanceChannel> m_channel;
    std::unique_ptr<HandOff::Receiver> m_receiver;
    QStringList m_arguments;
    CommandLine m_commandLine;
    int m_exitCode = -1;
    bool m_firstIdleDone = false;
    bool m_updateCheckPending = true;
    bool m_checkingChangedFiles = false;
};

// The program folder: the executable's folder when it is writable, else the per-user data folder, in
// which every shipped data file that is missing or unreadable is put back from the compiled-in copy.
QString ResolveAppFolder(const QString& executableFolder);
