// The FTP Explorer's session, toolbar, site menu and task completions.
#include "FtpExplorer/ui/FTPDocker.h"

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/sites/RemoteFileAccess.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/tasks/FtpTasks.h"
#include "FtpExplorer/ui/FTPTreeview.h"
#include "FtpExplorer/ui/FtpExplorerPanel.h"
#include "FtpExplorer/ui/FtpFavorites.h"
#include "FtpExplorer/ui/FtpNavigator.h"
#include "FtpExplorer/ui/SiteFileOpener.h"
#include "controls/filedialogs/FileDialog.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/util/AppGlobals.h"
#include "core/util/BackgroundWork.h"
#include "core/util/Log.h"
#include "panels/shared/PanelPage.h"
#include "platform/FileNameBytes.h"
#include "platform/UiThread.h"
#include "platform/Win32xx/Resource.h"

#include <QCollator>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

const QString kCaption = QStringLiteral("FTP Explorer");
constexpr int kToolBarBitmap = 1033;
constexpr int kDisconnectIcon = 318;
constexpr int kSiteManagerIcon = 319;
constexpr int kSecureSiteIcon = 293;
constexpr int kPlainSiteIcon = 176;
constexpr WorkLane kListingSortLane{"ftp listing sort", 1};

// The tree's order (folders first, then names without regard to case) with this worker's own collator.
void SortListing(FileObjectList& listing)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(listing.begin(), listing.end(), [&collator](const auto& a, const auto& b) {
        if (a->IsDirectory() != b->IsDirectory())
            return a->IsDirectory();
        return collator.compare(a->GetName(), b->GetName()) < 0;
    });
}

// Logging out of a server may wait up to its time-out: never on the UI thread, and as a job of the
// background owner, which waits for it with its bound at exit. The clients go with the last holder.
// Tasks still in a call of the clients (cancelled and stopped, they end soon) finish first: a session is
// never closed under a call that uses it.
void DisconnectInBackground(std::shared_ptr<CFTPClient> browse, std::shared_ptr<CFTPClient> transfer,
                            std::vector<std::shared_ptr<CFtpTaskThread>> running = {})
{
    if (!browse && !transfer)
        return;
    static constexpr WorkLane kDisconnectLane{"ftp disconnect", 2};
    BackgroundWork::Instance().Start(kDisconnectLane, QStringLiteral("FTP disconnect"),
                                     [browse = std::move(browse), transfer = std::move(transfer),
                                      running = std::move(running)](const CancelToken& token) {
                                         for (const std::shared_ptr<CFtpTaskThread>& task : running) {
                                             while (task->IsUnderWay()) {
                                                 if (token.IsCancelled())
                                                     return;
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                             }
                                         }
                                         for (const std::shared_ptr<CFTPClient>& client : {browse, transfer})
                                             if (client && client->IsConnected())
                                                 client->Disconnect();
                                     });
}

} // namespace

CFTPDocker::CFTPDocker(std::shared_ptr<FtpState> state)
    : m_state(std::move(state)), m_toolBar(new QToolBar(&m_page)), m_tree(new FTPTreeview(&m_page))
{
    using namespace CommandId;
    const struct {
        int id;
        const char* text;
    } buttons[] = {{FtpConnectDisconnect, "Connect/Disconnect"}, {FtpFavorites, "Favorites"}, {0, nullptr},
                   {FtpUploadFile, "Upload File..."},           {FtpDownloadFile, "Download File..."},
                   {FtpRefresh, "Refresh"}};
    m_toolBar->setIconSize(QSize(16, 16));
    int picture = 0;
    for (const auto& button : buttons) {
        if (button.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action =
            m_toolBar->addAction(PanelPage::StripPicture(kToolBarBitmap, picture++), QString::fromLatin1(button.text));
        const int id = button.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions[id] = action;
    }
    // The site list drops down from the connect button, built each time it opens.
    auto* siteMenu = new QMenu(this);
    connect(siteMenu, &QMenu::aboutToShow, this, [this, siteMenu] { FillSiteMenu(*siteMenu); });
    connect(siteMenu, &QMenu::triggered, this, [this](QAction* action) { ChooseSiteMenuItem(action->data().toInt()); });
    m_actions[FtpConnectDisconnect]->setMenu(siteMenu);
    if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_actions[FtpConnectDisconnect])))
        button->setPopupMode(QToolButton::InstantPopup);
    m_favorites = new CFtpFavorites(*this, *m_actions[FtpFavorites]);
    if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_actions[FtpFavorites])))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    m_navigator = std::make_unique<FtpNavigator>(
        *m_tree, FtpNavigator::Host{[this](const QString& path) { return FindFileObject(path); }, [this] { return m_root.get(); },
                                    [this](const QString& path) { RequestListing(path); }});
    connect(this, &CFTPDocker::ListingHandled, m_navigator.get(), &FtpNavigator::OnListingHandled);
    m_tree->SetSink([this](const PanelNotification& record) { OnPanelNotify(record); });
    auto* layout = new QVBoxLayout(&m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tree);
    connect(m_state.get(), &FtpState::TaskCompleted, this, &CFTPDocker::OnTaskCompleted);
    PanelPage::Install(*this, m_container, &m_page, kCaption, FtpExplorerPanel::kTabIcon);
    UpdateToolBar();
}

