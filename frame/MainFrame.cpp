// The main window's construction, start, command handlers of the parts built so far, and shut-down.
#include "frame/MainFrame.h"

#include "core/document/HeldDocument.h"

#include "controls/ContextMenu.h"
#include "controls/InputDialog.h"
#include "controls/MyComboBox.h"
#include "controls/MyToolTip.h"
#include "controls/ProgressDlg.h"
#include "controls/docking/MyDocker.h"
#include "core/document/BookmarkTable.h"
#include "core/document/Document.h"
#include "core/document/HeldDocument.h"
#include "core/encoding/LineEnding.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/MessageKinds.h"
#include "core/ids/OptionsPageIds.h"
#include "core/ids/PanelIds.h"
#include "core/language/LexerInfo.h"
#include "core/services/ILocatorBar.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "core/util/BackgroundWork.h"
#include "core/util/Log.h"
#include "core/util/StoredFileName.h"
#include "editing/hex/HexEditView.h"
#include "editing/find/FindResultDocker.h"
#include "editing/find/OpenFilesSearch.h"
#include "frame/about/AboutCommands.h"
#include "frame/html/HtmlCommands.h"
#include "frame/html/HtmlToolbar.h"
#include "frame/commands/CommandActions.h"
#include "frame/commands/EditCommands.h"
#include "frame/commands/EditingToolCommands.h"
#include "frame/commands/FileCommands.h"
#include "frame/navigation/HeaderSource.h"
#include "frame/commands/LineCommands.h"
#include "frame/commands/ViewCommands.h"
#include "frame/commands/KeyPreTranslator.h"
#include "frame/commands/DocumentKeys.h"
#include "frame/commands/TextChangingCommands.h"
#include "frame/commands/MacroCommands.h"
#include "frame/commands/MainMenu.h"
#include "frame/commands/TemplateCommands.h"
#include "frame/commands/ShortcutBinding.h"
#include "options/OptionParentDlg.h"
#include "core/settings/SettingsChanged.h"
#include "frame/editingaids/EditingAidCommands.h"
#include "frame/dialogs/SaveFileConfirmDlg.h"
#include "frame/documents/DocumentCommands.h"
#include "frame/documents/DocumentManager.h"
#include "frame/documents/RecentFilesMenu.h"
#include "frame/dialogs/LexerSelDlg.h"
#include "frame/find/FindCommands.h"
#include "frame/commands/TagCommands.h"
#include "panels/Project/ProjectTags.h"
#include "frame/find/FindPages.h"
#include "frame/hex/HexCommands.h"
#include "frame/panels/PanelManager.h"
#include "frame/panels/PanelTable.h"
#include "frame/preview/HtmlPreview.h"
#include "frame/navigation/CursorCommands.h"
#include "frame/navigation/NavigationCommands.h"
#include "frame/skins/FrameSkin.h"
#include "frame/splitview/SplitCommands.h"
#include "frame/splitview/SplitView.h"
#include "frame/statusbar/MyStatusBar.h"
#include "frame/statusbar/StatusTexts.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabCommands.h"
#include "frame/tabs/TabGroupArea.h"
#include "frame/toolbars/CommandImages.h"
#include "scripting/host/ScriptModule.h"
#include "scripting/host/TrustedScripts.h"
#include "scripting/macros/MacroPlayer.h"
#include "scripting/macros/SciMessageTables.h"
#include "frame/toolbars/ExternalToolCommands.h"
#include "frame/toolbars/MainToolBars.h"
#include "frame/toolbars/MenuIcons.h"
#include "frame/toolbars/ToolbarCommands.h"
#include "platform/FileNameBytes.h"
#include "platform/HeldKeyDelivery.h"
#include "platform/MessageBox.h"
#include "platform/QtConfigFiles.h"
#include "platform/RegularFile.h"
#include "platform/Win32xx/Resource.h"
#include "platform/Win32xx/WndBase.h"
#include "platform/Window.h"
#include "platform/LongWriteTurn.h"

#include <QLockFile>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QStringList>
#include <QPointer>
#include <QScopeGuard>
#include <QWindow>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace CommandId;

// Test hook: with QUILLDEX_OPEN_LOG set, every opened file is appended to that file as
// "path<TAB>caret line<TAB>caret column" (1-based).
void ReportOpened(const QString& path, long line, long column)
{
    const QString logPath = qEnvironmentVariable("QUILLDEX_OPEN_LOG");
    if (logPath.isEmpty())
        return;
    const int fd = OpenRegularForWriting(FileNameToBytes(logPath), O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0)
        return;
    const QByteArray record = FileNameToBytes(QStringLiteral("%1\t%2\t%3\n").arg(path).arg(line + 1).arg(column + 1));
    (void)!::write(fd, record.constData(), static_cast<size_t>(record.size()));
    ::close(fd);
}

// Only local files are opened from a drop.
QStringList LocalPaths(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isAbsolute())
            paths << url.toLocalFile();
    }
    return paths;
}

const QString kPanelListKey = QStringLiteral("Dock Windows/Panels");
const QString kDockStateKey = QStringLiteral("Dock Windows/State");
// The panel each group showed, apart from the groups: settings without it show each group's first tab.
const QString kShownPanelsKey = QStringLiteral("Dock Windows/Shown");
const QString kGeometryKey = QStringLiteral("Frame Settings/Geometry");
// How long the close waits for a worker to notice it should stop.
constexpr int kWorkerStopMs = 10000;
const QString kRecentFilesKey = QStringLiteral("Recent Files/Paths");

// While the window decides whether to close (the question about unsaved documents is open), the window
// system's further requests to close it are refused. Qt lets such a request through to a window blocked by
// that question when the close began as a call of close() (File > Exit, a close held during a save and
// asked again), and it would end the program under the open question, the edits unsaved.
class CloseRequestRefusal : public QObject {
public:
    explicit CloseRequestRefusal(QWindow* window) : m_window(window)
    {
        if (window != nullptr)
            window->installEventFilter(this);
    }
    ~CloseRequestRefusal() override
    {
        if (m_window != nullptr)
            m_window->removeEventFilter(this);
    }
    CloseRequestRefusal(const CloseRequestRefusal&) = delete;
    CloseRequestRefusal& operator=(const CloseRequestRefusal&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        event->ignore();
        return true;
    }

private:
    QPointer<QWindow> m_window;
};

// In debug mode the Help menu ends with the replay of "debug.txt".
void SetupHelpMenu(QMenuBar& bar, CommandActions& actions)
{
    if (!DebugMode)
        return;
    for (QAction* item : bar.actions()) {
        if (item->menu() != nullptr && item->text() == QStringLiteral("&Help"))
            item->menu()->addAction(actions.Action(CommandId::DebugReplay));
    }
}

} // namespace

