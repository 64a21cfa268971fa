// A remote operation on a thread of its own.
#include "FtpExplorer/tasks/FtpTaskThread.h"

#include "FtpExplorer/model/RemotePathOrder.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/tasks/FtpTasks.h"
#include "core/util/BackgroundWork.h"
#include "core/util/Log.h"

#include <QSemaphore>
#include <thread>

namespace {

// Runs one remote operation per task on a background job and reports its end to the shared state.
// Create makes the task and lists it; Start counts the thread and queues Run, which first waits
// for earlier tasks on the same paths and then takes the path for its kind. These paths take a
// semaphore, use the client, store the outcome in the task, post the completion and release the
// semaphore. The outcome fields without atomics are written before that post, so they may be read
// only after the completion.
constexpr int AbortTransferCommand = 40001;
constexpr int WaitSliceMs = 100;
// Every task has a thread of its own: most wait on a semaphore, and the keep-alive runs until cancelled.
constexpr WorkLane kFtpTaskLane{"ftp tasks", 64};

} // namespace

int CFtpTaskThread::keepAliveIntervalMs = 3000;

CFtpTaskThread::CFtpTaskThread(Kind kind, std::shared_ptr<FtpState> state, std::shared_ptr<CFTPClient> client,
                               const QString& remotePath, const QString& localPath, const QString& newPath)
    : m_kind(kind), m_state(std::move(state)), m_client(std::move(client)), m_remotePath(remotePath),
      m_localPath(localPath), m_newPath(newPath)
{
    // The client may carry an abort from an earlier task, and an aborted client gets no second try
    // in OperateConnected.
    if (m_client)
        m_client->ClearAborted();
    LogW(0, "[FTP] A new TaskThread created!");
}

CFtpTaskThread::~CFtpTaskThread()
{
    LogW(0, "[FTP] TaskThread semaphore released!");
    if (IsTransfer())
        m_state->PostTaskListChanged();
}

void CFtpTaskThread::AddToState()
{
    // shared_from_this needs an owning shared_ptr, so this cannot be done in the constructor;
    // Register calls it once the pointer exists.
    m_state->AddTask(shared_from_this());
    if (IsTransfer())
        m_state->PostTaskListChanged();
}

std::shared_ptr<CFtpTaskThread> CFtpTaskThread::Create(Kind kind, std::shared_ptr<FtpState> state,
                                                       std::shared_ptr<CFTPClient> client, const QString& remotePath,
                                                       const QString& localPath, const QString& newPath)
{
    // Arguments a kind has no use for are dropped: only a rename passes on newPath, and only
    // transfers pass on localPath.
    switch (kind) {
    case Kind::GetDir: return CGetDirThread::Create(std::move(state), std::move(client), remotePath);
    case Kind::Download: return CDownloadThread::Create(std::move(state), std::move(client), remotePath, localPath);
    case Kind::Upload: return CUploadThread::Create(std::move(state), std::move(client), remotePath, localPath);
    case Kind::DeleteFile: return CDeleteFileThread::Create(std::move(state), std::move(client), remotePath);
    case Kind::MakeDir: return CMakeDirThread::Create(std::move(state), std::move(client), remotePath);
    case Kind::RemoveDir: return CRemoveDirThread::Create(std::move(state), std::move(client), remotePath);
    case Kind::Rename: return CRenameThread::Create(std::move(state), std::move(client), remotePath, newPath);
    case Kind::Connect: return CConnectThread::Create(std::move(state), std::move(client));
    case Kind::Disconnect: return CDisconnectThread::Create(std::move(state), std::move(client));
    case Kind::KeepAlive: return CKeepAliveThread::Create(std::move(state), std::move(client));
    }
    return nullptr;
}

void CFtpTaskThread::Start()
{
    m_started.store(true);
    // Counted before the job is queued, so a Shutdown that follows at once already waits for this
    // thread.
    m_state->ThreadStarted();
    // A job of the background owner, which stops it with its bound before the settings are written.
    BackgroundWork::Instance().Start(kFtpTaskLane, QStringLiteral("FTP task %1").arg(m_remotePath),
                                     [self = shared_from_this()](const CancelToken&) {
                                         self->Run();
                                         // The state outlives the task: copy it before the task may go.
                                         const std::shared_ptr<FtpState> state = self->m_state;
                                         // Comes after Run has marked the task as ended, so the
                                         // tasks woken here find it no longer under way.
                                         state->ThreadEnded();
                                     });
}