CFTPDocker::~CFTPDocker()
{
    EndSessionForGood();
}

void CFTPDocker::OnWindowClosing()
{
    EndSessionForGood();
}

void CFTPDocker::EndSessionForGood()
{
    UnregisterFileAccess();
    // Closing the panel or the window ends the session; tasks still running hold their clients until they end.
    if (HasSession()) {
        for (const auto& task : m_state->Tasks())
            task->Cancel();
        if (m_ftpClient)
            m_ftpClient->Abort();
        if (m_transClient)
            m_transClient->Abort();
        m_tree->DeleteRoot();
        DisconnectInBackground(std::move(m_ftpClient), std::move(m_transClient), m_state->Tasks());
        // Every session's connect takes the token once: a new panel may connect.
        m_state->disconnectEvent.release();
        m_root.reset();
        m_site.reset();
        m_opened = false;
        m_disconnectPending = false;
        m_nextProfile.reset();
    }
}

QAction* CFTPDocker::Action(int commandId) const
{
    const auto found = m_actions.find(commandId);
    return found == m_actions.end() ? nullptr : found->second;
}

void CFTPDocker::SetCaption(const QString& caption)
{
    m_container.SetDockCaption(caption);
    setWindowTitle(caption);
}

bool CFTPDocker::OnCommand(int id, int code)
{
    using namespace CommandId;
    FileObject* selected = m_tree->SelectedObject();
    switch (id) {
    case FtpAbortTransfer:
        if (TransferProgress* active = m_pActiveTransTask.load()) {
            for (const auto& task : m_state->Tasks())
                if (&task->Progress() == active && task->Client()) {
                    // The user's Stop, told apart from a disconnect's or the program's close.
                    task->StopByUser();
                    task->Client()->Abort();
                }
        }
        break;
    case FtpConnectDisconnect:
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_actions[FtpConnectDisconnect])))
            button->showMenu();
        break;
    case FtpRefresh:
        if (selected)
            RequestListing(selected->GetPath());
        break;
    case FtpFavorites:
        if (m_root)
            NavigateTo(m_root->GetPath());  // the top folder of the session
        break;
    case FtpAddToFavorites:
        m_favorites->AddToFavorites();
        break;
    case FtpManageFavorites:
        m_favorites->ManageFavorites();
        break;
    case FtpDownloadFile:
        if (selected && !selected->IsDirectory()) {
            const QString folder = CFileDialog::BrowseForFolder(MainWindowHandle, Settings->GetLastFolder());
            if (!folder.isEmpty())
                DownloadFile(selected->GetPath(), folder, true);
        }
        break;
    case FtpUploadFile:
        if (selected && selected->IsDirectory()) {
            CFileDialog dialog(true, MainWindowHandle);
            dialog.SetupFilters();
            if (const std::optional<QStringList> chosen = dialog.DoOpen(false); chosen && !chosen->isEmpty())
                UploadFile(chosen->first(), selected->GetPath(), true);
        }
        break;
    case FtpDeleteFolder: DeleteDirectory(selected); break;
    case FtpDeleteFile: DeleteFile(selected); break;
    case FtpNewFolder: NewFolder(selected); break;
    case FtpRenameFolder:
    case FtpRenameFile: Rename(selected); break;
    default:
        return CMyDocker::OnCommand(id, code);
    }
    return true;
}

