// Registers the program's panels in delivery order and installs the locator strip.
#include "app/ProgramExtensions.h"

#include "core/fileaccess/FileAccess.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/Registries.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/startup/CommandLine.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "editing/bookmarks/BookmarkListPanel.h"
#include "editing/find/FindResultPanel.h"
#include "editing/locator/LocatorBar.h"
#include "frame/commands/IFrameHost.h"
#include "frame/documents/DocumentManager.h"
#include "frame/find/FindCommands.h"
#include "frame/find/FindReplacePanel.h"
#include "frame/MainFrame.h"
#include "frame/panels/PanelManager.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/sites/RemoteFileAccess.h"
#include "FtpExplorer/sites/SitePasswords.h"
#include "FtpExplorer/ui/FtpExplorerPanel.h"
#include "FtpExplorer/ui/FtpTaskListPanel.h"
#include "FtpExplorer/ui/SiteFileOpener.h"
#include "options/OptionsPages.h"
#include "panels/CodeLibrary/CodeLibLinks.h"
#include "panels/CodeLibrary/CodeLibraryPanel.h"
#include "panels/CodeLibrary/CodeSnippetDB.h"
#include "panels/CodeLibrary/CodeSnippetsPanel.h"
#include "panels/Comments/CommentsPanel.h"
#include "panels/FileExplorer/FileExplorerPanel.h"
#include "panels/FileList/FileListPanel.h"
#include "panels/FunctionList/FunctionListDocker.h"
#include "panels/Output/OutputPanel.h"
#include "panels/Output/OutputSink.h"
#include "panels/Output/OutputView.h"
#include "panels/Project/ProjectDocker.h"
#include "panels/TextClip/TextClipPanel.h"

namespace {

// Builds the panels and options pages, registers them together with the output sink, and sets the
// callbacks through which other modules reach the main window. The constructor runs in a fixed
// order: MakePanels creates the panels, GiveDefaultPlaces numbers their tabs, the registrations
// follow, then the links and providers. Callbacks that need the window look up MainWindowHandle
// when they are called, so they can be set before a window exists. The destructor takes callbacks
// and registrations back while the panels and pages still exist.
constexpr Qt::DockWidgetArea kLeft = Qt::LeftDockWidgetArea;
constexpr Qt::DockWidgetArea kBottom = Qt::BottomDockWidgetArea;

// The cast gives null both for a null handle and for a window that does not implement IFrameHost,
// so callers test the result before using it.
IFrameHost* FrameHost()
{
    return dynamic_cast<IFrameHost*>(MainWindowHandle);
}

CDocument* ActiveDocument()
{
    IFrameHost* frame = FrameHost();
    return frame != nullptr ? frame->GetActiveDocument() : nullptr;
}

// Both members are resolved when called, so the File Explorer panel can be built before there is a
// frame. Without one, opening a file answers false and the active document is null.
ExplorerHost MakeExplorerHost()
{
    return {[](const QString& path) {
                IFrameHost* frame = FrameHost();
                return frame != nullptr && frame->OpenFile(path, CmdLinePos{});
            },
            ActiveDocument};
}

// Both ends are included: 5 to 7 gives 5, 6, 7, and a first code above the last gives an empty
// list.
std::vector<int> CodeRange(int first, int last)
{
    std::vector<int> codes;
    for (int code = first; code <= last; ++code)
        codes.push_back(code);
    return codes;
}

// The panels in registration order, which is the order a code heard by several reaches them: the FTP
// Explorer hears a saved document before the Function List, and enables buttons before the Project.
std::vector<std::unique_ptr<IPanel>> MakePanels()
{
    using namespace CommandId;
    // The range takes in whatever codes are numbered between these two, so renumbering the
    // notification codes changes what the FTP Explorer hears.
    std::vector<int> ftpCodes = CodeRange(NotifyFtpTaskFinished, NotifyFtpContextMenu);
    ftpCodes.insert(ftpCodes.begin(), {NotifyDocumentSaved, NotifyEnableToolbarButton});
    std::vector<std::unique_ptr<IPanel>> panels;
    panels.push_back(std::make_unique<FileListPanel>(
        PanelInfo{PanelFileList, "File List", ShowFileList, kLeft,
                  {NotifyFileOpened, NotifyDocumentClosed, NotifyRefresh, NotifyActiveDocumentChanged}},
        ActiveDocument));
    panels.push_back(std::make_unique<FileExplorerPanel>(
        PanelInfo{PanelFileExplorer, "File Explorer", ShowFileExplorer, kLeft, {}}, MakeExplorerHost()));
    panels.push_back(std::make_unique<FtpExplorerPanel>(PanelInfo{PanelFtpExplorer, "FTP Explorer", ShowFtpExplorer, kLeft, ftpCodes}));
    panels.push_back(std::make_unique<FunctionListPanel>());
    panels.push_back(std::make_unique<FtpTaskListPanel>());
    panels.push_back(std::make_unique<ProjectPanel>());
    panels.push_back(std::make_unique<CodeLibraryPanel>());
    panels.push_back(std::make_unique<CodeSnippetsPanel>());
    panels.push_back(std::make_unique<CommentsPanel>());
    panels.push_back(std::make_unique<OutputPanel>());
    panels.push_back(std::make_unique<FindResultPanel>(OpenFindHit));
    panels.push_back(std::make_unique<BookmarkListPanel>());
    panels.push_back(std::make_unique<TextClipPanel>());
    panels.push_back(std::make_unique<FindReplacePanel>());
    return panels;
}

// The default layout: the tab each panel takes in the group on its side, the first heading the group.
// Panels not listed are not part of it.
void GiveDefaultPlaces(const std::vector<std::unique_ptr<IPanel>>& panels)
{
    // The position in a list is the tab number: PanelProject is fifth in the first list and gets
    // 4, PanelOutput is second in its list and gets 1. Inserting an id shifts the tabs of those
    // after it.
    const std::vector<int> tabs[] = {
        {PanelFileList, PanelFunctionList, PanelFileExplorer, PanelFtpExplorer, PanelProject, PanelTextClip},
        {PanelFindResult, PanelOutput, PanelFtpTaskList, PanelBookmarkList},
    };
    for (const std::vector<int>& group : tabs) {
        for (std::size_t tab = 0; tab < group.size(); ++tab) {
            // Panels are matched by id, so the registration order has no effect here, and an id
            // without a panel is passed over.
            for (const std::unique_ptr<IPanel>& panel : panels) {
                if (panel->Info().id == group[tab])
                    panel->SetDefaultPlace({static_cast<int>(tab)});
            }
        }
    }
}

// The code library's links to the main window.
void LinkCodeLibrary()
{
    CodeLibLinks::SetShowSnippetsPanel([] {
        if (auto* frame = dynamic_cast<CMainFrame*>(MainWindowHandle))
            frame->Panels().ShowPanel(PanelCodeSnippets);
    });
    CodeLibLinks::SetOpenSnippet([](const CodeSnippetRow& row) {
        auto* frame = dynamic_cast<CMainFrame*>(MainWindowHandle);
        if (frame == nullptr)
            return;
        // The store is set again at each opening, before OpenSnippet, so the documents work with
        // the library that is current at that moment.
        frame->Documents().SetSnippetStore(CCodeSnippetDB::Current());
        frame->Documents().OpenSnippet(SnippetRow{static_cast<int>(row.id), row.title, row.snippet.toUtf8()});
    });
}

} // namespace

