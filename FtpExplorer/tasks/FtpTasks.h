// The task classes of the FTP Explorer: one per remote operation, each made through its Create.
#pragma once

#include "FtpExplorer/tasks/FtpTaskThread.h"

// What a transfer does when it ends; each transfer carries its own.
struct TransferFlags {
    // Started by "Download File..." or "Upload File...": a download asks before opening, an upload
    // lists its folder again.
    bool manual = false;
    // A download into the session's cache: opened when done and recorded as a copy of the remote file.
    bool openAsRemoteCopy = false;
    // An upload of a saved remote document: its success is shown in the status bar.
    bool savedCopy = false;
    // The save waits for the upload and tells its failure itself.
    bool reportedBySave = false;
};

// A task on one remote path (none for connect, disconnect and keep-alive).
template <CFtpTaskThread::Kind K>
class CPathTask final : public CFtpTaskThread {
public:
    static std::shared_ptr<CPathTask> Create(std::shared_ptr<FtpState> state, std::shared_ptr<CFTPClient> client,
                                             const QString& remotePath = QString())
    {
        return Register(new CPathTask(std::move(state), std::move(client), remotePath));
    }

private:
    CPathTask(std::shared_ptr<FtpState> state, std::shared_ptr<CFTPClient> client, const QString& remotePath)
        : CFtpTaskThread(K, std::move(state), std::move(client), remotePath)
    {
    }
};

using CGetDirThread = CPathTask<CFtpTaskThread::Kind::GetDir>;
using CDeleteFileThread = CPathTask<CFtpTaskThread::Kind::DeleteFile>;
using CMakeDirThread = CPathTask<CFtpTaskThread::Kind::MakeDir>;
using CRemoveDirThread = CPathTask<CFtpTaskThread::Kind::RemoveDir>;
using CConnectThread = CPathTask<CFtpTaskThread::Kind::Connect>;
using CDisconnectThread = CPathTask<CFtpTaskThread::Kind::Disconnect>;
using CKeepAliveThread = CPathTask<CFtpTaskThread::Kind::KeepAlive>;

// A download or an upload between a remote path and a local file, binary.
template <CFtpTaskThread::Kind K>
class CTransferTask final : public CFtpTaskThread {
public:
    static std::shared_ptr<CTransferTask> Create(std::shared_ptr<FtpState> state, std::shared_ptr<CFTPClient> client,
                                                 const QString& remotePath, const QString& localPath,
                                                 TransferFlags flags = TransferFlags())
    {
        return Register(new CTransferTask(std::move(state), std::move(client), remotePath, localPath, flags));
    }

    const TransferFlags& Flags() const { return m_flags; }

private:
    CTransferTask(std::shared_ptr<FtpState> state, std::shared_ptr<CFTPClient> client, const QString& remotePath,
                  const QString& localPath, TransferFlags flags)
        : CFtpTaskThread(K, std::move(state), std::move(client), remotePath, localPath), m_flags(flags)
    {
    }

    const TransferFlags m_flags;
};

using CDownloadThread = CTransferTask<CFtpTaskThread::Kind::Download>;
using CUploadThread = CTransferTask<CFtpTaskThread::Kind::Upload>;

// Renames the remote path to the new path.
class CRenameThread final : public CFtpTaskThread {
public:
    static std::shared_ptr<CRenameThread> Create(std::shared_ptr<FtpState> state, std::shared_ptr<CFTPClient> client,
                                                 const QString& oldPath, const QString& newPath)
    {
        return Register(new CRenameThread(std::move(state), std::move(client), oldPath, newPath));
    }

private:
    CRenameThread(std::shared_ptr<FtpState> state, std::shared_ptr<CFTPClient> client, const QString& oldPath,
                  const QString& newPath)
        : CFtpTaskThread(Kind::Rename, std::move(state), std::move(client), oldPath, QString(), newPath)
    {
    }
};
