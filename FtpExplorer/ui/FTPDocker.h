// The FTP Explorer panel: one session at a time on a site profile, its remote tree, and every user action
// turned into a task whose end is handled on the UI thread.
#pragma once

#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/model/UnansweredChanges.h"
#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/fileaccess/DocumentLocation.h"
#include "core/settings/SettingsFtp.h"
#include "core/util/BackgroundWork.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CFTPClient;
class CFtpFavorites;
class CDocument;
struct TransferFlags;
class CFtpTaskThread;
class FTPTreeview;
class FtpSite;
class FtpNavigator;
class FtpState;
class QAction;
class QMenu;
class QToolBar;

class CFTPDocker : public CMyDocker {
    Q_OBJECT
public:
    explicit CFTPDocker(std::shared_ptr<FtpState> state);
    ~CFTPDocker() override;
    // A finished listing is still being sorted or its items added to the tree.
    bool HasListingUnderWay() const;

    void OnPanelNotify(const PanelNotification& record) override;
    bool OnCommand(int id, int code = 0) override;

    // Opens a session on the profile: nothing when it is the connected one, else the old one ends first.
    void ConnectProfile(const FTPSiteInfo& profile);
    // Cancels and aborts every task; the session ends now, or when the last task has been handled.
    void Disconnect();
    void RequestListing(const QString& remotePath);
    void UpdateToolBar();
    // Ids: 1 Disconnect, 2 Site Manager..., 4 and up the profiles in list order.
    void FillSiteMenu(QMenu& menu);
    void ChooseSiteMenuItem(int id);

    bool HasSession() const { return m_site != nullptr; }
    void OnWindowClosing() override;
    // The session's first connection was made: its tree shows, and its actions (Refresh, a download, a
    // save) connect again, as the first connection did, when its connection has gone.
    bool HasOpenSession() const { return m_opened; }
    // An open session whose connection was there at the end of its last task.
    bool IsConnected() const { return m_opened && !m_connectionLost; }
    FTPTreeview& Tree() const { return *m_tree; }
    FileObject* Root() const { return m_root.get(); }
    QAction* Action(int commandId) const;
    const QString& CurrentDir() const { return m_currentDir; }
    const FtpSite* Site() const { return m_site.get(); }
    // Walks the tree to a remote path (one walk at a time); a file at the end is opened.
    void NavigateTo(const QString& remotePath);
    // A site's file kept in a list (recent files, ...): downloaded into the cache and opened as from the
    // tree, once a session on its site has connected (one is opened for it when needed). A site renamed
    // since (its label changed) is the profile of the same account, and file then names it as it is now.
    // False, after saying so, when no profile of the site's account is left.
    bool OpenSiteFile(DocumentLocation& file);
    FtpNavigator& Navigator() const { return *m_navigator; }
    CFtpFavorites& Favorites() const { return *m_favorites; }
    // The node of a remote path in the session's tree; null when it is not there.
    FileObject* FindFileObject(const QString& remotePath) const;

    // Remote file operations (FTPDockerRemoteFiles.cpp).
    // Downloads into the folder (the session's cache without one, then opened as a remote copy); with
    // pickName the remote file's name is added to the folder. False when no download was started.
    bool DownloadFile(const QString& remotePath, const QString& folder = QString(), bool pickName = false);
    // "Upload File...": the file to the remote path, or with pickName into that remote folder under its own
    // name; the folder is listed again when it is done.
    bool UploadFile(const QString& localPath, const QString& remotePath, bool pickName);
    // The commit of a saved remote document (its site's file access calls it): uploads the staged file
    // and waits for the end; false with the reason when the save did not reach the server. A rename,
    // move or delete of the file or of a folder above it that is under way ends first; the remote path
    // becomes the name the server answered.
    bool UploadSavedCopy(const QString& localPath, QString& remotePath, QString& reason);