CMainFrame::CMainFrame()
    : m_actions(nullptr), m_statusBar(new CMyStatusBar(this)), m_panels(new PanelManager(this)),
      m_tabGroups(nullptr), m_history(NavigationHost{
          [this] { return GetActiveDocument(); },
          [this](CDocument* doc) { ActivateDocument(doc); },
          [](CDocument* doc, int64_t offset) {
              CSplitView* split = CSplitView::Of(doc, 0);
              CHexEditView* hex = split != nullptr ? split->FindHexView() : nullptr;
              if (hex == nullptr)
                  return;
              hex->ScrollToOffset(static_cast<quint64>(offset));
              hex->SetCursorPos(static_cast<quint64>(offset));
              hex->ShowHexCursor();
          }}),
      m_keys(nullptr), m_findPages(std::make_unique<FindPages>())
{
    // Every file is loaded through the hidden view, which the main window holds.
    CreateHiddenTextView(this);
    // Controls read the skin's colours when they are made.
    SetTheme(Settings->skin);
    setWindowTitle(QStringLiteral("Quilldex"));
    resize(1000, 700);
    setAcceptDrops(true);
    m_tabGroups = new TabGroupArea(TabGroupHost{[this](CDocument*) { OnDocumentActivated(); },
                                                 [this](CDocument* doc) {
                                                     // A close box leaves the keys with the view, as Close does.
                                                     m_docs->CloseDocument(doc);
                                                     FocusActiveView();
                                                 },
                                                 [this](int id) { SendCommand(id); },
                                                 [this] { return m_closing || IsBatch(); }},
                                   this);
    setCentralWidget(m_tabGroups);
    ApplyTabPositions();
    m_docs = std::make_unique<DocumentManager>(static_cast<IDocumentHost&>(*this));

    RegisterHandlers();
    m_actions = new CommandActions([this](int id) { OnCommand(static_cast<unsigned>(id)); },
                                   [this](int id) { return m_router.HasHandler(id); }, this);
    m_actions->BuildMenuBar(menuBar(), MainMenuLayout());
    SetupHelpMenu(*menuBar(), *m_actions);
    // A closing menu sends no empty help text to the window: the message comes back here.
    for (QAction* item : menuBar()->actions()) {
        if (QMenu* menu = item->menu())
            connect(menu, &QMenu::aboutToHide, this, [this] { m_statusBar->ShowHelpText(QString()); });
    }
    // Also the numbered items made later (recent files, tools, macros) get their pictures and help.
    m_actions->SetDecorator(DecorateCommandAction);
    m_menuIcons = std::make_unique<MenuIcons>(*m_actions);
    m_controlTip = new CMyToolTip(this);
    if (Settings->showCtrlTooltip)
        m_controlTip->Create();
    m_toolbars = new MainToolBars(this, *m_actions);
    m_toolbars->SetFindBoxFactory([this](QWidget* parent) { return MakeToolbarFindBox(*this, parent); });
    m_toolbars->SetupToolBar(Settings->toolbarText);
    // The menu gives new tools their ids first, so that their buttons find them.
    BuildToolsMenu(*menuBar(), *m_actions, *m_menuIcons, Settings->externalTools);
    m_toolbars->SetupExternalToolsToolbar(Settings->externalTools);
    RegisterToolbarCommands(m_router, *m_toolbars);
    SetupMacrosAndTemplates();
    SetupHtmlToolbars(*m_toolbars, *m_actions, [this] { return GetActiveDocument(); });
    m_shortcuts = new ShortcutBinding(this, *m_actions);
    ConnectRecentFilesMenu(*m_actions, [this] { return m_docs->RecentFiles().Paths(); });
    // Shortcuts work while the menus are closed.
    addActions(m_actions->AllActions());
    setStatusBar(m_statusBar);
    m_statusBar->SetPartText(StatusMessage, QStringLiteral("Ready"));
    m_statusBar->SetClickHandler([this](int part) { OnStatusPartClick(part); });
    m_keys = new KeyPreTranslator(this, [this] { m_tabGroups->SwitchTab(true); });
    connect(&SettingsEvents::Instance(), &SettingsEvents::SettingsChanged, this, [this](SettingsSections sections) {
        if (sections.testFlag(SettingsSection::Toolbar))
            m_toolbars->SetupToolBar(Settings->toolbarText);
        if (sections.testFlag(SettingsSection::ExternalTools)) {
            BuildToolsMenu(*menuBar(), *m_actions, *m_menuIcons, Settings->externalTools);
            m_toolbars->SetupExternalToolsToolbar(Settings->externalTools);
        }
        if (sections.testFlag(SettingsSection::Keyboard))
            m_shortcuts->Apply(Accelerators::CurrentList());
        if (sections.testFlag(SettingsSection::Misc)) {
            // A shorter recent-files list shows at once, and is what is stored.
            m_docs->RecentFiles().ApplyLimit();
            // The tab options (icons, dimmed inactive text) show at once, not at the next tab switch.
            m_tabGroups->RedrawTabs(nullptr);
            ApplyTabPositions();
            if (Settings->showCtrlTooltip && !m_controlTip->IsWindow())
                m_controlTip->Create();
            else if (!Settings->showCtrlTooltip && m_controlTip->IsWindow())
                m_controlTip->Destroy();
            // Find no longer docked: the panel goes, so the next Find opens the free-standing dialog.
            if (CMyDocker* find = m_panels->GetDockerByID(PanelFindReplace); find != nullptr && !Settings->dockFindReplaceDlg) {
                CMyDocker* group = m_panels->DockAncestor(find);
                if (group != find && group->GetContainer() != nullptr && find->GetContainer() != nullptr)
                    group->GetContainer()->RemoveContainer(find->GetContainer());
                delete find;
            }
        }
    });
    // Keys held during work and handed out after it run the shortcuts of the commands they enable.
    Platform::HeldKeyDelivery::SetCommandStateUpdate([frame = QPointer<CMainFrame>(this)] {
        if (frame != nullptr && !frame->m_closing)
            frame->UpdateCommandStates();
    });
    LogA(0, "============================ Starting ===========================");
}

CMainFrame::~CMainFrame()
{
    m_closing = true;
    m_panels->SetClosing();
    m_docs.reset();
    DestroyHiddenTextView();
}