void CFTPDocker::OnPanelNotify(const PanelNotification& record)
{
    switch (record.code) {
    case NotifyEnableToolbarButton:
        if (record.second == 0)
            UpdateToolBar();
        else if (QAction* action = Action(static_cast<int>(record.second)))
            action->setEnabled(record.first != 0);
        break;
    case NotifyFtpDisconnected:
        Disconnect();
        break;
    case NotifyFtpListFolder:
        if (const auto* path = reinterpret_cast<const QString*>(record.first))
            RequestListing(*path);
        break;
    case NotifyFtpOpenFile:
        if (const auto* path = reinterpret_cast<const QString*>(record.first))
            DownloadFile(*path);
        else if (auto* request = reinterpret_cast<SiteFileRequest*>(record.second)) {
            request->heard = true;
            request->taken = OpenSiteFile(request->file);
        }
        break;
    case NotifyFtpContextMenu:
        ShowContextMenu();
        break;
    default:
        break;
    }
}

void CFTPDocker::UpdateToolBar()
{
    using namespace CommandId;
    const FileObject* selected = m_tree->SelectedObject();
    // A session whose connection has gone connects again for the action.
    const bool open = selected && HasOpenSession();
    const bool folder = open && selected->IsDirectory();
    m_actions[FtpFavorites]->setEnabled(open);
    m_actions[FtpRefresh]->setEnabled(folder);
    m_actions[FtpUploadFile]->setEnabled(folder);
    m_actions[FtpDownloadFile]->setEnabled(open && !selected->IsDirectory());
}

void CFTPDocker::FillSiteMenu(QMenu& menu)
{
    menu.clear();
    QAction* disconnect = menu.addAction(Win32xx::LoadIconResource(kDisconnectIcon), QStringLiteral("Disconnect"));
    disconnect->setData(1);
    // While connecting it cancels the connect.
    disconnect->setEnabled(HasSession());
    menu.addAction(Win32xx::LoadIconResource(kSiteManagerIcon), QStringLiteral("Site Manager..."))->setData(2);
    const std::vector<FTPSiteInfo>& profiles = Settings->ftp.profiles;
    if (!profiles.empty())
        menu.addSeparator();
    for (size_t i = 0; i < profiles.size(); ++i) {
        const QIcon icon = Win32xx::LoadIconResource(profiles[i].protocol != 0 ? kSecureSiteIcon : kPlainSiteIcon);
        // Labels are plain text: an "&" is shown, not a shortcut.
        QString label = profiles[i].label;
        menu.addAction(icon, label.replace('&', QStringLiteral("&&")))->setData(static_cast<int>(i) + 4);
    }
}

void CFTPDocker::ChooseSiteMenuItem(int id)
{
    const std::vector<FTPSiteInfo>& profiles = Settings->ftp.profiles;
    if (id == 1) {
        if (HasSession())
            Disconnect();
    } else if (id == 2) {
        Services::Frame().SendCommand(CommandId::FtpSiteManager);
    } else if (id >= 4 && static_cast<size_t>(id - 4) < profiles.size()) {
        ConnectProfile(profiles[static_cast<size_t>(id - 4)]);
    }
}

