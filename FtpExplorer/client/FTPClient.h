// The one interface through which the program works on a remote site, whatever the protocol.
#pragma once

#include "FtpExplorer/client/ActionDeadline.h"
#include "FtpExplorer/model/FileObject.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class FtpSite;
namespace Platform {
class AtomicFile;
}

// Results: 0 success, -1 failure (logged); ListDirectory returns the number of nodes or -1.
class CFTPClient {
public:
    // ListDirectory's results for a path that turned out to be no folder: a file reached through a link,
    // or a link whose target is missing. Only FTP gives them: its listings do not tell what a link is.
    enum NoFolder : int { ListedAFile = -2, ListedNothing = -3 };

    explicit CFTPClient(std::shared_ptr<FtpSite> profile);
    virtual ~CFTPClient();
    CFTPClient(const CFTPClient&) = delete;
    CFTPClient& operator=(const CFTPClient&) = delete;

    // Has no use; kept so the operations keep their order.
    virtual int Reserved1() { return 0; }
    virtual int ApplySettings() { return 0; }
    virtual int CheckConnection() = 0;
    virtual int Connect() = 0;
    virtual int Disconnect() = 0;
    // Appends one node per entry except "." and ".." and names that cannot be a path component.
    virtual int ListDirectory(const QString& remoteDirectory, FileObjectList& out) = 0;
    // Writes a temporary name beside the target and renames it over the target, so a failed upload
    // leaves the server's previous file whole.
    virtual int UploadFile(const QString& localPath, const QString& remotePath) = 0;
    // Writes through a temporary local file committed on success, so a failed download leaves the
    // local file as it was.
    virtual int DownloadFile(const QString& localPath, const QString& remotePath) = 0;
    virtual int DeleteFile(const QString& remotePath) = 0;
    virtual int MakeDirectory(const QString& remotePath) = 0;
    virtual int RemoveDirectory(const QString& remotePath) = 0;
    virtual int Rename(const QString& oldPath, const QString& newPath) = 0;
    virtual int ChangeDirectory(const QString& remoteDirectory) = 0;
    // Reads and drops whatever the server sent that nobody asked for.
    virtual void DrainPending() {}
    // Told, on another thread, whenever the server closes a connection of the client that the client then
    // closed too (PeerCloseWatch): set once, before the first connect.
    virtual void ObserveServerClose(std::function<void()> observer) {}
    // Told, on the client's thread, whenever a connect succeeds (a task's, or a check's within an
    // operation): a session shown as gone is there again. Set once, before the first connect.
    void ObserveConnected(std::function<void()> observer) { m_connectedObserver = std::move(observer); }
    // 1: binary; the task threads set it before each transfer. Only FTP has transfer types.
    virtual int SetTransferType(int type) { return 0; }
    // True once the session writes uploads straight into their targets (the account may not rename), so
    // a failed or stopped upload may have left its target part-written.
    virtual bool WritesInPlace() const { return false; }