template <class Semaphore>
bool CFtpTaskThread::Acquire(Semaphore& semaphore)
{
    while (!semaphore.tryAcquire(1, WaitSliceMs)) {
        // Only the keep-alive gives up on a cancel. The other kinds wait until they have the
        // semaphore, since their callers ignore the result and release it unconditionally; they
        // test for the cancel afterwards.
        if (m_kind == Kind::KeepAlive && IsCancelled())
            return false;
    }
    return true;
}

int CFtpTaskThread::EnsureConnected()
{
    if (!m_client)
        return -1;
    if (m_client->CheckConnection() == -1) {
        if (m_client->IsConnected())
            m_client->Disconnect();
        if (m_client->Connect() == -1) {
            LogA(1, "[FTP] Failed to connect to server!");
            m_client->Disconnect();
            m_connectFailed = true;
            return -1;
        }
        LogA(3, "[FTP] Connected to server successfully!");
        return 0;
    }
    // The session still stands, so only what is pending on it is drained before the next
    // operation.
    m_client->DrainPending();
    return 0;
}

int CFtpTaskThread::Operate()
{
    switch (m_kind) {
    case Kind::GetDir: return m_client->ListDirectory(m_remotePath, m_listing);
    case Kind::Download: return m_client->DownloadFile(m_localPath, m_remotePath);
    case Kind::Upload: return m_client->UploadFile(m_localPath, m_remotePath);
    case Kind::DeleteFile: return m_client->DeleteFile(m_remotePath);
    case Kind::MakeDir: return m_client->MakeDirectory(m_remotePath);
    case Kind::RemoveDir: return m_client->RemoveDirectory(m_remotePath);
    case Kind::Rename: return m_client->Rename(m_remotePath, m_newPath);
    case Kind::Connect: return m_client->Connect();
    case Kind::Disconnect: return m_client->Disconnect();
    case Kind::KeepAlive: return m_client->CheckConnection();
    }
    return -1;
}

int CFtpTaskThread::OperateConnected()
{
    const auto operate = [this] {
        // Part of the repeated step, because a new connection does not have the transfer type set
        // on the old one.
        if (IsTransfer())
            m_client->SetTransferType(1);
        m_client->StartOperation();
        return Operate();
    };
    const int result = operate();
    // Once a request may have reached the server, running the operation again could do it twice.
    if (result != -1 || m_client->ReachedServer() || m_client->HasConnection() || IsCancelled() || m_client->IsAborted())
        return result;
    LogW(3, "[FTP] The server closed the connection before the operation on %ls reached it: connecting again",
         qUtf16Printable(m_remotePath));
    // The first try may have left nodes behind, which would mix with those of the second.
    m_listing.clear();
    m_client->BeginRetry();
    return EnsureConnected() == 0 ? operate() : -1;
}

bool CFtpTaskThread::ChangesFiles() const
{
    // Making a folder is not among these, so it neither waits for other tasks on its path nor
    // holds them up.
    switch (m_kind) {
    case Kind::Download:
    case Kind::Upload:
    case Kind::DeleteFile:
    case Kind::RemoveDir:
    case Kind::Rename: return true;
    default: return false;
    }
}

bool CFtpTaskThread::MustFollow(const CFtpTaskThread& earlier) const
{
    if (!ChangesFiles() || !earlier.ChangesFiles())
        return false;
    // Both paths of both tasks are compared, as a rename touches two places. After a rename of /a
    // to /b, an upload to /b/x must wait: its path overlaps the rename's new path, though not the
    // old one.
    for (const QString* mine : {&m_remotePath, &m_newPath})
        for (const QString* its : {&earlier.m_remotePath, &earlier.m_newPath})
            if (RemotePathsOverlap(*mine, *its))
                return true;
    return false;
}

void CFtpTaskThread::Run()
{
    // Its turn on its paths first, before it takes a semaphore: an upload never runs beside a rename of
    // its file, nor a delete beside a transfer of it.
    m_state->WaitForEarlierOnPaths(*this);
    switch (m_kind) {
    case Kind::Download:
    case Kind::Upload: RunTransfer(); break;
    case Kind::Connect: RunConnect(); break;
    case Kind::KeepAlive: RunKeepAlive(); break;
    default: RunDirectoryOperation(); break;
    }
    m_ended.store(true);
}