void CFTPDocker::ConnectProfile(const FTPSiteInfo& profile)
{
    if (HasSession()) {
        if (IsConnected() && FtpSite::KeyOf(m_site->Info()) == FtpSite::KeyOf(profile))
            return;
        // The new session opens once the old one has been torn down.
        m_nextProfile = profile;
        Disconnect();
        return;
    }
    // The session keeps its own copy: the profile list may be rewritten while it is open.
    auto site = std::make_shared<FtpSite>(profile);
    site->timeoutSeconds = Settings->ftp.timeout;
    site->ResetSessionPassword();
    QString error;
    std::unique_ptr<CFTPClient> browse = site->CreateClient(&error);
    std::unique_ptr<CFTPClient> transfer = browse ? site->CreateClient(&error) : nullptr;
    if (!transfer) {
        LogW(1, "[FTP] Could not connect to server! %ls", qUtf16Printable(error));
        ShowMessageText(MessageError, QStringLiteral("[FTP] Could not connect to server!\n%1\n\n%2").arg(ShownFileName(FtpSite::KeyOf(profile)), error));
        return;
    }
    // A server that closes an idle connection is shown at once, with nothing looked at in the meantime; a
    // connection made again (by a save, say) shows the session connected as soon as it is made, not when
    // the task ends.
    for (CFTPClient* client : {browse.get(), transfer.get()}) {
        client->ObserveServerClose([docker = QPointer<CFTPDocker>(this)] {
            Platform::PostToUi([docker] {
                if (docker)
                    docker->NoticeIdleLoss();
            });
        });
        client->ObserveConnected([docker = QPointer<CFTPDocker>(this), client] {
            Platform::PostToUi([docker, client] {
                if (docker)
                    docker->NoticeConnected(client);
            });
        });
    }
    m_site = std::move(site);
    m_ftpClient = std::move(browse);
    m_transClient = std::move(transfer);
    m_root = std::make_unique<FileObject>(profile.rootDir.isEmpty() ? QStringLiteral("/") : profile.rootDir);
    m_root->SetType(FileObject::Directory);
    m_currentDir = m_root->GetPath();
    // The button stays enabled: its menu's Disconnect cancels the connect.
    StartTask(CConnectThread::Create(m_state, m_ftpClient));
}

void CFTPDocker::NavigateTo(const QString& remotePath)
{
    m_navigator->Start(remotePath);
}

bool CFTPDocker::OpenSiteFile(DocumentLocation& file)
{
    const std::vector<FTPSiteInfo>& profiles = Settings->ftp.profiles;
    auto profile = std::find_if(profiles.begin(), profiles.end(),
                                [&file](const FTPSiteInfo& p) { return FtpSite::KeyOf(p) == file.site; });
    // Its label is only the user's name for it: a site renamed, or removed and added again under another
    // label, is the same server and account, and so the same file.
    if (profile == profiles.end())
        profile = std::find_if(profiles.begin(), profiles.end(), [&file](const FTPSiteInfo& p) {
            return file.site.endsWith(QStringLiteral(" (%1)").arg(p.Account()));
        });
    if (profile == profiles.end()) {
        ShowMessageText(MessageError, QStringLiteral("%1 cannot be opened: its site is no longer in the Site Manager.\n"
                                                     "Add the site again (the same host, port, user and protocol) to open it.")
                                          .arg(ShownFileName(file.Describe())));
        return false;
    }
    file.site = FtpSite::KeyOf(*profile);
    // The session on the site takes it now; a session whose connection has gone connects again for it.
    if (HasOpenSession() && SiteKey() == file.site) {
        DownloadFile(file.path);
        return true;
    }
    m_openAfterConnect.push_back(file);
    // A session on the site still connecting goes on; any other ends first.
    if (!HasSession() || SiteKey() != file.site)
        ConnectProfile(*profile);
    return true;
}

void CFTPDocker::StartTask(const std::shared_ptr<CFtpTaskThread>& task)
{
    task->Start();
}

void CFTPDocker::RequestListing(const QString& remotePath)
{
    if (!m_ftpClient || remotePath.isEmpty())
        return;
    StartTask(CGetDirThread::Create(m_state, m_ftpClient, remotePath));
}

void CFTPDocker::Disconnect()
{
    const std::vector<std::shared_ptr<CFtpTaskThread>> tasks = m_state->Tasks();
    for (const auto& task : tasks)
        task->Cancel();
    if (m_ftpClient)
        m_ftpClient->Abort();
    if (m_transClient)
        m_transClient->Abort();
    if (!HasSession())
        return;
    if (!tasks.empty()) {
        m_disconnectPending = true;
        return;
    }
    DisconnectInBackground(m_ftpClient, m_transClient);
    ResetSession();
}