void CMainFrame::RegisterHandlers()
{
    const auto on = [this](int id, std::function<int()> handler) {
        m_router.SetHandler(id, [handler = std::move(handler)](int) { return handler(); });
    };
    RegisterAboutCommands(m_router, this);
    RegisterHtmlCommands(m_router, this, [this] { return GetActiveDocument(); });
    on(New, [this] { return NewFile(); });
    on(Open, [this] { return m_docs->OnFileOpen(); });
    on(Save, [this] { return m_docs->SaveDocument(nullptr); });
    on(SaveAs, [this] { return m_docs->SaveDocumentAs(nullptr); });
    on(SaveAll, [this] {
        m_docs->SaveAllDocuments();
        return 1;
    });
    on(Reload, [this] {
        CDocument* doc = GetActiveDocument();
        return doc != nullptr && m_docs->ReloadRefused(*doc) ? 0 : m_docs->ReloadDocument(doc);
    });
    on(Close, [this] { return m_docs->CloseDocument(nullptr); });
    on(CloseAll, [this] { return CloseAllDocuments(); });
    on(CloseAllButThis, [this] { return m_docs->CloseAllButActive(); });
    m_router.SetRangeHandler(CommandRanges::CompareWith, [this](int id) {
        m_docs->CompareWithFile(id - CommandRanges::CompareWith.first);
        return 1;
    });
    m_router.SetRangeHandler(CommandRanges::RecentFiles,
                             [this](int id) { return m_docs->OnRecentFile(id - CommandRanges::RecentFiles.first); });
    on(Exit, [this] {
        close();
        return 1;
    });
    RegisterTabCommands(m_router, *m_tabGroups);
    RegisterFindCommands(*this);
    RegisterTagCommands(*this, m_router);
    RegisterNavigationCommands(m_router, m_history);
    // "Yes" before a switch saves as File > Save does: Save As for an untitled document, the hex
    // view's bytes in hex mode.
    RegisterSplitCommands(m_router, [this] { return GetActiveDocument(); },
                          HexSwitchHost{[this](CDocument& doc) { return m_docs->SaveDocument(&doc) == 1; },
                                        [this](CDocument* doc) { m_history.RemoveDocument(doc); }});
    on(FullScreen, [this] {
        m_fullScreen = !m_fullScreen;
        if (m_fullScreen)
            showFullScreen();
        else
            showMaximized();
        return 1;
    });
    on(AlwaysOnTop, [this] {
        m_alwaysOnTop = !m_alwaysOnTop;
        setWindowFlag(Qt::WindowStaysOnTopHint, m_alwaysOnTop);
        show();
        return 1;
    });
    for (int id = kFirstPanelId; id <= kLastPanelId; ++id) {
        const PanelInfo* info = FindPanelInfo(id);
        if (info != nullptr && info->showCommand != 0)
            on(info->showCommand, [this, id] { return m_panels->ShowPanel(id); });
    }
    // The options dialog: on the hex page for a hex document, else where it was left; one dialog at a
    // time, whichever of its commands opened it.
    m_router.SetHandler({Options, CustomizeToolbar, ExternalTools, FtpSiteManager}, [this](int id) {
        const CDocument* doc = GetActiveDocument();
        const int page = id == CustomizeToolbar ? OptionsPageToolbar
                       : id == ExternalTools    ? OptionsPageExternalTools
                       : id == FtpSiteManager   ? OptionsPageFtpProfiles
                       : doc != nullptr && doc->IsHexMode() ? OptionsPageHexEditor : OptionsPageNone;
        COptionParentDlg dialog(page, this);
        dialog.DoModal(this);
        return 1;
    });
    on(NewFindResultWindow, [this] { return m_panels->NewFindResultWindow(); });
    on(ResetPanelLayout, [this] {
        m_panels->ResetPanelLayout();
        ApplyTabPositions();
        return 1;
    });
    on(LockPanelLayout, [this] { return m_panels->LockPanelLayout(!m_panels->IsPanelLayoutLocked()); });
    RegisterEditingToolHandlers(*this, m_router);
    RegisterHexFindCommands(*this);
    RegisterEditingAidCommands(m_router, [this] { return GetActiveTextView(); });
    const CommandViews views{[this] { return GetCommandTargetView(); }, [this] { return GetActiveTextView(); },
                             [this] { return GetActiveDocument(); }, [this]() -> Platform::HexControl* {
                                 CDocument* doc = GetActiveDocument();
                                 CSplitView* split = doc != nullptr && doc->IsHexMode() ? CSplitView::Of(doc, 0) : nullptr;
                                 return split != nullptr ? split->FindHexView() : nullptr;
                             }};
    RegisterEditCommands(m_router, views, [this] { return ShownPreview(GetActiveDocument()); });
    new DocumentKeys(this, [this](const QKeySequence& pressed) { return KeyReach(pressed); });
    RegisterLineCommands(m_router, views);
    RegisterDocumentCommands(m_router, views);
    RegisterExternalToolCommands(m_router, views);
    RegisterFileCommands(m_router, views, *m_docs);
    RegisterCursorCommands(m_router, views);
    ViewCommandHooks hooks;
    hooks.applyBars = [this] { m_statusBar->setVisible(Settings->showStatusbar); };
    hooks.reload = [this](CDocument& doc, const QString& charset) { return m_docs->ReloadDocument(&doc, charset) == 1; };
    hooks.reloadRefused = [this](const CDocument& doc) { return m_docs->ReloadRefused(doc); };
    hooks.updateStatusBar = [this] { UpdateStatusBar(); };
    hooks.showLocator = [this] { UpdateLocatorBar(); };
    hooks.dialogOwner = this;
    RegisterViewCommands(m_router, views, std::move(hooks));
}

DocumentKeys::Reach CMainFrame::KeyReach(const QKeySequence& pressed) const
{
    using Reach = DocumentKeys::Reach;
    using Target = CommandRouter::Target;
    Reach reach = Reach::Anywhere;
    if (m_actions == nullptr)
        return reach;
    for (const QAction* action : m_actions->AllActions()) {
        // A disabled command takes no key (of a key two commands share, the enabled one takes it).
        if (!action->isEnabled() || !action->shortcuts().contains(pressed))
            continue;
        const int id = action->data().toInt();
        const Target target = m_router.TargetOf(id);
        // A command that changes the text through no view of its own changes the active document's.
        if (target == Target::DocumentView || (target == Target::Other && ChangesDocumentText(id)))
            return Reach::DocumentView;
        if (target == Target::FocusedText)
            reach = Reach::FocusedText;
    }
    return reach;
}

