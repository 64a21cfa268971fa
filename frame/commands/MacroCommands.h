// The Macro menu: recording, playback, saving and managing macros, the saved macros at its end, and the
// debug replay of the Help menu.
#pragma once

#include "core/services/ServiceScope.h"
#include "scripting/macros/MacroRecorder.h"

#include <functional>
#include <vector>

class CDocument;
class CTextEditView;
class CommandActions;
class CommandRouter;
class QAction;
class QMenuBar;
class QWidget;
struct CommandSnapshot;

struct MacroCommandHost {
    QWidget* window = nullptr;
    QMenuBar* menuBar = nullptr;
    CommandActions* actions = nullptr;
    std::function<CTextEditView*()> commandTarget;
    std::function<CDocument*()> activeDocument;
};

class MacroCommands {
public:
    explicit MacroCommands(MacroCommandHost host);
    ~MacroCommands();
    MacroCommands(const MacroCommands&) = delete;
    MacroCommands& operator=(const MacroCommands&) = delete;

    void Register(CommandRouter& router);
    // The saved macros at the end of the Macro menu, after a separator, each under its command id.
    void RebuildMacroMenu();
    void FillSnapshot(CommandSnapshot& snapshot);
    MacroRecorder& Recorder() { return m_recorder; }

    void StartRecording();
    void StopRecording();
    void Playback();
    void RunMultiple();
    void SaveRecorded();
    void Manage();
    // Runs the first saved macro with the id; nothing when none has it.
    void RunSavedMacro(int id);

private:
    bool TextDocumentActive() const;

    MacroCommandHost m_host;
    MacroRecorder m_recorder;
    ServiceScope<IMacroRecorder> m_installed;
    std::vector<QAction*> m_menuItems;
};