void CFTPDocker::ResetSession()
{
    UnregisterFileAccess();
    m_navigator->Abandon();
    for (const CancelToken& sorting : std::as_const(m_sorting))
        sorting.Cancel();
    m_sorting.clear();
    m_settlingFolders.clear();
    m_tree->DeleteRoot();
    m_root.reset();
    m_site.reset();
    m_ftpClient.reset();
    m_transClient.reset();
    m_currentDir.clear();
    m_disconnectPending = false;
    m_opened = false;
    m_connectionLost = false;
    SetCaption(kCaption);
    UpdateToolBar();
    // The connect task took the session token; a new session may open.
    m_state->disconnectEvent.release();
    if (std::optional<FTPSiteInfo> next = std::exchange(m_nextProfile, std::nullopt))
        ConnectProfile(*next);
}

void CFTPDocker::OnTaskCompleted(const std::shared_ptr<CFtpTaskThread>& task)
{
    // Tasks of an earlier session that ended after it are only forgotten.
    const bool ours = task->Client() && (task->Client() == m_ftpClient.get() || task->Client() == m_transClient.get());
    if (ours) {
        // The panel shows the session's state before a box about the task holds it up.
        NoteConnection(*task);
        OnTaskFinished(*task);
    }
    else if (task->GetKind() == CFtpTaskThread::Kind::GetDir) {
        // A listing of an ended session is dropped; whoever waits for it is told so.
        m_state->getDirDoneEvent.Set();
        emit ListingHandled(task->RemotePath(), false);
    }
    // A staging file the download wrote goes with it, used or not.
    if (task->GetKind() == CFtpTaskThread::Kind::Download)
        m_stagedDownloads.erase(task->LocalPath());
    m_state->RemoveTask(task.get());
    if (task->Client())
        task->Client()->ClearAborted();
    if (m_disconnectPending && m_state->Tasks().empty()) {
        DisconnectInBackground(m_ftpClient, m_transClient);
        ResetSession();
    }
    UpdateToolBar();
}

void CFTPDocker::OnTaskFinished(CFtpTaskThread& task)
{
    switch (task.GetKind()) {
    case CFtpTaskThread::Kind::Connect:
        if (task.Result() == -1) {
            TellConnectFailure(task);
            m_disconnectPending = true;  // reset once this task is gone
            m_openAfterConnect.clear();
        } else {
            OnConnected();
            LogA(3, "[FTP] Connected successfully!");
            RequestListing(m_currentDir);
            // The files asked for before the session connected; those of another site (the user chose this
            // one meanwhile) are dropped.
            for (const DocumentLocation& file : std::exchange(m_openAfterConnect, {}))
                if (file.site == SiteKey())
                    DownloadFile(file.path);
        }
        break;
    case CFtpTaskThread::Kind::GetDir: {
        m_settlingFolders.remove(task.RemotePath());
        if (task.Result() >= 0)
            SettleUnanswered(task.RemotePath(), task.Listing());
        if (TakeLinkToNoFolder(task))
            break;
        if (!FillChildren(task)) {
            LogW(1, "[FTP] Failed to list directory %ls!", qUtf16Printable(SiteFile(task.RemotePath())));
            // A Refresh of a session whose connection has gone connects again; when it cannot, or the
            // connection goes during the listing, it says why.
            if (task.ConnectFailed() || task.LeftConnected() == false)
                TellConnectFailure(task);
            ListingDone(task.RemotePath(), false);
        }
        break;
    }
    default:
        OnFileTaskFinished(task);
        break;
    }
    // The server answers again: what it did not answer before can be settled now.
    if (task.Result() >= 0)
        ListUnansweredFolders();
}

void CFTPDocker::TellConnectFailure(const CFtpTaskThread& task)
{
    const bool connecting = task.GetKind() == CFtpTaskThread::Kind::Connect || task.ConnectFailed();
    QString reason = task.Failure();
    if (reason.isEmpty() && task.Client())
        reason = task.Client()->ConnectFailure();
    const QString what = connecting ? QStringLiteral("[FTP] Could not connect to server!")
                                     : QStringLiteral("[FTP] The connection to the server was lost!");
    LogW(3, "%ls %ls", qUtf16Printable(what), qUtf16Printable(reason));
    // Which of the sites: two may share a host.
    const QString failed = QStringLiteral("%1\n%2").arg(what, ShownFileName(SiteKey()));
    if (!task.IsCancelled())
        ShowUnaskedMessageText(MessageError, reason.isEmpty() ? failed : failed + QStringLiteral("\n\n") + reason);
}

