// The remote-file client for plain FTP, FTP over explicit TLS and FTP over implicit TLS.
#pragma once

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/FtpEngine.h"

// The engine's TLS hooks come second, as the engine's virtual table orders them.
class CFTPSClient : public CFTPClient, public FtpTlsHooks {
public:
    explicit CFTPSClient(std::shared_ptr<FtpSite> profile);
    ~CFTPSClient() override;

    int ApplySettings() override;
    int CheckConnection() override;
    int Connect() override;
    int Disconnect() override;
    int ListDirectory(const QString& remoteDirectory, FileObjectList& out) override;
    int UploadFile(const QString& localPath, const QString& remotePath) override;
    int DownloadFile(const QString& localPath, const QString& remotePath) override;
    int DeleteFile(const QString& remotePath) override;
    int MakeDirectory(const QString& remotePath) override;
    int RemoveDirectory(const QString& remotePath) override;
    int Rename(const QString& oldPath, const QString& newPath) override;
    int ChangeDirectory(const QString& remoteDirectory) override;
    void DrainPending() override;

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
    static void LogReply(const FtpReply& reply);
    bool ReportProgress(uint64_t done);

    FtpEngine m_engine;
};
