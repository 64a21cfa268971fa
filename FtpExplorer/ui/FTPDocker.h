// The FTP Explorer panel: one session at a time on a site profile, its remote tree, and every user action
// turned into a task whose end is handled on the UI thread.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/settings/SettingsFtp.h"

#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class CFTPClient;
class CFtpTaskThread;
class FileObject;
class FTPTreeview;
class FtpSite;
class FtpState;
class QAction;
class QMenu;
class QToolBar;

class CFTPDocker : public CMyDocker {
    Q_OBJECT
public:
    explicit CFTPDocker(std::shared_ptr<FtpState> state);
    ~CFTPDocker() override;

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
    bool IsConnected() const;
    FTPTreeview& Tree() const { return *m_tree; }
    FileObject* Root() const { return m_root.get(); }
    QAction* Action(int commandId) const;
    const QString& CurrentDir() const { return m_currentDir; }
    // The node of a remote path in the session's tree; null when it is not there.
    FileObject* FindFileObject(const QString& remotePath) const;

private:
    void OnTaskCompleted(const std::shared_ptr<CFtpTaskThread>& task);
    void OnTaskFinished(CFtpTaskThread& task);
    void OnConnected();
    void FillChildren(CFtpTaskThread& task);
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
    bool m_disconnectPending = false;
    // A profile chosen while the old session was still ending.
    std::optional<FTPSiteInfo> m_nextProfile;
};