// Members are built in the order the class declares them, whatever the order written here. The bar
// must stay declared before m_locatorScope, which dereferences it.
ProgramExtensions::ProgramExtensions()
    : m_panels(MakePanels()), m_locatorBar(std::make_unique<CLocatorBar>()),
      m_locatorScope(*m_locatorBar)
{
    // Places come before registration, so a panel already has its default tab when it enters the
    // registry.
    GiveDefaultPlaces(m_panels);
    for (const std::unique_ptr<IPanel>& panel : m_panels)
        m_registrations.push_back(std::make_unique<Registration<IPanel>>(Registries::Panels(), *panel));
    m_outputSink = std::make_unique<Registration<IOutputSink>>(Registries::OutputSinks(), OutputSink::Instance());
    LinkCodeLibrary();
    // The style is the base plus the log level: level 2 is written in kLevelStyleBase + 2, so the
    // level styles must be numbered without gaps in level order.
    SetLogLineSink([](int level, const QString& line) { Registries::WriteOutputLine(line, COutputView::kLevelStyleBase + level); });
    m_optionsPages = MakeOptionsPages();
    for (const std::unique_ptr<IOptionsPage>& page : m_optionsPages)
        m_pageRegistrations.push_back(std::make_unique<Registration<IOptionsPage>>(Registries::OptionsPages(), *page));
    // Remote documents and saved site passwords; passwords of older files move to the secret store.
    RemoteFileAccess::InstallProvider();
    InstallSiteFileOpener();
    SitePasswords::Install();
    // The configuration is saved here only if the migration returns true; otherwise this step
    // writes nothing.
    if (SitePasswords::MigrateEnciphered(Settings->ftp))
        Settings->SaveConfig();
}

// The body runs before the members are destroyed. Afterwards they go in reverse order of
// declaration: the locator scope before its bar, the pages, and the panels last.
ProgramExtensions::~ProgramExtensions()
{
    // The log sink goes first because it writes through the registries, which the steps below
    // empty; a line logged meanwhile no longer takes that path.
    SetLogLineSink(nullptr);
    m_outputSink.reset();
    CodeLibLinks::SetShowSnippetsPanel(nullptr);
    CodeLibLinks::SetOpenSnippet(nullptr);
    // The loops here and below pop from the back by hand, since a vector's own destructor does not
    // promise the order in which its elements go.
    while (!m_pageRegistrations.empty())
        m_pageRegistrations.pop_back();
    while (!m_registrations.empty())
        m_registrations.pop_back();  // the last registered goes first
    // These hooks are not members, so destroying this object would not clear them.
    SetRemoteAccessProvider(nullptr);
    SetRemoteFileOpener(nullptr);
    FtpSite::SetSavedPasswordReader(nullptr);
}
