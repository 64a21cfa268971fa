// The Macro menu's commands and the saved-macro items.
#include "frame/commands/MacroCommands.h"

#include "controls/InputDialog.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/util/ElideMiddle.h"
#include "core/util/Log.h"
#include "core/util/StringHelpers.h"
#include "frame/commands/CommandActions.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/CommandStates.h"
#include "scripting/macros/DebugReplay.h"
#include "scripting/macros/MacroManageDlg.h"
#include "scripting/macros/MacroPlayer.h"
#include "scripting/macros/MacroRunDlg.h"

#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

// A longer name is shortened in its middle, so the menu stays narrow.
constexpr int kMaxMenuName = 64;

// Matches the caption with its ampersands removed, so the layout's "&Macro" is found. text()
// returns a copy, so the item itself keeps its mnemonic. A different caption in the layout would
// leave the saved macros without a menu to be listed in.
QMenu* FindMacroMenu(QMenuBar* bar)
{
    if (bar == nullptr)
        return nullptr;
    for (QAction* item : bar->actions()) {
        if (item->menu() != nullptr && item->text().remove(u'&') == QStringLiteral("Macro"))
            return item->menu();
    }
    return nullptr;
}

} // namespace

// m_installed is built on m_recorder and so has to be declared after it: members are made in
// declaration order and destroyed in reverse, which ends the scope before the recorder goes.
MacroCommands::MacroCommands(MacroCommandHost host) : m_host(std::move(host)), m_installed(m_recorder) {}

MacroCommands::~MacroCommands() = default;

// The handlers capture this, so the object has to outlive the router's use of them.
void MacroCommands::Register(CommandRouter& router)
{
    // Wraps a handler without result or argument into the router's form: the id is dropped and 1
    // is returned.
    const auto on = [&router](int id, std::function<void()> handler) {
        router.SetHandler(id, [handler = std::move(handler)](int) {
            handler();
            return 1;
        });
    };
    on(CommandId::MacroStartRecording, [this] { StartRecording(); });
    on(CommandId::MacroStopRecording, [this] { StopRecording(); });
    on(CommandId::MacroPlayback, [this] { Playback(); });
    on(CommandId::MacroRunMultiple, [this] { RunMultiple(); });
    on(CommandId::MacroSave, [this] { SaveRecorded(); });
    on(CommandId::MacroManage, [this] { Manage(); });
    on(CommandId::DebugReplay, [] { RunDebugScript(); });
    // One handler serves the whole range and passes the id on, so saving another macro needs no
    // new registration.
    router.SetRangeHandler(CommandRanges::SavedMacros, [this](int id) {
        RunSavedMacro(id);
        return 1;
    });
}

bool MacroCommands::TextDocumentActive() const
{
    const CDocument* doc = m_host.activeDocument ? m_host.activeDocument() : nullptr;
    return doc != nullptr && !doc->IsHexMode();
}

void MacroCommands::FillSnapshot(CommandSnapshot& snapshot)
{
    snapshot.recordingMacro = m_recorder.IsRecording();
    snapshot.recordedMacroHasSteps = m_recorder.Recorded().HasSteps();
}

void MacroCommands::StartRecording()
{
    // The target is asked for at the moment recording starts, not when the host is set up. Without
    // the callback nothing starts.
    if (m_host.commandTarget)
        m_recorder.Start(m_host.commandTarget());
}

void MacroCommands::StopRecording()
{
    m_recorder.Stop();
}

void MacroCommands::Playback()
{
    Macros::Run(m_recorder.Recorded());
}

void MacroCommands::RunMultiple()
{
    // Asked for by a step of a playing macro: every run would be refused, each with a log line.
    if (Macros::IsRunning()) {
        LogA(2, "%s", "Run Macro Multiple Times was not opened: a macro is playing");
        return;
    }
    CMacroRunDlg dialog(m_recorder.Recorded(), Settings->savedMacros, [](const MacroInfo& macro) { return Macros::Run(macro); },
                        m_host.window);
    dialog.DoModal(m_host.window);
}

void MacroCommands::SaveRecorded()
{
    std::vector<MacroInfo>& saved = Settings->savedMacros;
    // Only macros that hold a command id take up a menu place; those with id 0 are not counted.
    const auto withId = std::count_if(saved.begin(), saved.end(), [](const MacroInfo& m) { return m.commandId != 0; });
    // Both ends of the range belong to it, hence the + 1: a range from 10 to 12 would have 3
    // places, and the next save is refused once 3 macros hold an id.
    if (withId >= CommandRanges::SavedMacros.last - CommandRanges::SavedMacros.first + 1) {
        ShowMessageText(MessageError, QStringLiteral("No more macros can be saved: all %1 Macro menu places are taken.")
                                          .arg(withId));
    } else {
        CInputDialog dialog(QStringLiteral("Save Macro"), QStringLiteral("Please enter a macro name to save the macro."),
                            QStringLiteral("New Macro"), false, CInputDialog::kResourceId, m_host.window);
        if (dialog.DoModal(m_host.window) == Win32xx::IDOK) {
            // The name has to be set before the push, which copies the macro as it stands.
            m_recorder.Recorded().name = dialog.GetInputText();
            saved.push_back(m_recorder.Recorded());
        }
    }
    RebuildMacroMenu();
    if (m_host.actions != nullptr)
        m_host.actions->EnableCommand(CommandId::MacroSave, false);
}

void MacroCommands::Manage()
{
    CMacroManageDlg dialog(Settings->savedMacros, m_host.window);
    // Cancelling leaves both the saved macros and the menu as they were; only OK replaces the
    // whole list.
    if (dialog.DoModal(m_host.window) != Win32xx::IDOK)
        return;
    Settings->savedMacros = dialog.Macros();
    RebuildMacroMenu();
}

void MacroCommands::RunSavedMacro(int id)
{
    const std::vector<MacroInfo>& saved = Settings->savedMacros;
    const auto found = std::find_if(saved.begin(), saved.end(), [id](const MacroInfo& m) { return m.commandId == id; });
    if (found != saved.end()) {
        // Plays a copy: a step that saves or manages macros could change the vector, and a
        // reference into it would then dangle.
        const MacroInfo macro = *found;
        Macros::Run(macro);
    }
}

void MacroCommands::RebuildMacroMenu()
{
    QMenu* menu = FindMacroMenu(m_host.menuBar);
    // Returns before anything is removed, so m_menuItems still matches the menu.
    if (menu == nullptr || m_host.actions == nullptr)
        return;
    // The separator was made by the menu for this list alone and is deleted. The other items are
    // the command actions from CommandActions, which are only taken out and can be added again
    // below.
    for (QAction* item : m_menuItems) {
        if (item->isSeparator())
            delete item;
        else
            menu->removeAction(item);
    }
    // Has to come before the return for an empty list, or the next rebuild would touch the deleted
    // separator.
    m_menuItems.clear();
    std::vector<MacroInfo>& saved = Settings->savedMacros;
    if (saved.empty())
        return;
    m_menuItems.push_back(menu->addSeparator());
    for (MacroInfo& macro : saved) {
        const int id = macro.GetCommandId(saved);
        if (id == 0)
            continue;
        QAction* item = m_host.actions->Action(id);
        // The name is shortened before MenuCaption sees it, so the limit applies to the name
        // itself.
        item->setText(MenuCaption(ElideMiddle(macro.name, kMaxMenuName)));
        item->setEnabled(true);
        menu->addAction(item);
        m_menuItems.push_back(item);
    }
}