    void DeleteFile(FileObject* object);
    void DeleteDirectory(FileObject* object);
    void NewFolder(FileObject* parent);
    void Rename(FileObject* object);
    // The menu of the selected node, at the cursor; the chosen command goes to OnCommand.
    void ShowContextMenu();
    // The items of the selected node's menu (command id 0: a separator).
    std::vector<std::pair<int, QString>> ContextMenuItems() const;
    // Identifies the session's profile in the documents it downloaded; empty without a session.
    QString SiteKey() const;
    // What the user reads for a file of the session: its path and its site.
    QString SiteFile(const QString& remotePath) const;

signals:
    // A listing of the folder has been handled, filled in or failed (also after its session ended).
    void ListingHandled(const QString& remotePath, bool listed);

private:
    // Ends the session without a disconnect's steps (the window or the panel goes): its tasks are
    // cancelled and the session token given back. Once.
    void EndSessionForGood();
    // The end of a task of the remote file operations; false for the other kinds.
    bool OnFileTaskFinished(CFtpTaskThread& task);
    void OnDownloadFinished(CFtpTaskThread& task);
    void OnUploadFinished(CFtpTaskThread& task);
    std::shared_ptr<CFtpTaskThread> StartUpload(const QString& localPath, const QString& remotePath, const TransferFlags& flags);
    // UploadSavedCopy's steps; false with the reason when the save did not reach the server.
    bool TryUploadSavedCopy(const QString& localPath, QString& remotePath, QString& reason);
    // The waits and questions before a save's upload, until the state they were answered in still holds;
    // the remote path follows the saved document (null: the path alone) after each. False with the reason
    // when the save is not to go on.
    bool SettleBeforeUpload(CDocument* saved, QString& remotePath, QString& reason);
    // The open document that is the copy of this session's file at the remote path, or null.
    CDocument* OpenCopyAt(const QString& remotePath) const;
    // A save of the remote file (or of one below or above it) is under way.
    bool IsBeingSaved(const QString& remotePath) const;
    // Once no save is under way: the downloads that waited for the saves, each from where its file is now.
    void StartDownloadsAfterSaves();
    // The session's renames and deletes of the remote path or of a folder above it not handled yet.
    std::vector<std::shared_ptr<CFtpTaskThread>> ChangesUnderWayAbove(const QString& remotePath) const;
    // An upload waits until those have ended and been followed (its progress shows, with a Stop): a rename
    // moves the path along; after a delete, goOnAfterDelete says whether to go on (false with the reason).
    // False with the reason when the upload is not to go on.
    bool AwaitChangesAbove(QString& remotePath, QString& reason, const std::function<bool(QString& reason)>& goOnAfterDelete);
    // Waits for the changes to end and be handled, their progress shown for the save of the remote path; false
    // with the reason when Stop was chosen.
    bool AwaitEnds(const std::vector<std::shared_ptr<CFtpTaskThread>>& changes, const QString& saved, QString& reason);
    // Makes the session's documents reachable through their location while it is connected.
    void RegisterFileAccess();
    void UnregisterFileAccess();
    // False, after saying so, when a document is open at the cache copy's path as the copy of another
    // site's file.
    bool MayOpenAsCopyOf(const QString& localPath, const QString& remotePath) const;
    // Opens a downloaded file; with a remote path, records the document as that file's copy. A document
    // open at the path shows the new text, asking first about unsaved edits unless they were dropped.
    void OpenDownloaded(const QString& localPath, const QString& remotePath, bool editsDropped);
    // The open documents that are copies of this session's files at or below the remote path.
    std::vector<CDocument*> OpenCopiesUnder(const QString& remotePath) const;
    // A file or folder renamed on the site: its open documents follow with their cache copies.
    void FollowRenamed(const QString& from, const QString& to);
    // A file or folder deleted from the site: the cache copies of its open documents go, and the documents
    // are files gone from their site (their edits kept).
    void ForgetDeleted(const QString& remotePath);
    // A rename, delete or new folder the server did not answer: says so, and lists its folder again.
    void OnUnanswered(CFtpTaskThread& task);
    // An error box about a state that may pass: not shown once stillTrue says it has passed, and held
    // while a save is under way, so that the save never waits behind it.
    void TellWhileTrue(const QString& text, std::function<bool()> stillTrue);
    // Once no save is under way: the boxes held for the saves, those still true.
    void ShowBoxesAfterSaves();
    // Lists again the folders of the site's unanswered renames and deletes not being listed already.
    void ListUnansweredFolders();
    // A folder's listing tells whether its unanswered renames and deletes took place: the documents
    // follow as after an answer.
    void SettleUnanswered(const QString& folder, const FileObjectList& listing);
    // The root is never deleted; true when the user said Yes.
    bool AskToDelete(const FileObject* object, const char* question);
    // Asks for a name in the input dialog; the joined path, or empty when cancelled or not a plain name.
    QString AskChildPath(const FileObject& parent, const QString& title, const QString& prompt, const QString& text);