void CMainFrame::UpdateLocatorBar()
{
    const bool shown = Settings->showLocator && m_tabGroups->MainGroup()->Count() > 0;
    // The matches of the main Find Result panel, while the active document is among its files.
    Services::LocatorBar().Show(this, shown, [this]() -> LocatorMatchedLines {
        auto* results = dynamic_cast<CFindResultDocker*>(m_panels->GetDockerByID(PanelFindResult));
        const CDocument* doc = GetActiveDocument();
        return results != nullptr && doc != nullptr ? results->MatchedLinesOf(OpenFilesSearch::ResultName(*doc)) : nullptr;
    });
}

void CMainFrame::SetupMacrosAndTemplates()
{
    m_macroCommands = std::make_unique<MacroCommands>(MacroCommandHost{
        this, menuBar(), m_actions, [this] { return GetCommandTargetView(); }, [this] { return GetActiveDocument(); }});
    m_macroCommands->Register(m_router);
    m_toolbars->SetDropDownMenu(New, [this](QMenu* menu) {
        FillTemplateMenu(menu, Settings->templates, [this](int id) {
            if (NewFromTemplate(TemplateHost{m_docs.get(), [this] { return GetActiveTextView(); }},
                                Settings->templates, id))
                FocusActiveView();
        });
    });
}

void CMainFrame::LoadScripts()
{
    // The script engine is loaded and made only when there is a script to run.
    const QStringList scripts = ScriptLoader::TrustedScripts(QDir(AppFolder).filePath(QStringLiteral("Scripts")));
    if (scripts.isEmpty())
        return;
    const ScriptModule& module = ProgramScriptModule();
    if (module.functions == nullptr) {
        LogW(1, "No script runs: %ls", qUtf16Printable(module.error));
        ShowMessageText(MessageError, module.error);
        return;
    }
    ScriptAppHost appHost;
    appHost.window = this;
    appHost.menuBar = [this] { return menuBar(); };
    appHost.activeTextView = [this] { return GetActiveTextView(); };
    appHost.sendCommand = [this](int id) { OnCommand(static_cast<unsigned>(id)); };
    appHost.addScriptCommand = [this](int id, std::function<void()> action) { m_router.SetScriptCommand(id, std::move(action)); };
    appHost.prompt = [this](const QString& prompt, const QString& initial) -> std::optional<QString> {
        CInputDialog dialog(QStringLiteral("Input Required"), prompt, initial, false, CInputDialog::kResourceId, this);
        return dialog.DoModal(this) == Win32xx::IDOK ? std::optional<QString>(dialog.GetInputText()) : std::nullopt;
    };
    module.functions->runStartupScripts(std::move(appHost), this, scripts);
}

void CMainFrame::OnInitialUpdate()
{
    // Before any file, colour or print dialog reads Qt's own settings.
    if (const QString refused = Platform::KeepQtUserSettingsOffNodes(); !refused.isEmpty())
        LogW(1, "Qt's dialog settings are kept in a private folder for this run: %ls", qUtf16Printable(refused));
    LoadRegistrySettings();
    if (m_newUntitledAtStart && m_tabGroups->TabCount() == 0)
        NewFile();
    // The settings decide which bars show, not the stored dock layout.
    ApplyToolbarVisibility(*m_toolbars);
    m_statusBar->setVisible(Settings->showStatusbar);
    UpdateLocatorBar();
    // A floating panel group mapped before the main window is stacked under it once the window manager
    // maps the main window (it keeps a tool window above only a window it already manages): the floating
    // groups the layout restored show after the main window.
    std::vector<QDockWidget*> floating;
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        if (dock->isFloating() && !dock->isHidden()) {
            floating.push_back(dock);
            dock->hide();
        }
    }
    show();
    for (QDockWidget* dock : floating)
        dock->show();
    BuildSciMessageTables();
    LoadScripts();
    m_macroCommands->RebuildMacroMenu();
    m_shortcuts->LoadFromSettings(Settings->keyboardText);
    UpdateStatusBar();
    UpdateCommandStates();
    if (CTextEditView* view = GetActiveTextView())
        view->setFocus();
    m_starting = false;
}

