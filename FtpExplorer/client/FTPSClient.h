// The remote-file client for plain FTP, FTP over explicit TLS and FTP over implicit TLS.
#pragma once

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/FtpEngine.h"

class QFile;

// The engine's TLS hooks come second, as the engine's virtual table orders them.
class CFTPSClient : public CFTPClient, public FtpTlsHooks {
public:
    explicit CFTPSClient(std::shared_ptr<FtpSite> profile);
    ~CFTPSClient() override;

    int ApplySettings() override;
    int CheckConnection() override;
    // A server that ended the idle session has closed the connection (PeerCloseWatch closes it here too).
    bool HasConnection() const override { return connected.load() && m_engine.IsConnected() && !m_engine.ControlEnded(); }
    int Connect() override;
    int Disconnect() override;
    int ListDirectory(const QString& remoteDirectory, FileObjectList& out) override;
    int UploadFile(const QString& localPath, const QString& remotePath) override;
    int DownloadFile(const QString& localPath, const QString& remotePath) override;
    int DeleteFile(const QString& remotePath) override;
    int MakeDirectory(const QString& remotePath) override;
    int RemoveDirectory(const QString& remotePath) override;
    int Rename(const QString& oldPath, const QString& newPath) override;
    bool WritesInPlace() const override { return m_writingInPlace; }
    int ChangeDirectory(const QString& remoteDirectory) override;
    void DrainPending() override;
    void ObserveServerClose(std::function<void()> observer) override { m_engine.SetClosedObserver(std::move(observer)); }
    void StartOperation() override { m_engine.ForgetDelivered(); }
    bool ReachedServer() const override { return m_engine.Delivered(); }

    // Loads the system's trusted roots and the profile's CA file into every new context.
    int OnConfigureSSLContext(SSL_CTX* context) override;
    // Accepts only a certificate that verified and is issued for the profile's host (name or address).
    int OnVerifyCertificate(SSL* connection, X509* certificate, long verifyResult) override;
    // As a transfer proceeds, with the bytes moved so far: the percent into the active transfer task;
    // false, which stops the transfer, once the client is aborted.
    virtual bool OnReceiveFileProgress(uint64_t received);
    virtual bool OnSendFileProgress(uint64_t sent);

    // 1: binary ("TYPE I").
    int SetTransferType(int type) override;
    FtpEngine& Engine() { return m_engine; }

private:
    // Where an upload to a path goes (through links to their target) and the mode of the file it replaces.
    struct UploadTarget {
        QByteArray path;
        std::optional<int> mode;
        bool exists = false;
    };

    static void LogReply(const FtpReply& reply);
    // After a failed change into the path: what it is instead (ListedAFile, ListedNothing), or -1.
    int WhatIsNoFolder(const QByteArray& path);
    // What a listed link leads to (LinkToFile, LinkToDirectory, File when nothing is there): from the
    // listing of its own folder, else asked of the server while lookups are left.
    int LinkType(const ListingEntry& link, const QString& folder, const std::vector<ListingEntry>& entries, int& lookups);
    // Whether the account may rename: asked once a session, on an existing file renamed onto itself.
    bool MayRename(const QByteArray& existing);
    // Whether an upload of a new file may go through a temporary copy: renames known allowed, the target's
    // folder or a file in it renamed onto itself, or else (a folder with no file to ask) the temporary
    // copy itself, whose refused rename has the file written in place. A refusal on an existing file of the
    // folder says the account may not rename, for the session, as MayRename's does.
    bool MayRenameNewFile(const QByteArray& target);
    // Renames the path onto itself: true (and renames known allowed) when the server takes it, false when
    // it refuses, nullopt without an answer.
    std::optional<bool> RenameOntoItself(const QByteArray& path);
    // 0 for FtpOk; else -1 with the engine's reason kept.
    int Outcome(int engineResult);
    // Nullopt (logged) for a link whose target cannot be found.
    std::optional<UploadTarget> ResolveUploadTarget(const QByteArray& remotePath);
    // Puts the uploaded temporary file in the target's place: renamed over it, else with the old file
    // moved aside first, else (no renames allowed) by writing the target again once the temporary copy
    // is known whole, that copy deleted first; temporaryDone is set once that copy's delete was tried.
    int ReplaceWith(const QByteArray& temporary, const QByteArray& target, QFile& local, bool& temporaryDone);
    // Deletes an upload's temporary copy now, or at the next connection when the connection is gone.
    TemporaryFate DeleteTemporary(const QByteArray& temporary);
    // An upload's result, and when the server acknowledged every byte but its final reply never came,
    // what the server holds: its size, read on a new connection for as long as it grows, makes the upload
    // whole (FtpOk) when it is the local file's. A failure keeps the reason that ended the transfer.
    int SendOutcome(int engineResult, const QByteArray& remotePath, qint64 size);
    // The size the listing gives for the path when it is a plain file.
    static std::optional<int64_t> ListedFileSize(FtpEngine& engine, const QByteArray& remotePath);
    // The size of a file on the server by SIZE, or by its listing where SIZE is refused.
    static std::optional<int64_t> FileSizeOn(FtpEngine& engine, const QByteArray& remotePath);
    // The size of a file an upload writes, read on a connection of its own (made at the first read and
    // kept until EndWrittenSizeReads) within the time given; nullopt when none came. A refusal (a login
    // or a command the server would not take, not its silence) is kept for SendOutcome.
    FtpEngine::SideSize ReadWrittenSize(const QByteArray& remotePath, int withinMs);
    void EndWrittenSizeReads();
    // The reason for the user of a failed connect, from the engine's error.
    QString ConnectFailureText(int engineError) const;
    bool ReportProgress(uint64_t done);

    FtpEngine m_engine;
    // The connection of ReadWrittenSize, its time, whether the server refused a read, and how it is asked.
    std::unique_ptr<FtpEngine> m_sizeEngine;
    ActionDeadline m_sizeDeadline;
    bool m_sizeReadRefused = false;
    bool m_sizeByListing = false;   // the server refused SIZE
    // Learnt once a session: an account that may not rename has its files written in place.
    std::optional<bool> m_renamesAllowed;
    // The running upload writes its target itself, not a temporary copy.
    bool m_writingInPlace = false;
};