    void OnTaskCompleted(const std::shared_ptr<CFtpTaskThread>& task);
    void OnTaskFinished(CFtpTaskThread& task);
    void OnConnected();
    // After a task of the session ran: the session shows whether its connection is still there.
    void NoteConnection(const CFtpTaskThread& task);
    // Shows whether the session's connection is there, and logs a change.
    void ShowConnectionLost(bool lost);
    // While no task runs on the session: a server that closed both its connections is shown at once, not at
    // the next action.
    void NoticeIdleLoss();
    // A connection of the session was made again: the session is connected.
    void NoticeConnected(const CFTPClient* client);

    // The caption names the session's site, and says when its connection has gone.
    void ShowSessionCaption();
    // Says why the session's site could not be reached, or why its connection went during the task.
    void TellConnectFailure(const CFtpTaskThread& task);
    // Sends a finished listing to be sorted and hung under its folder; false when the listing failed or
    // its folder is gone.
    bool FillChildren(CFtpTaskThread& task);
    // A link shown as a folder whose listing found a file, or nothing, there: it becomes a file, and
    // a selected one opens. False for every other listing.
    bool TakeLinkToNoFolder(CFtpTaskThread& task);
    // Replaces the folder's children with the sorted listing; handled once their items are all in.
    void HangListing(const QString& path, FileObjectList listing);
    void ListingDone(const QString& path, bool listed);
    void StartTask(const std::shared_ptr<CFtpTaskThread>& task);
    void ResetSession();
    void SetCaption(const QString& caption);

    std::shared_ptr<FtpState> m_state;
    CMyDockContainer m_container;
    QWidget m_page;
    QToolBar* m_toolBar;
    FTPTreeview* m_tree;
    std::map<int, QAction*> m_actions;

    // The session: the clients are shared with the tasks that use them, the last holder frees them.
    std::shared_ptr<FtpSite> m_site;
    std::shared_ptr<CFTPClient> m_ftpClient;
    std::shared_ptr<CFTPClient> m_transClient;
    std::unique_ptr<FileObject> m_root;
    QString m_currentDir;
    QString m_registeredSite;   // the key the session's file access is registered under
    bool m_disconnectPending = false;
    bool m_opened = false;
    bool m_connectionLost = false;
    // A profile chosen while the old session was still ending.
    std::optional<FTPSiteInfo> m_nextProfile;
    // Sites' files to open once the session on their site has connected, in the order asked.
    std::vector<DocumentLocation> m_openAfterConnect;
    // Downloads over the file of an open document, by the staging file they write.
    struct StagedDownload {
        std::unique_ptr<QTemporaryDir> folder;
        QString target;
        // The length of the text whose edits the user agreed to drop; -1: no edits were dropped.
        intptr_t droppedLength = -1;
    };
    std::map<QString, StagedDownload> m_stagedDownloads;
    // Kept across sessions: the next connection to the site settles them.
    UnansweredChanges m_unanswered;
    QSet<QString> m_settlingFolders;
    // The running save's upload was started: its end tells the status bar how it went.
    bool m_pendingSaveReported = false;
    // The remote paths of the saves under way (each follows its document), and the downloads into the
    // cache of their files asked meanwhile, by site and remote path, started once the last save has ended;
    // a rename handled meanwhile moves them along, as it moves the documents.
    std::vector<const QString*> m_savesUnderWay;
    std::vector<std::pair<QString, QString>> m_downloadsAfterSaves;
    // Boxes held while saves were under way, with what says whether they are still true.
    std::vector<std::pair<QString, std::function<bool()>>> m_boxesAfterSaves;
    // Listings being sorted, by folder path: a newer one or the session's end cancels them.
    QHash<QString, CancelToken> m_sorting;
    CFtpFavorites* m_favorites;
    // Goes first: a walk never outlives the tree.
    std::unique_ptr<FtpNavigator> m_navigator;
};