void CFTPDocker::NoteConnection(const CFtpTaskThread& task)
{
    using Kind = CFtpTaskThread::Kind;
    const std::optional<bool> kept = task.LeftConnected();
    if (!m_opened || !kept || task.GetKind() == Kind::Connect || task.GetKind() == Kind::Disconnect)
        return;
    // A task that kept its connection reached the server, even one the server refused (a file not found):
    // a session shown as gone is connected again.
    ShowConnectionLost(!*kept);
}

void CFTPDocker::NoticeIdleLoss()
{
    if (!m_opened || m_connectionLost || !m_ftpClient || !m_transClient)
        return;
    // A task on a connection tells what it finds itself (and a client is looked at only while none uses it).
    for (const std::shared_ptr<CFtpTaskThread>& task : m_state->Tasks())
        if (task->Client() == m_ftpClient.get() || task->Client() == m_transClient.get())
            return;
    // The session is its two connections: one the server closed while idle (the listings' while a save went
    // through on the other) is made again by the next action, and the session is still there.
    for (const CFTPClient* client : {m_ftpClient.get(), m_transClient.get()})
        if (client->HasConnection())
            return;
    ShowConnectionLost(true);
}

void CFTPDocker::NoticeConnected(const CFTPClient* client)
{
    // A connect of an earlier session, or the session's first (OnConnected shows it), is not this one's.
    if (m_opened && (client == m_ftpClient.get() || client == m_transClient.get()))
        ShowConnectionLost(false);
}

void CFTPDocker::ShowConnectionLost(bool lost)
{
    if (lost == m_connectionLost)
        return;
    m_connectionLost = lost;
    const QString state = lost ? QStringLiteral("the connection has gone; the next action connects again")
                               : QStringLiteral("connected again");
    LogW(2, "[FTP] %ls: %ls", qUtf16Printable(ShownFileName(SiteKey())), qUtf16Printable(state));
    ShowSessionCaption();
    UpdateToolBar();
}

void CFTPDocker::ShowSessionCaption()
{
    const QString caption = kCaption + QStringLiteral(" - ") + m_site->Info().label;
    SetCaption(m_connectionLost ? caption + QStringLiteral(" (not connected)") : caption);
}

void CFTPDocker::OnConnected()
{
    m_tree->InsertFileObject(nullptr, m_root.get());
    m_tree->setCurrentItem(m_root->GetTreeItem());
    m_currentDir = m_root->GetPath();
    QString error;
    const QString cacheRoot = Settings->ftp.CacheDirectory();
    m_site->UpdateCachePath(cacheRoot);
    if (!m_site->PrepareCache(cacheRoot, error))
        LogW(1, "[FTP] %ls", qUtf16Printable(error));
    m_opened = true;
    m_connectionLost = false;
    ShowSessionCaption();
    RegisterFileAccess();
    UpdateToolBar();
}

void CFTPDocker::RegisterFileAccess()
{
    UnregisterFileAccess();
    m_registeredSite = SiteKey();
    RemoteFileAccess::Register(m_registeredSite, std::make_shared<RemoteFileAccess>(
        m_site, [docker = QPointer<CFTPDocker>(this)](const QString& local, QString& remote, QString& reason) {
            if (docker)
                return docker->UploadSavedCopy(local, remote, reason);
            reason = QStringLiteral("its site is not connected");
            return false;
        }));
}

void CFTPDocker::UnregisterFileAccess()
{
    if (!m_registeredSite.isEmpty())
        RemoteFileAccess::Unregister(std::exchange(m_registeredSite, QString()));
}