    bool IsConnected() const { return connected.load(); }
    // True while the session's connection is still there as far as this client knows without asking the
    // server: false once a time-out, a cut or a failed connect has closed it.
    virtual bool HasConnection() const { return connected.load(); }
    // From any thread: the running listing or transfer stops at its next step and fails.
    void Abort() { aborted.store(true); }
    void ClearAborted() { aborted.store(false); }
    // A task starts on this client: not aborted, no earlier task's failure kept, and the site's time-out
    // ahead for the whole of it (ActionDeadline).
    void BeginTask();
    // The task runs its operation again on a new connection: its time starts again and no earlier failure
    // is kept, while a stop asked meanwhile still holds.
    void BeginRetry();
    // The task's operation starts now: ReachedServer counts its requests from here (not the check of the
    // connection, the login or the transfer type before it).
    virtual void StartOperation() {}
    // True once a request of the running operation may have reached the server (sent, and not refused by
    // a server closing the connection): running it again could do twice what was asked once. A protocol
    // that cannot tell says true.
    virtual bool ReachedServer() const { return true; }
    // The task is over: calls made outside a task wait only by their own time-outs.
    void EndTask() { deadline.Stop(); }
    const ActionDeadline& Deadline() const { return deadline; }
    bool IsAborted() const { return aborted.load(); }
    const std::shared_ptr<FtpSite>& Profile() const { return profile; }
    // Why the last Connect failed, in words for the user; empty after a successful one.
    QString ConnectFailure() const;
    // Why the last listing, transfer or file operation failed, as the server, the connection or the
    // local file said it.
    QString OperationFailure() const;
    // True when the last operation failed without the server's answer (no reply in time, the connection
    // cut, or stopped): the server may still have carried it out.
    bool OperationUnanswered() const { return unanswered.load(); }
    // True when the last upload failed at its rename over the target without the server's answer: the
    // server may have replaced the file with the new content.
    bool UploadMayHaveReplaced() const { return replaceUnanswered.load(); }
    // A temporary copy the last upload made on the server and could not delete there (empty when none):
    // the user is told its name. True for the second when the connection was gone and the next connection
    // to the account deletes it; false when the server refused the delete.
    QString LeftTemporary() const;
    bool LeftTemporaryGoesWithNextConnection() const;

protected:
    // A connect succeeded: the client is connected, and the observer is told.
    void NoteConnected();
    // Keeps the reason for ConnectFailure and logs it at a level written in normal mode; returns -1.
    int FailConnect(const QString& reason);
    // The time the server has to greet the connection of a check made after a time-out passed in silence:
    // a stopped server's system accepts the connection, but no greeting comes, and the action fails about
    // one time-out after the server's last sign rather than two.
    static int CheckGreetingMs(int timeoutMs) { return std::max(2000, timeoutMs / 4); }
    // A connect asked for once the action's time is spent (the check of the old connection waited it
    // out) fails at once, saying so: -1. 0 while time is left.
    int FailConnectWhenSpent();
    void ClearConnectFailure();
    // Keeps the reason for OperationFailure (empty clears it), logs it and returns -1.
    int FailOperation(const QString& reason);
    // As FailOperation, for a request that was sent but whose answer never came.
    int FailUnanswered(const QString& reason);
    // Opens the temporary file of a download beside its local file (within the folder's longest name,
    // whatever the file's name), creating its folder first; false (with the reason kept) when it cannot.
    bool OpenDownloadTarget(Platform::AtomicFile& file, const QString& localPath);
    // Puts the downloaded file in place; -1 with the reason kept when the old file stays.
    int CommitDownload(Platform::AtomicFile& file, const QString& localPath);
    // A temporary upload copy left on the server because the connection was gone before it could be
    // deleted (a stopped or timed-out upload): the next connection to the same account deletes it,
    // in this session or a later one of this run.
    void RememberLeftover(const QByteArray& remotePath);
    // The account's leftovers, handed over once: the caller deletes them or remembers them again.
    QList<QByteArray> TakeLeftovers();
    // What became of a temporary copy an upload made, once its delete was tried.
    enum class TemporaryFate { Gone, NextConnection, Stays };
    // Kept for LeftTemporary when the copy is still on the server.
    void NoteTemporary(const QByteArray& remotePath, TemporaryFate fate);

    int codePage = 65001;
    std::atomic<bool> connected{false};
    std::atomic<bool> aborted{false};
    std::atomic<bool> unanswered{false};
    std::atomic<bool> replaceUnanswered{false};
    std::shared_ptr<FtpSite> profile;
    // The running task's time for the server; every wait of the client draws on it.
    ActionDeadline deadline;

private:
    std::function<void()> m_connectedObserver;
    mutable std::mutex m_failureLock;
    QString m_connectFailure;
    QString m_operationFailure;
    QString m_leftTemporary;
    bool m_leftTemporaryGoesLater = false;
};

// The links an upload follows at most to reach the file it writes: a loop of links ends there too.
inline constexpr int MaxLinkHops = 8;

// The longest file name, in bytes, that servers take (the usual file systems' limit).
inline constexpr int MaxNameBytes = 255;
// What the temporary name adds to the target's name: "." before it, "." and 8 hex digits and ".part" after.
inline constexpr int UploadTemporaryExtraBytes = 15;

// The temporary name an upload writes before it renames it over the target, in the target's folder:
// ".<name>.<8 hex digits>.part", with the name cut so that the whole stays within MaxNameBytes.
QString UploadTemporaryPath(const QString& remotePath);
