// The main window: menus and command routing, document tabs, docking panels, status bar and title,
// and the start and shut-down order.
#pragma once

#include "core/services/IMainFrame.h"
#include "core/startup/CommandLine.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/CommandStates.h"
#include "frame/commands/DocumentKeys.h"
#include "frame/commands/IFrameHost.h"
#include "frame/documents/IDocumentHost.h"
#include "frame/navigation/NavigationHistory.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class HeldDocument;
class CDocument;
class CHexEditView;
class CMyStatusBar;
class DocumentManager;
class CommandActions;
class KeyPreTranslator;
class MacroCommands;
class MainToolBars;
class MenuIcons;
class CMyToolTip;
class ShortcutBinding;
class PanelManager;
class QMimeData;
class QSettings;
class TabGroupArea;

class CMainFrame : public QMainWindow, public IMainFrame, public IFrameHost, private IDocumentHost {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Restores the placement and the panel layout (the default layout the first time), opens the
    // untitled document when no file was named, and shows the window. Clears the starting flag.
    void OnInitialUpdate();
    bool IsStarting() const { return m_starting; }
    void SetNewUntitledAtStart(bool open) { m_newUntitledAtStart = open; }
    // Where the placement and the dock layout are kept (tests use a temporary file).
    void SetRegistryPath(const QString& iniPath) { m_registryPath = iniPath; }

    // Opens the file (or activates its tab) and moves the caret to the 1-based position when a line
    // is given. False when it cannot be read; the load has told the user.
    bool OpenFile(const QString& path, const CmdLinePos& pos) override;
    // A file handed over by another start: it opens once work the user waits for (a long rewrite, a progress
    // window) is over, after the keys typed before it have reached their view.
    void OpenHandedOverFile(const QString& path, const CmdLinePos& pos);
    void ShowReplacedFile(CDocument* doc, bool editsDropped) override;
    // A new untitled document "Untitled_<n>.txt"; returns 1.
    int NewFile();
    // Opening, saving, reloading and closing.
    DocumentManager& Documents() { return *m_docs; }
    // A request to end the program from outside the window (a termination signal) closes the window as
    // its close button does, the question about unsaved documents included. While a modal box or dialog
    // is open (that question among them) the request is refused, as the window system's are: nothing
    // ends under an open question. True when the window closed.
    bool CloseOnRequestFromOutside();
    // Opens the local files of a drop; other addresses are ignored. Returns the count opened or tried.
    int OnDropFiles(const QMimeData* dropped);
    CDocument* GetActiveDocument() const override;
    bool ActivateDocument(CDocument* doc) override;
    // The tabbed documents in tab order, the main group's first.
    std::vector<CDocument*> GetTabbedDocuments() const;
    TabGroupArea& TabGroups() { return *m_tabGroups; }
    // The document's tab shows its file name (after Save As) and its state.
    void UpdateTabTitle(CDocument* doc) override;
    void FocusActiveView() override;
    NavigationHistory& History() { return m_history; }
    CTextEditView* GetCommandTargetView() override;

    // Routes a command word (its low word is the id); returns the handler's result, 1 when none.
    int OnCommand(unsigned commandWord);
    CommandRouter& Router() override { return m_router; }
    CommandActions& Actions() { return *m_actions; }
    PanelManager& Panels() override { return *m_panels; }
    FindPages& FloatingFindPages() override { return *m_findPages; }
    CMyStatusBar* GetStatusBar() const { return m_statusBar; }
    MainToolBars& ToolBars() { return *m_toolbars; }
    ShortcutBinding& Shortcuts() { return *m_shortcuts; }
    // The "skin" setting's look for the whole program (the system look for 3).
    void SetTheme(int skin);
    // The document tabs and the panels' tab strips at the top or the bottom as the settings say: at
    // start, after Reset Panel Layout and after the settings change.
    void ApplyTabPositions();
    CommandSnapshot TakeCommandSnapshot();

    // The idle pass.
    void UpdateStatusBar();
    // The active document's own status parts at once, the hex view's for a document in hex mode.
    void ShowActiveDocumentStatus();
    // Part 0's message speaks of the document that was active when it came (or of a remote file) and of the
    // command that gave it: it gives way when another document is active, and when a later command begins.
    void DropOtherDocumentsMessage();
    void DropEarlierCommandsMessage();
    void UpdateTitle();
    // A click on a status-bar part: go to line, line endings, character set, overtype.
    void OnStatusPartClick(int part);