FileObject* CFTPDocker::FindFileObject(const QString& remotePath) const
{
    if (!m_root)
        return nullptr;
    const QString rootPath = m_root->GetPath();
    if (remotePath == rootPath)
        return m_root.get();
    const QString prefix = rootPath.endsWith('/') ? rootPath : rootPath + '/';
    if (!remotePath.startsWith(prefix))
        return nullptr;
    FileObject* node = m_root.get();
    // Empty parts (a doubled or trailing "/") name nothing.
    for (const QString& part : remotePath.mid(prefix.size()).split('/', Qt::SkipEmptyParts)) {
        FileObject* next = nullptr;
        for (int i = 0; i < node->GetChildCount() && !next; ++i)
            if (node->GetChild(i)->GetName() == part)
                next = node->GetChild(i);
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

bool CFTPDocker::FillChildren(CFtpTaskThread& task)
{
    const QString path = task.RemotePath();
    if (!FindFileObject(path) || task.Result() < 0)
        return false;  // a failed listing leaves the folder to be listed again
    // Sorted on a worker: a large folder's names are not compared on the UI thread.
    auto listing = std::make_shared<FileObjectList>(task.TakeListing());
    CancelToken& sorting = m_sorting[path];
    sorting.Cancel();  // an older listing of the folder still sorting is dropped
    sorting = CancelToken();
    QPointer<CFTPDocker> self(this);
    BackgroundWork::Instance().Start(kListingSortLane, QStringLiteral("FTP listing sort"), [self, path, listing](const CancelToken& token) {
        SortListing(*listing);
        BackgroundWork::PostResult(token, [self, path, listing] {
            if (self)
                self->HangListing(path, std::move(*listing));
        });
    }, sorting);
    return true;
}

bool CFTPDocker::TakeLinkToNoFolder(CFtpTaskThread& task)
{
    const int result = task.Result();
    if (result != CFTPClient::ListedAFile && result != CFTPClient::ListedNothing)
        return false;
    FileObject* link = FindFileObject(task.RemotePath());
    if (!link || !link->IsLink())
        return false;
    link->SetType(result == CFTPClient::ListedAFile ? FileObject::LinkToFile : FileObject::File);
    m_tree->RefreshItem(link);
    ListingDone(task.RemotePath(), false);
    UpdateToolBar();
    // The user opened it to see what is there.
    if (result == CFTPClient::ListedAFile && m_tree->SelectedObject() == link)
        DownloadFile(link->GetPath(), QString(), false);
    return true;
}

void CFTPDocker::HangListing(const QString& path, FileObjectList listing)
{
    m_sorting.remove(path);
    FileObject* folder = FindFileObject(path);
    if (!folder) {
        LogW(1, "[FTP] Failed to list directory %ls!", qUtf16Printable(SiteFile(path)));
        ListingDone(path, false);
        return;
    }
    // The old children go: nothing may point into them any more.
    bool selectionInside = false;
    for (const FileObject* up = m_tree->SelectedObject(); up && up->GetParent() != up; up = up->GetParent())
        selectionInside = selectionInside || up->GetParent() == folder;
    if (QTreeWidgetItem* item = folder->GetTreeItem())
        m_tree->DeleteChildren(item);
    else
        m_tree->ClearTreeItems(folder, false);
    if (selectionInside) {
        m_tree->SetSelectedObject(folder);
        if (folder->GetTreeItem())
            m_tree->setCurrentItem(folder->GetTreeItem());
    }
    folder->ClearChildren(true);
    for (std::unique_ptr<FileObject>& child : listing)
        folder->AddChild(std::move(child));
    folder->needsListing = false;
    m_tree->RefreshItem(folder);
    if (!folder->GetTreeItem()) {
        ListingDone(path, true);
        return;
    }
    m_tree->ExpandIfVisible(folder);
    // Handled once the last slice of items is in.
    m_tree->InsertChildren(folder, [this, path] { ListingDone(path, true); });
}

bool CFTPDocker::HasListingUnderWay() const
{
    return !m_sorting.isEmpty() || m_tree->IsAddingChildren();
}

void CFTPDocker::ListingDone(const QString& path, bool listed)
{
    m_state->getDirDoneEvent.Set();
    emit ListingHandled(path, listed);
}