void CFtpTaskThread::RunDirectoryOperation()
{
    Acquire(m_state->dirOperationSemaphore);
    if (!IsCancelled() && m_client) {
        m_client->BeginTask();
        // A disconnect skips EnsureConnected, which would open a new connection just to close it.
        if (m_kind == Kind::Disconnect) {
            m_result.store(Operate());
            m_state->getDirDoneEvent.Set();
        } else if (EnsureConnected() == 0) {
            m_result.store(OperateConnected());
            m_unanswered = m_result.load() == -1 && m_client->OperationUnanswered();
            if (m_kind == Kind::Rename)
                LogW(0, "RenameThread done");
        }
        KeepFailure();
        EndTask();
    }
    // Posted for a skipped task too, since the completion is what takes it off the list. Posting
    // before the release puts it ahead of the completion of the next task to get the semaphore.
    m_state->PostCompleted(shared_from_this());
    m_state->dirOperationSemaphore.release();
}

void CFtpTaskThread::RunTransfer()
{
    Acquire(m_state->transferSemaphore);
    m_progress.started.store(true);
    // Points into this task, so it is set back to null below, before the task can go.
    m_pActiveTransTask.store(&m_progress);
    if (!IsCancelled() && m_client) {
        m_client->BeginTask();
        m_state->PostBusy(true, AbortTransferCommand);
        if (EnsureConnected() == 0) {
            m_result.store(OperateConnected());
            if (m_result.load() == 0)
                m_progress.SetComplete();
            // These questions are about the upload just tried, so they are asked before EndTask
            // and while the transfer semaphore is still held.
            m_wroteInPlace = m_kind == Kind::Upload && m_result.load() == -1 && m_client->WritesInPlace();
            m_mayHaveReplaced = m_kind == Kind::Upload && m_result.load() == -1 && m_client->UploadMayHaveReplaced();
            if (m_kind == Kind::Upload) {
                m_leftTemporary = m_client->LeftTemporary();
                m_leftTemporaryGoesLater = m_client->LeftTemporaryGoesWithNextConnection();
            }
        }
        KeepFailure();
        EndTask();
        m_state->PostBusy(false, AbortTransferCommand);
    }
    m_pActiveTransTask.store(nullptr);
    // The row says how the transfer ended before its result (an error box, say) is shown.
    m_progress.ended.store(true);
    m_state->PostTaskListChanged();
    m_state->PostCompleted(shared_from_this());
    m_state->transferSemaphore.release();
}

void CFtpTaskThread::KeepFailure()
{
    if (m_result.load() != -1)
        return;
    // The operation's own reason comes first; it is empty when the task failed before operating,
    // and then the connection's reason is taken.
    m_failure = m_client->OperationFailure().trimmed();
    if (m_failure.isEmpty())
        m_failure = m_client->ConnectFailure();
}

void CFtpTaskThread::EndTask()
{
    m_client->EndTask();
    m_leftConnected = m_client->HasConnection();
}

void CFtpTaskThread::RunConnect()
{
    // The session token first, the semaphore second: the tasks of a closing session need the
    // semaphore to end, and the token comes back only when they have.
    Acquire(m_state->disconnectEvent);
    Acquire(m_state->dirOperationSemaphore);
    if (!IsCancelled() && m_client) {
        m_client->BeginTask();
        m_state->PostBusy(true, AbortTransferCommand);
        m_result.store(Operate());
        m_state->PostBusy(false, AbortTransferCommand);
        EndTask();
    }
    m_state->PostCompleted(shared_from_this());
    m_state->dirOperationSemaphore.release();
}

void CFtpTaskThread::RunKeepAlive()
{
    // The interval is slept in slices so that a cancel is noticed within about 100 ms. It is
    // rounded up to whole slices: 3000 ms takes 30 of them, 250 ms takes 3. The first check comes
    // after a full interval.
    while (!IsCancelled()) {
        for (int slept = 0; slept < keepAliveIntervalMs && !IsCancelled(); slept += WaitSliceMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(WaitSliceMs));
        // The check uses the client under the directory semaphore, like every other operation on it.
        if (IsCancelled() || !m_client || !Acquire(m_state->dirOperationSemaphore))
            break;
        // A client without a connection is left alone and the loop goes on; the keep-alive never
        // connects by itself.
        if (m_client->IsConnected()) {
            m_result.store(Operate());
            if (m_result.load() == -1) {
                // Cancelling itself ends the loop after the semaphore is released below, so a lost
                // connection is reported once, through the completion.
                Cancel();
                m_client->Disconnect();
            }
        }
        m_state->dirOperationSemaphore.release();
    }
    m_state->PostCompleted(shared_from_this());
}