    // IMainFrame.
    void SetCommandTargetView(CTextEditView* view) override;
    void EnableCommand(int id, bool enable) override;
    void UpdateCommandStates() override;
    void SendCommand(int id) override;
    QAction* GetCommandAction(int id) override;
    void AddMenuIconFromResource(int id, int iconId) override;
    int AddMenuIconFromFile(int id, const QString& path) override;
    int RemoveMenuIcon(int id) override;
    void AddControlToolTip(QWidget* dialog, int controlId, const QString& text) override;
    void RemoveControlToolTip(QWidget* dialog, int controlId) override;
    MenuIcons& GetMenuIcons() { return *m_menuIcons; }
    void ShowContextMenu(CTextEditView* view, const QPoint& globalPos,
                         const std::vector<TextViewMenuItem>& items) override;
    void NotifyPanel(int panelId, int code, CDocument* doc, sptr_t arg) override;
    CTextEditView* GetActiveTextView() override;
    // The main window itself (IFrameHost and IDocumentHost).
    QWidget* Window() override { return this; }
    void ActivateTabGroupOf(CDocument* doc) override;
    bool IsSnippetDocument(const CDocument* doc) override;
    void FollowMovedFile(const QString& from, const QString& to) override;
    void FollowMovedRemoteFile(CDocument* doc, const QString& newCopyPath, const DocumentLocation& location) override;
    std::vector<CDocument*> DocumentsOfFile(const QString& path) override;
    void DocumentFileGone(CDocument* doc) override;
    void SetStatusText(int part, const QString& text) override;
    void SetFileStatusText(const DocumentLocation& file, const QString& text) override;
    bool IsThemed() override;
    RebarTheme GetRebarTheme() override;
    ToolBarTheme GetToolBarTheme() override;
    bool IsClosing() override { return m_closing; }
    bool IsBatch() override;
    void OpenUrl(const QUrl& url) override;
    // A right click on the menu bar or the dock area: the panels and bars.
    QMenu* createPopupMenu() override;
    void ShowPanelsAndBarsMenu(const QPoint& globalPos, bool withToolbarCommands) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // IDocumentHost.
    CSplitView* SplitViewOf(CDocument& doc) override;
    void AddPage(CDocument& doc) override;
    void RemovePage(CDocument& doc) override;
    void SelectPage(CDocument& doc) override { ActivateDocument(&doc); }
    void UpdatePageTitle(CDocument& doc) override;
    CDocument* ActiveDocument() const override { return GetActiveDocument(); }
    void DocumentClosing(CDocument& doc) override { m_history.RemoveDocument(&doc); }
    bool PanelExists(int panelId) const override;
    void RaiseWindow() override;

    void RegisterHandlers();
    // Where the commands that have the key may act.
    DocumentKeys::Reach KeyReach(const QKeySequence& pressed) const;
    // In hex mode part 2 flips offsets between hex and decimal, part 5 toggles insert mode.
    void OnHexStatusPartClick(CHexEditView& hex, int part);
    // Shows the locator strip beside the documents while the setting is on and the main tab group has a
    // tab; closes it otherwise.
    void UpdateLocatorBar();
    void OnClose();
    int CloseAllDocuments();
    void OnDocumentActivated();
    // The file that keeps the window's placement and the recent files.
    QString RegistryFile() const;
    // Null when that file is not a regular file of a sensible size (see DataFileRefusal).
    std::unique_ptr<QSettings> OpenRegistry() const;
    void LoadRegistrySettings();
    void SaveRegistrySettings();
    // The macro commands and the New button's templates.
    void SetupMacrosAndTemplates();
    // Publishes the scripting root object "App" and runs the program folder's scripts.
    void LoadScripts();

    CommandRouter m_router;
    CommandActions* m_actions;
    // What the command states were last computed from (the idle pass skips an unchanged snapshot).
    std::optional<CommandSnapshot> m_appliedSnapshot;
    std::pair<unsigned long long, unsigned long long> m_appliedGenerations;
    CMyStatusBar* m_statusBar;
    PanelManager* m_panels;
    TabGroupArea* m_tabGroups;
    NavigationHistory m_history;
    KeyPreTranslator* m_keys;
    MainToolBars* m_toolbars = nullptr;
    std::unique_ptr<MenuIcons> m_menuIcons;
    std::unique_ptr<FindPages> m_findPages;
    std::unique_ptr<MacroCommands> m_macroCommands;
    CMyToolTip* m_controlTip = nullptr;
    ShortcutBinding* m_shortcuts = nullptr;
    QPointer<CTextEditView> m_targetView;
    // The open documents; their views are detached from them before they go.
    std::unique_ptr<DocumentManager> m_docs;
    QString m_registryPath;
    bool m_starting = true;
    bool m_closing = false;
    unsigned long long m_activations = 0;  // documents made active so far
    // Part 0's message while there is one, with what it speaks of.
    struct PartMessage {
        QString text;
        std::shared_ptr<HeldDocument> document;  // the active document when it came (null once closed)
        std::optional<DocumentLocation> file; // the remote file a message of one speaks of
        unsigned long long command = 0;       // the command running when it came (0: none)
    };
    std::optional<PartMessage> m_message;
    void KeepMessage(const QString& text, std::optional<DocumentLocation> file);
    void DropMessage();
    unsigned long long m_commandsBegun = 0;  // outermost commands begun so far
    int m_commandDepth = 0;
    bool m_newUntitledAtStart = true;
    bool m_alwaysOnTop = false;
    bool m_fullScreen = false;
};
