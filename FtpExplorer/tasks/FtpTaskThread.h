// A remote operation that runs on a thread of its own, one directory operation and one transfer at a
// time, and reports its end to the shared FTP state.
#pragma once

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/TransferProgress.h"

#include <QString>
#include <atomic>
#include <memory>
#include <optional>

class FtpState;

class CFtpTaskThread : public std::enable_shared_from_this<CFtpTaskThread> {
public:
    enum class Kind { GetDir, Download, Upload, DeleteFile, MakeDir, RemoveDir, Rename, Connect, Disconnect, KeepAlive };

    virtual ~CFtpTaskThread();
    CFtpTaskThread(const CFtpTaskThread&) = delete;
    CFtpTaskThread& operator=(const CFtpTaskThread&) = delete;

    // Starts the worker thread at once; the thread keeps the task and the state alive until it ends.
    void Start();
    // A task that has not started its operation skips it; a running one stops only through its client.
    void Cancel() { m_cancel.store(true); }
    bool IsCancelled() const { return m_cancel.load(); }
    // A cancel the user chose (a save's Stop), which the task's report names as such.
    void StopByUser()
    {
        m_stoppedByUser.store(true);
        Cancel();
    }
    bool StoppedByUser() const { return m_stoppedByUser.load(); }

    Kind GetKind() const { return m_kind; }
    CFTPClient* Client() const { return m_client.get(); }
    // -1 until the operation ran, then its result (a listing: the number of nodes).
    int Result() const { return m_result.load(); }
    // Why a listing, transfer or file operation failed, as its client said when the task ended: the
    // operation's own reason, else the failed reconnection's. Read once the task has completed.
    const QString& Failure() const { return m_failure; }
    // A failed operation whose request reached the server but whose answer never came (no reply in time,
    // the connection cut, stopped): the server may have carried it out.
    bool Unanswered() const { return m_unanswered; }
    // True when the failed task's client wrote straight into its target, which may be left part-written.
    bool WroteInPlace() const { return m_wroteInPlace; }
    // True when the failed upload's rename over its target got no answer: the target may hold the new
    // content.
    bool MayHaveReplaced() const { return m_mayHaveReplaced; }
    // An upload's temporary copy that is still on the server (empty when none), and whether the next
    // connection deletes it (else the server refused to).
    const QString& LeftTemporary() const { return m_leftTemporary; }
    bool LeftTemporaryGoesWithNextConnection() const { return m_leftTemporaryGoesLater; }
    // Whether the client still had its connection when the task ended (false: it could not connect, or
    // a time-out or a cut closed it); nullopt for a task that never reached the server. Read once the
    // task has completed.
    std::optional<bool> LeftConnected() const { return m_leftConnected; }
    // True when the task failed because its client could not connect; Failure() says why.
    bool ConnectFailed() const { return m_connectFailed; }
    // A finished listing's nodes, handed over once (only after the completion).
    FileObjectList TakeListing() { return std::move(m_listing); }
    const FileObjectList& Listing() const { return m_listing; }
    const QString& RemotePath() const { return m_remotePath; }
    const QString& LocalPath() const { return m_localPath; }
    const QString& NewPath() const { return m_newPath; }
    bool IsTransfer() const { return m_kind == Kind::Download || m_kind == Kind::Upload; }
    // A rename, a delete of a file or folder, or a transfer: what it does reaches the files at or below
    // its paths.
    bool ChangesFiles() const;
    // Renames, deletes and transfers on one remote path, or on a folder above or below it, run in the
    // order they were asked for: this task waits for the earlier one.
    bool MustFollow(const CFtpTaskThread& earlier) const;
    // Started and not yet ended: the operation has not run or been skipped, or its end is not posted.
    bool IsUnderWay() const { return m_started.load() && !m_ended.load(); }
    const TransferProgress& Progress() const { return m_progress; }

    // Connects the client when its session is gone; 0, or -1 when connecting failed.
    int EnsureConnected();

    // Makes the task class of the kind (FtpTasks.h) and adds it to the state's list.
    static std::shared_ptr<CFtpTaskThread> Create(Kind kind, std::shared_ptr<FtpState> state,
                                                  std::shared_ptr<CFTPClient> client, const QString& remotePath = QString(),
                                                  const QString& localPath = QString(), const QString& newPath = QString());

    // How long the keep-alive sleeps between checks.
    static int keepAliveIntervalMs;

protected:
    CFtpTaskThread(Kind kind, std::shared_ptr<FtpState> state, std::shared_ptr<CFTPClient> client,
                   const QString& remotePath = QString(), const QString& localPath = QString(),
                   const QString& newPath = QString());
    // Puts a newly made task in its state's list.
    template <class Task>
    static std::shared_ptr<Task> Register(Task* made)
    {
        std::shared_ptr<Task> task(made);
        task->AddToState();
        return task;
    }

private:
    void AddToState();
    void Run();
    void RunDirectoryOperation();
    void RunTransfer();
    void RunConnect();
    void RunKeepAlive();
    void KeepFailure();
    // The end of the client's part in the task: its time stops, and whether its connection lasted is kept.
    void EndTask();
    int Operate();
    // On a connected client: the operation, run once more on a new connection when the server had closed
    // the old one before any of it reached the server.
    int OperateConnected();
    // Waits for the semaphore in slices, so shut-down's cancel also ends a wait; false when cancelled.
    template <class Semaphore>
    bool Acquire(Semaphore& semaphore);

    Kind m_kind;
    std::shared_ptr<FtpState> m_state;
    std::shared_ptr<CFTPClient> m_client;
    std::atomic<int> m_result{-1};
    QString m_failure;
    bool m_wroteInPlace = false;
    bool m_mayHaveReplaced = false;
    QString m_leftTemporary;
    bool m_leftTemporaryGoesLater = false;
    bool m_unanswered = false;
    std::optional<bool> m_leftConnected;
    bool m_connectFailed = false;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_stoppedByUser{false};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_ended{false};
    QString m_remotePath;
    QString m_localPath;
    QString m_newPath;
    FileObjectList m_listing;
    TransferProgress m_progress;
};