QString CMainFrame::RegistryFile() const
{
    if (!m_registryPath.isEmpty())
        return m_registryPath;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/%1/%2.conf").arg(QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

std::unique_ptr<QSettings> CMainFrame::OpenRegistry() const
{
    // Qt reads the whole file as the object is made and replaces it when storing: a FIFO there would hold
    // the start, a device or FIFO would become a regular file, a huge file would cost the start its time.
    if (!DataFileRefusal(RegistryFile()).isEmpty())
        return nullptr;
    // By its path, never by the application's name: Qt's user settings may be moved away for the run, and
    // a name would also read the organisation's and the system's files behind it.
    return std::make_unique<QSettings>(RegistryFile(), QSettings::IniFormat);
}

void CMainFrame::LoadRegistrySettings()
{
    const std::unique_ptr<QSettings> registry = OpenRegistry();
    if (registry == nullptr) {
        LogW(1, "The window's placement is not read or stored in %ls: %ls", qUtf16Printable(ShownFileName(RegistryFile())),
             qUtf16Printable(DataFileRefusal(RegistryFile())));
        m_panels->ResetPanelLayout();
        ApplyTabPositions();
        return;
    }
    restoreGeometry(registry->value(kGeometryKey).toByteArray());
    m_docs->RecentFiles().SetPaths(RecentFileList::EntriesFromStored(registry->value(kRecentFilesKey).toStringList()));
    // restoreState only places docks that exist: the stored groups are made first.
    std::vector<std::vector<int>> groups;
    for (const QString& text : registry->value(kPanelListKey).toStringList()) {
        std::vector<int> ids;
        for (const QString& id : text.split(u',', Qt::SkipEmptyParts))
            ids.push_back(id.toInt());
        groups.push_back(ids);
    }
    m_panels->RestorePanelGroups(groups);
    if (m_panels->ExistingPanels().empty() || !restoreState(registry->value(kDockStateKey).toByteArray())) {
        m_panels->ResetPanelLayout();
    } else {
        std::vector<int> shown;
        for (const QString& id : registry->value(kShownPanelsKey).toString().split(u',', Qt::SkipEmptyParts))
            shown.push_back(id.toInt());
        m_panels->ShowTabs(shown);
    }
    ApplyTabPositions();
}

void CMainFrame::ApplyTabPositions()
{
    m_tabGroups->ApplyTabPositions(Settings->fileTabOnTop);
    m_panels->SetTabPositions(Settings->vDockTabOnTop, Settings->hDockTabOnTop);
}

void CMainFrame::SaveRegistrySettings()
{
    const std::unique_ptr<QSettings> registry = OpenRegistry();
    if (registry == nullptr)
        return;
    // Qt stores the file under its own lock beside it, and reads a lock it finds there with a blocking open:
    // a FIFO in its place would hold the window's close for good. Nothing is changed, so nothing is stored.
    if (const QString refused = LockFileRefusal(registry->fileName() + QStringLiteral(".lock")); !refused.isEmpty()) {
        LogW(1, "The window's placement is not stored in %ls: %ls", qUtf16Printable(ShownFileName(registry->fileName())),
             qUtf16Printable(refused));
        return;
    }
    registry->setValue(kGeometryKey, saveGeometry());
    {
        // Another instance may have stored its recent files since this one read them: the list keeps both.
        const QString lockPath = registry->fileName() + QStringLiteral(".recent-files.lock");
        QLockFile merging(lockPath);
        // Qt reads a lock file it finds there: a FIFO in its place would hold the window's close for good.
        if (LockFileRefusal(lockPath).isEmpty())
            merging.tryLock(5000);
        registry->sync();
        m_docs->RecentFiles().MergeStored(RecentFileList::EntriesFromStored(registry->value(kRecentFilesKey).toStringList()));
        registry->setValue(kRecentFilesKey, StoredFileNames(m_docs->RecentFiles().Paths()));
        registry->sync();
    }
    QStringList groups;
    for (const std::vector<int>& group : m_panels->PanelGroups()) {
        QStringList ids;
        for (int id : group)
            ids << QString::number(id);
        groups << ids.join(u',');
    }
    registry->setValue(kPanelListKey, groups);
    QStringList shown;
    for (int id : m_panels->ShownPanels())
        shown << QString::number(id);
    registry->setValue(kShownPanelsKey, shown.join(u','));
    registry->setValue(kDockStateKey, saveState());
    registry->sync();
}

CDocument* CMainFrame::GetActiveDocument() const
{
    return m_tabGroups->ActiveDocument();
}

bool CMainFrame::ActivateDocument(CDocument* doc)
{
    if (!m_tabGroups->ActivateDocument(doc))
        return false;
    if (CSplitView* split = CSplitView::Of(doc, 0))
        split->setFocus();
    return true;
}

std::vector<CDocument*> CMainFrame::GetTabbedDocuments() const
{
    return m_tabGroups->Documents();
}

CTextEditView* CMainFrame::GetActiveTextView()
{
    const CSplitView* split = m_tabGroups->ActiveSplitView();
    return split != nullptr && split->IsShowingText() ? split->CurrentTextView() : nullptr;
}

void CMainFrame::ActivateTabGroupOf(CDocument* doc)
{
    m_tabGroups->SetActiveGroup(m_tabGroups->GroupOf(doc));
}

void CMainFrame::UpdateTabTitle(CDocument* doc)
{
    m_tabGroups->UpdateTabTitle(doc);
}

CTextEditView* CMainFrame::GetCommandTargetView()
{
    return m_targetView != nullptr ? m_targetView.data() : GetActiveTextView();
}

void CMainFrame::SetCommandTargetView(CTextEditView* view)
{
    m_targetView = view;
}

CSplitView* CMainFrame::SplitViewOf(CDocument& doc)
{
    if (CSplitView* split = CSplitView::Of(&doc, 0))
        return split;
    // Kept hidden by the main window until a tab group takes it as a page.
    auto* split = new CSplitView(&doc, this);
    split->hide();
    return split;
}

void CMainFrame::AddPage(CDocument& doc)
{
    m_tabGroups->AddDocument(&doc, SplitViewOf(doc), doc.ShownTabName());
    UpdateLocatorBar();
}

void CMainFrame::RemovePage(CDocument& doc)
{
    if (m_targetView != nullptr && m_targetView->GetDocument() == &doc)
        m_targetView = nullptr;
    m_tabGroups->CloseDocument(&doc);
    // A split view that never got a tab (a failed load) goes with its document.
    delete CSplitView::Of(&doc, 0);
    UpdateLocatorBar();
    if (GetActiveDocument() == nullptr && !m_closing) {
        // The last document closed: no tab takes its place, so nothing else says that none is active.
        for (int part = StatusMessage + 1; part < StatusPartCount; ++part)
            m_statusBar->SetPartText(part, QString());
        m_statusBar->SetPartText(StatusMessage, QStringLiteral("Ready"));
        OnDocumentActivated();
    }
}

void CMainFrame::UpdatePageTitle(CDocument& doc)
{
    m_tabGroups->UpdateTabTitle(&doc);
    UpdateTitle();
}

bool CMainFrame::PanelExists(int panelId) const
{
    return m_panels->GetMadeDocker(panelId) != nullptr;
}

void CMainFrame::RaiseWindow()
{
    if (!m_starting)
        Platform::RaiseWindow(this);
}

bool CMainFrame::IsSnippetDocument(const CDocument* doc)
{
    return m_docs != nullptr && m_docs->IsSnippetDocument(doc);
}

int CMainFrame::CloseAllDocuments()
{
    return m_docs->CloseAllDocuments();
}

void CMainFrame::ShowReplacedFile(CDocument* doc, bool editsDropped)
{
    m_docs->ShowReplacedFile(doc, editsDropped);
}

int CMainFrame::NewFile()
{
    return m_docs->NewFile();
}

void CMainFrame::FollowMovedFile(const QString& from, const QString& to)
{
    m_docs->FollowMovedFile(from, to);
}

void CMainFrame::FollowMovedRemoteFile(CDocument* doc, const QString& newCopyPath, const DocumentLocation& location)
{
    m_docs->FollowMovedRemoteFile(doc, newCopyPath, location);
}

std::vector<CDocument*> CMainFrame::DocumentsOfFile(const QString& path)
{
    return m_docs->DocumentsOfFile(path);
}

void CMainFrame::DocumentFileGone(CDocument* doc)
{
    m_docs->DocumentFileGone(doc);
}

bool CMainFrame::OpenFile(const QString& path, const CmdLinePos& pos)
{
    // An entry of a list kept across runs (a favourite, say) may stand for a site's file.
    if (!DocumentLocation::FromReference(path).IsLocal())
        return m_docs->OpenStored(path, pos);
    CDocument* doc = m_docs->OpenAt(path, pos);
    if (doc == nullptr)
        return false;
    if (CTextEditView* view = m_docs->TextViewOf(doc)) {
        ReportOpened(path, view->FileLineOf(view->GetCurrentLine()), view->FileColumnOf(view->GetCaret()));
        if (doc == GetActiveDocument())
            view->setFocus();
    }
    return true;
}

void CMainFrame::OpenHandedOverFile(const QString& path, const CmdLinePos& pos)
{
    Platform::RunOrHoldForLongWrite([frame = QPointer<CMainFrame>(this), path, pos] {
        if (frame != nullptr)
            frame->OpenFile(path, pos);
    });
}

void CMainFrame::OnDocumentActivated()
{
    if (m_closing)
        return;
    ++m_activations;
    UpdateTitle();
    UpdateCommandStates();
    ShowActiveDocumentStatus();
    DropOtherDocumentsMessage();
    // A hex document or a preview has no text view to repaint the strip.
    Services::LocatorBar().Repaint();
    m_panels->NotifyPanels(NotifyActiveDocumentChanged, 0, 0);
    m_docs->OnDocumentActivated(GetActiveDocument());
}

int CMainFrame::OnCommand(unsigned commandWord)
{
    // A command reached while a long rewrite lets the event loop turn (from a posted call, a script, another
    // instance) runs once the change is written: it could change, reload or close the document being written.
    if (Platform::InLongWriteTurn()) {
        Platform::RunOrHoldForLongWrite([frame = QPointer<CMainFrame>(this), commandWord] {
            if (frame != nullptr)
                frame->OnCommand(commandWord);
        });
        return 0;
    }
    // Nor while a progress window's work may read a view from its thread (a command reached from outside
    // meanwhile: an accessibility action, a script): it runs once that work has ended. A playing macro's own
    // steps run at once.
    if (CProgressDlg::IsAnyRunning() && !Macros::IsRunning()) {
        CProgressDlg::RunOrHoldUntilDone([frame = QPointer<CMainFrame>(this), commandWord] {
            if (frame != nullptr)
                frame->OnCommand(commandWord);
        });
        return 0;
    }
    const unsigned long long activations = m_activations;
    CSplitView::CloseCompletionLists(GetActiveDocument());
    if (m_commandDepth == 0) {
        ++m_commandsBegun;
        DropEarlierCommandsMessage();
    }
    ++m_commandDepth;
    const auto commandEnds = qScopeGuard([this] { --m_commandDepth; });
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const int result = m_router.Route(commandWord);
    // A command that changed the active document (New, Close, a file opened) leaves the keys with its
    // view, not with the tab strip or the menu that ran it.
    if (m_activations != activations)
        FocusActiveView();
    // A dialog it showed and closed may have left no window with the keyboard: the widget that had it
    // takes it back (where the user moved it meanwhile, it stays).
    else if (const QWidget* now = QApplication::focusWidget(); (now == nullptr || !now->isVisible()) &&
             QApplication::activeModalWidget() == nullptr && focused != nullptr && focused->isVisible() && focused->isEnabled()) {
        focused->window()->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
    return result;
}

void CMainFrame::FocusActiveView()
{
    if (CSplitView* split = m_closing ? nullptr : CSplitView::Of(GetActiveDocument(), 0))
        split->setFocus();
}

CommandSnapshot CMainFrame::TakeCommandSnapshot()
{
    CommandSnapshot s;
    m_macroCommands->FillSnapshot(s);
    s.projectLoaded = CurrentProject() != nullptr;
    if (CDocument* doc = GetActiveDocument()) {
        s.hasDocument = true;
        s.hexMode = doc->IsHexMode();
        s.modified = doc->IsModified();
        s.untitled = doc->IsUntitled();
        s.fileGone = doc->IsDetachedFromFile();
        s.readOnly = doc->IsReadOnly();
        s.foldLevel = doc->GetFoldLevel();
        s.lineMarkersOn = doc->IsLineMarkersOn();
        s.bookmarkCount = doc->GetBookmarkCount();
        s.isSnippetDocument = IsSnippetDocument(doc);
        s.split = doc->GetSplitType() == CSplitView::SplitBelow   ? SplitState::Horizontal
                  : doc->GetSplitType() == CSplitView::SplitRight ? SplitState::Vertical
                                                               : SplitState::None;
        const CSplitView* page = CSplitView::Of(doc, 0);
        if (const CHexEditView* hex = page != nullptr && doc->IsHexMode() ? page->FindHexView() : nullptr) {
            s.hexCanUndo = hex->CanUndo();
            s.hexCanRedo = hex->CanRedo();
            s.hexInsertMode = hex->GetInsertMode();
            s.hexSelectionLength = static_cast<long long>(hex->GetSelLength());
        }
        if (page != nullptr)
            FillPreviewState(*page, s);
        if (const LexerInfo* lexer = doc->CachedLexer()) {
            s.languageHasHelp = !lexer->helpFile.isEmpty();
            s.languageIsCFamily = IsCFamilyLanguage(*lexer);
        }
    }
    if (CTextEditView* view = s.hasDocument && !s.hexMode ? GetCommandTargetView() : nullptr) {
        s.hasView = true;
        s.hasSelection = view->Calls().SelectionStart() != view->Calls().SelectionEnd();
        s.rectangularSelection = view->Calls().SelectionMode() == 1;
        s.selectedLineCount = view->GetSelectedLineCount();
        s.canUndo = view->Calls().CanUndo();
        s.canRedo = view->Calls().CanRedo();
        s.canPaste = view->Calls().CanPaste();
        s.autoCompActive = view->Calls().AutoCActive();
        s.viewHasText = view->Calls().Length() > 0;
        s.wrapOn = view->Calls().WrapMode() != 0;
    }
    for (const CDocument* doc : m_docs->Index())
        s.anyDocumentModified = s.anyDocumentModified || doc->IsModified();
    s.showMainToolbar = Settings->showMainToolbar;
    s.showStatusBar = Settings->showStatusbar;
    s.showLocator = Settings->showLocator;
    s.showHtmlToolbar = Settings->showHtmlToolbar;
    s.showWebToolbar = Settings->showWebToolbar;
    s.showExtToolsToolbar = Settings->showExtToolsToolbar;
    s.lockToolbar = Settings->lockToolbar;
    s.spellCheckOn = Settings->textView.spellCheck;
    s.whitespaceShown = Settings->textView.showSpaces;
    s.lineEndsShown = Settings->textView.showLineEnds;
    // Asked only for a hex document: on X11 every look at the clipboard is a round trip.
    if (s.hasDocument && s.hexMode) {
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        s.clipboardHasText = clip != nullptr && clip->hasText();
    }
    s.recentFilesEmpty = m_docs->RecentFiles().Paths().isEmpty();
    s.alwaysOnTop = m_alwaysOnTop;
    s.fullScreen = m_fullScreen;
    s.activeGroupTabCount = m_tabGroups->ActiveGroup()->Count();
    s.hasSecondTabGroup = m_tabGroups->SecondGroup() != nullptr;
    s.secondTabGroupDock = m_tabGroups->SecondDock() == TabGroupArea::Right    ? TabGroupDock::Right
                           : m_tabGroups->SecondDock() == TabGroupArea::Bottom ? TabGroupDock::Bottom
                                                                              : TabGroupDock::None;
    s.historyCanGoBack = m_history.CanGoBack();
    s.historyCanGoForward = m_history.CanGoForward();
    s.panelLayoutLocked = m_panels->IsPanelLayoutLocked();
    s.existingPanels = m_panels->ExistingPanels();
    return s;
}

void CMainFrame::UpdateCommandStates()
{
    // The states are a function of the snapshot, the handlers and the actions: when none changed since
    // the last pass, applying them again would change nothing.
    CommandSnapshot snapshot = TakeCommandSnapshot();
    if (m_appliedSnapshot == snapshot && m_appliedGenerations == std::pair(m_router.Generation(), m_actions->Generation()))
        return;
    m_actions->Apply(ComputeCommandStates(snapshot));
    m_appliedSnapshot = std::move(snapshot);
    m_appliedGenerations = {m_router.Generation(), m_actions->Generation()};
}

void CMainFrame::UpdateStatusBar()
{
    CDocument* doc = GetActiveDocument();
    m_statusBar->ApplyTexts(ComputeStatusTexts(TakeStatusSnapshot(doc, GetActiveTextView(), ShownPreview(doc) != nullptr)));
}

void CMainFrame::ShowActiveDocumentStatus()
{
    CDocument* doc = GetActiveDocument();
    const CSplitView* split = doc != nullptr && doc->IsHexMode() ? CSplitView::Of(doc, 0) : nullptr;
    if (CHexEditView* hex = split != nullptr ? split->FindHexView() : nullptr)
        hex->ShowStatus();
    else
        UpdateStatusBar();
}

void CMainFrame::OnHexStatusPartClick(CHexEditView& hex, int part)
{
    if (part == StatusPosition) {
        // Offsets in hex or in decimal.
        Settings->textView.hexSatusInforamtion = !Settings->textView.hexSatusInforamtion;
        hex.ShowHexCursor();
        hex.PostNotify(Platform::HexControl::NotifyCursorMoved);
    } else if (part == StatusOvertype) {
        hex.SetInsertMode(!hex.GetInsertMode());
        hex.ShowInsertMode();
        Settings->hexOverstikeEditMode = !hex.GetInsertMode();
    }
}

void CMainFrame::OnStatusPartClick(int part)
{
    CDocument* doc = GetActiveDocument();
    if (doc == nullptr)
        return;
    if (doc->IsHexMode()) {
        CSplitView* split = CSplitView::Of(doc, 0);
        if (CHexEditView* hex = split != nullptr ? split->FindHexView() : nullptr)
            OnHexStatusPartClick(*hex, part);
        return;
    }
    CTextEditView* view = GetActiveTextView();
    switch (part) {
    case StatusPosition:
        SendCommand(GoToLine);
        break;
    case StatusCharset:
        SendCommand(ChangeCharset);
        break;
    case StatusFileType: {
        // The document can close while the list is open (a command that reaches the window meanwhile).
        const HeldDocument held(doc);
        CLexerSelDlg dialog(doc->CachedLexer(), this);
        const bool chosen = dialog.DoModal(this) == Win32xx::IDOK && dialog.GetSelectedLexer() != nullptr;
        if (CDocument* present = held.Get(); chosen && present != nullptr)
            present->SetLexer(dialog.GetSelectedLexer());
        UpdateStatusBar();
        break;
    }
    case StatusLineEnding: {
        CContextMenu& menu = SharedContextMenu();
        menu.NumberItemsLocally();
        const std::pair<int, const char*> items[] = {
            {LineEndingCrLf, "WIN(CRLF)"}, {LineEndingLf, "UNIX(LF)"}, {LineEndingCr, "MAC(CR)"}};
        for (const auto& [id, text] : items)
            menu.AppendItem(ContextMenuItem{id, QString::fromLatin1(text)});
        const int mode = doc->GetEolMode();
        menu.CheckItem(mode == EolLf ? LineEndingLf : mode == EolCr ? LineEndingCr : LineEndingCrLf, true);
        // The items are the commands themselves: the menu's choice is the command's own road.
        const int chosen = menu.TrackPopup(QCursor::pos(), true);
        if (chosen != 0)
            SendCommand(chosen);
        UpdateStatusBar();
        break;
    }
    case StatusOvertype:
        if (view != nullptr) {
            view->Calls().EditToggleOvertype();
            m_statusBar->SetPartText(StatusOvertype, OvertypeText(view->Calls().Overtype()));
        }
        break;
    default:
        break;
    }
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(FrameTitle(GetActiveDocument()));
}

void CMainFrame::SetTheme(int skin)
{
    FrameSkin::Apply(skin);
}

bool CMainFrame::IsThemed()
{
    return FrameSkin::Current().themed;
}

RebarTheme CMainFrame::GetRebarTheme()
{
    return FrameSkin::Current().rebar;
}

ToolBarTheme CMainFrame::GetToolBarTheme()
{
    return FrameSkin::Current().toolbar;
}

void CMainFrame::EnableCommand(int id, bool enable)
{
    m_actions->EnableCommand(id, enable);
}

void CMainFrame::SendCommand(int id)
{
    OnCommand(static_cast<unsigned>(id));
}

QAction* CMainFrame::GetCommandAction(int id)
{
    return m_actions->Find(id);
}

void CMainFrame::AddMenuIconFromResource(int id, int iconId)
{
    m_menuIcons->AddMenuIconFromResource(id, iconId);
}

int CMainFrame::AddMenuIconFromFile(int id, const QString& path)
{
    return m_menuIcons->AddMenuIconFromFile(id, path);
}

int CMainFrame::RemoveMenuIcon(int id)
{
    return m_menuIcons->RemoveMenuIcon(id);
}

void CMainFrame::AddControlToolTip(QWidget* dialog, int controlId, const QString& text)
{
    if (QWidget* control = dialog != nullptr ? Win32xx::FindDlgItem(dialog, controlId) : nullptr)
        m_controlTip->AddTool(control, text);
}

void CMainFrame::RemoveControlToolTip(QWidget* dialog, int controlId)
{
    if (QWidget* control = dialog != nullptr ? Win32xx::FindDlgItem(dialog, controlId) : nullptr)
        m_controlTip->DelTool(control);
}

void CMainFrame::ShowContextMenu(CTextEditView*, const QPoint& globalPos, const std::vector<TextViewMenuItem>& items)
{
    CContextMenu& menu = SharedContextMenu();
    const std::function<void(const std::vector<TextViewMenuItem>&, bool)> add =
        [&menu, &add](const std::vector<TextViewMenuItem>& entries, bool intoSub) {
            for (const TextViewMenuItem& entry : entries) {
                ContextMenuItem item;
                item.id = entry.subItems.empty() ? entry.id : -1;
                item.text = entry.text;
                item.icon = entry.icon;
                item.intoSubMenu = intoSub;
                menu.AppendItem(item);
                if (!entry.subItems.empty())
                    add(entry.subItems, true);
            }
        };
    add(items, false);
    UpdateCommandStates();
    menu.TrackPopup(globalPos, false);
}

bool CMainFrame::IsBatch()
{
    return m_docs != nullptr && m_docs->IsBatch();
}

void CMainFrame::NotifyPanel(int panelId, int code, CDocument* doc, sptr_t arg)
{
    // The bookmark table follows its notifications also while the list is closed.
    if (panelId == PanelBookmarkList)
        BookmarkTable::Instance().OnNotification(code, doc, arg);
    m_panels->NotifyPanel(panelId, code, reinterpret_cast<sptr_t>(doc), arg);
}

void CMainFrame::SetStatusText(int part, const QString& text)
{
    m_statusBar->SetPartText(part, text);
    if (part == StatusMessage)
        KeepMessage(text, std::nullopt);
}

void CMainFrame::SetFileStatusText(const DocumentLocation& file, const QString& text)
{
    static_assert(MaxStatusMessageChars == CMyStatusBar::kMaxPartText);
    // Said of a file that is not the one shown (a Save All's other documents): the log has it; the
    // status bar speaks of the active document.
    const CDocument* doc = GetActiveDocument();
    if (doc == nullptr || doc->Location() != file)
        return;
    m_statusBar->SetPartText(StatusMessage, text);
    KeepMessage(text, file);
}

void CMainFrame::KeepMessage(const QString& text, std::optional<DocumentLocation> file)
{
    if (text == QStringLiteral("Ready")) {
        m_message.reset();
        return;
    }
    m_message = PartMessage{text.left(CMyStatusBar::kMaxPartText), std::make_shared<HeldDocument>(GetActiveDocument()), std::move(file),
                            m_commandDepth > 0 ? m_commandsBegun : 0};
}

void CMainFrame::DropMessage()
{
    // Another message may have taken its place since.
    if (m_statusBar->MessageText() == m_message->text)
        m_statusBar->SetPartText(StatusMessage, QStringLiteral("Ready"));
    m_message.reset();
}

void CMainFrame::DropOtherDocumentsMessage()
{
    if (!m_message)
        return;
    const CDocument* doc = GetActiveDocument();
    const bool same = m_message->file ? doc != nullptr && doc->Location() == *m_message->file : doc == m_message->document->Get();
    if (!same)
        DropMessage();
}

void CMainFrame::DropEarlierCommandsMessage()
{
    if (m_message && m_message->command != m_commandsBegun)
        DropMessage();
}

void CMainFrame::OpenUrl(const QUrl& url)
{
    if (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"))
        QDesktopServices::openUrl(url);
}

bool CMainFrame::event(QEvent* event)
{
    // Menu items and toolbar buttons send their help text while under the pointer, and an empty one
    // after: it goes into part 0, not over the whole left of the bar.
    if (event->type() == QEvent::StatusTip) {
        m_statusBar->ShowHelpText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

QMenu* CMainFrame::createPopupMenu()
{
    UpdateCommandStates();
    auto* menu = new QMenu(this);
    m_actions->FillMenu(menu, PanelsAndBarsMenu());
    return menu;
}

void CMainFrame::ShowPanelsAndBarsMenu(const QPoint& globalPos, bool withToolbarCommands)
{
    UpdateCommandStates();
    // Shown without a loop of its own: a chosen item may close the panel or bar that was clicked.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_actions->FillMenu(menu, withToolbarCommands ? ToolbarMenu() : PanelsAndBarsMenu());
    menu->popup(globalPos);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A long rewrite lets the event loop turn between its steps; the window closes once it is written.
    if (Platform::InLongWriteTurn()) {
        event->ignore();
        Platform::RunOrHoldForLongWrite([frame = QPointer<CMainFrame>(this)] {
            if (frame != nullptr)
                frame->close();
        });
        return;
    }
    const CloseRequestRefusal refusal(windowHandle());
    if (m_docs->HasModifiedDocuments()) {
        CSaveFileConfirmDlg dialog(
            m_docs->Documents(), [this](const std::vector<CDocument*>& docs) { return m_docs->SaveAllDocuments(&docs); },
            this);
        dialog.DoModal(this);
        if (dialog.ProceedFlag() == 0) {
            event->ignore();
            return;
        }
    }
    OnClose();
    event->accept();
}

bool CMainFrame::CloseOnRequestFromOutside()
{
    // close() would pass a modal dialog's block on the window and end the program under it.
    if (m_closing || QApplication::activeModalWidget() != nullptr) {
        LogA(1, "A request to end the program is refused: a dialog is open");
        return false;
    }
    return close();
}

void CMainFrame::OnClose()
{
    LogA(0, "============================ Exiting  ===========================");
    // From here on no panel hears anything, also not from a worker.
    m_closing = true;
    m_panels->SetClosing();
    m_panels->RemoveClosedDockers();
    m_docs->SetClosing();
    CloseAllDocuments();
    // Every history box (toolbars, docked pages, dialogs) hands its newest entries to the settings
    // before they are written; a box's own destruction comes too late for that.
    for (CMyComboBox* combo : findChildren<CMyComboBox*>())
        combo->SyncHistory();
    // Workers read the settings and the process-wide objects: they end before those go. A job that does
    // not stop within the bound is logged and left behind.
    if (CProgressDlg* progress = CProgressDlg::GetCurrent())
        progress->Finish();
    BackgroundWork::Instance().StopAll(kWorkerStopMs);
    if (!Settings->SaveConfig())
        LogA(2, "Cannot write config.xml");
    SaveRegistrySettings();
    m_docs->ReleaseAll();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LocalPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (OnDropFiles(event->mimeData()) > 0)
        event->acceptProposedAction();
}

int CMainFrame::OnDropFiles(const QMimeData* dropped)
{
    const QStringList paths = LocalPaths(dropped);
    m_docs->OpenFileList(paths);
    return static_cast<int>(paths.size());
}
