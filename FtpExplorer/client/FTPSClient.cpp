// The remote-file client for FTP, FTPES and FTPS.
#include "FtpExplorer/client/FTPSClient.h"

#include "FtpExplorer/client/FtpPathUtils.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "core/util/Log.h"

#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

CFTPSClient::CFTPSClient(std::shared_ptr<FtpSite> site) : CFTPClient(std::move(site))
{
    const FTPSiteInfo& info = profile->Info();
    m_engine.SetFTPSMode(info.protocol);
    m_engine.SetPassive(info.connectionMode != 0);
    m_engine.SetTlsHooks(this);
    m_engine.SetAbortFlag(&aborted);
    m_engine.SetReplyObserver(&CFTPSClient::LogReply);
    CFTPSClient::ApplySettings();
}

CFTPSClient::~CFTPSClient() = default;

int CFTPSClient::ApplySettings()
{
    const int seconds = profile->timeoutSeconds;
    m_engine.SetTimeouts(seconds > 0 ? seconds * 1000 : 5000, seconds > 0 ? seconds * 1000 : 30000);
    return 0;
}

int CFTPSClient::OnConfigureSSLContext(SSL_CTX* context)
{
    if (SSL_CTX_set_default_verify_paths(context) != 1)
        (void)TakeOpenSslErrors();
    const QString& caFile = profile->Info().caFile;
    if (!caFile.isEmpty() && SSL_CTX_load_verify_locations(context, QFile::encodeName(caFile).constData(), nullptr) != 1) {
        LogA(1, "[FTP] Failed to load the CA file %s: %s", caFile.toUtf8().constData(),
             TakeOpenSslErrors().toUtf8().constData());
        return 1;
    }
    return 0;
}

int CFTPSClient::OnVerifyCertificate(SSL* connection, X509* certificate, long verifyResult)
{
    const QByteArray host = profile->Info().host.toUtf8();
    const char* reason = nullptr;
    if (!certificate)
        reason = "no certificate";
    else if (verifyResult != X509_V_OK)
        reason = X509_verify_cert_error_string(verifyResult);
    else if (QHostAddress(QString::fromUtf8(host)).isNull()
                 ? X509_check_host(certificate, host.constData(), static_cast<size_t>(host.size()), 0, nullptr) != 1
                 : X509_check_ip_asc(certificate, host.constData(), 0) != 1)
        reason = "the certificate is issued for another host";
    if (!reason)
        return FtpTlsHooks::OnVerifyCertificate(connection, certificate, verifyResult);
    LogA(1, "[FTP] Rejected the server certificate of %s: %s", host.constData(), reason);
    return 1;
}

void CFTPSClient::LogReply(const FtpReply& reply)
{
    LogA(3, "[FTP] Get response code: %d from server", reply.code);
    if (reply.code == 0)
        return;
    for (const QByteArray& line : reply.lines)
        LogA(3, "[FTP] Get response: %s from server", line.constData());
}

bool CFTPSClient::OnReceiveFileProgress(uint64_t received)
{
    return ReportProgress(received);
}

bool CFTPSClient::OnSendFileProgress(uint64_t sent)
{
    return ReportProgress(sent);
}

bool CFTPSClient::ReportProgress(uint64_t done)
{
    if (aborted.load())
        return false;
    ReportTransferDone(done);
    return true;
}

int CFTPSClient::CheckConnection()
{
    if (!m_engine.IsConnected())
        return -1;
    return m_engine.Noop() == FtpNoResponse && !aborted.load() ? -1 : 0;
}

int CFTPSClient::Connect()
{
    const FTPSiteInfo& info = profile->Info();
    const QString password = profile->GetPassword();
    const int rc = m_engine.FTPConnect(info.host.toUtf8(), info.port, info.user.toUtf8(), password.toUtf8());
    if (rc != FtpOk) {
        LogA(1, "[FTP] Failed to connect to %s: %s", info.host.toUtf8().constData(),
             m_engine.LastErrorText().toUtf8().constData());
        return -1;
    }
    connected.store(true);
    return 0;
}

int CFTPSClient::Disconnect()
{
    m_engine.Quit();
    connected.store(false);
    return 0;
}

int CFTPSClient::ListDirectory(const QString& remoteDirectory, FileObjectList& out)
{
    const QByteArray directory = remoteDirectory.toUtf8();
    int rc = m_engine.ChangeDirectory(directory);
    if (rc != FtpOk) {
        LogW(1, "Failed to change directory to: %ls [%ls]", qUtf16Printable(remoteDirectory),
             qUtf16Printable(m_engine.LastErrorText()));
        return -1;
    }
    std::vector<ListingEntry> entries;
    rc = m_engine.List(profile->Info().listParams.toUtf8(), entries);
    if (rc != FtpOk) {
        LogW(1, "Failed to list directory: %ls [%ls]", qUtf16Printable(remoteDirectory),
             qUtf16Printable(m_engine.LastErrorText()));
        return -1;
    }
    const QString prefix = remoteDirectory.endsWith(u'/') ? remoteDirectory : remoteDirectory + u'/';
    for (const ListingEntry& entry : entries) {
        const QString name = QString::fromUtf8(entry.name);
        if (name == u"." || name == u"..")
            continue;
        if (!IsSafeListingName(name)) {
            LogA(1, "[FTP] Dropped a listing entry with an unusable name: %s", entry.name.constData());
            continue;
        }
        auto node = std::make_unique<FileObject>(QStringLiteral("/"));
        node->name = name;
        node->path = prefix + name;
        node->size = entry.size;
        node->creationTime = node->lastWriteTime = node->lastAccessTime = entry.time;
        node->SetType(entry.kind == ListingEntry::File ? FileObject::File
                      : entry.kind == ListingEntry::Directory ? FileObject::Directory
                                                              : FileObject::LinkToDirectory);
        out.push_back(std::move(node));
    }
    return static_cast<int>(out.size());
}

int CFTPSClient::UploadFile(const QString& localPath, const QString& remotePath)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        LogA(1, "[FTP] Failed to open local file: %s [%s]", localPath.toUtf8().constData(),
             file.errorString().toUtf8().constData());
        return -1;
    }
    ReportTransferTotal(static_cast<uint64_t>(file.size()));
    const QByteArray temporary = UploadTemporaryPath(remotePath).toUtf8();
    // The new file keeps the mode of the one it replaces, not the server's default for new files.
    const std::optional<int> mode = m_engine.FileMode(remotePath.toUtf8());
    int rc = m_engine.SendFile(file, temporary, [this](uint64_t done) { return OnSendFileProgress(done); });
    if (rc == FtpOk && mode && m_engine.ChangeMode(temporary, *mode) != FtpOk && m_engine.IsConnected())
        LogA(3, "[FTP] The server did not set mode %o on %s: %s", static_cast<unsigned>(*mode),
             remotePath.toUtf8().constData(), m_engine.LastErrorText().toUtf8().constData());
    if (rc == FtpOk)
        rc = m_engine.Rename(temporary, remotePath.toUtf8());
    if (rc != FtpOk) {
        LogA(1, "[FTP] Failed to upload %s: %s", remotePath.toUtf8().constData(),
             m_engine.LastErrorText().toUtf8().constData());
        if (m_engine.IsConnected())
            (void)m_engine.Delete(temporary);
        return -1;
    }
    return 0;
}

int CFTPSClient::DownloadFile(const QString& localPath, const QString& remotePath)
{
    QSaveFile file(localPath);
    if (!OpenDownloadTarget(file, localPath))
        return -1;
    const QByteArray remote = remotePath.toUtf8();
    ReportTransferTotal(static_cast<uint64_t>(m_engine.Size(remote).value_or(0)));
    const int rc = m_engine.ReceiveFile(remote, file, [this](uint64_t done) { return OnReceiveFileProgress(done); });
    if (rc != FtpOk) {
        LogA(1, "[FTP] Failed to download %s: %s", remote.constData(), m_engine.LastErrorText().toUtf8().constData());
        file.cancelWriting();
        return -1;
    }
    if (!file.commit()) {
        LogA(1, "[FTP] Failed to write data to local file: %s, error: %s", localPath.toUtf8().constData(),
             file.errorString().toUtf8().constData());
        return -1;
    }
    return 0;
}

int CFTPSClient::DeleteFile(const QString& remotePath)
{
    return m_engine.Delete(remotePath.toUtf8()) == FtpOk ? 0 : -1;
}

int CFTPSClient::MakeDirectory(const QString& remotePath)
{
    return m_engine.MakeDirectory(remotePath.toUtf8()) == FtpOk ? 0 : -1;
}

int CFTPSClient::RemoveDirectory(const QString& remotePath)
{
    return m_engine.RemoveDirectory(remotePath.toUtf8()) == FtpOk ? 0 : -1;
}

int CFTPSClient::Rename(const QString& oldPath, const QString& newPath)
{
    return m_engine.Rename(oldPath.toUtf8(), newPath.toUtf8()) == FtpOk ? 0 : -1;
}

int CFTPSClient::ChangeDirectory(const QString& remoteDirectory)
{
    return m_engine.ChangeDirectory(remoteDirectory.toUtf8()) == FtpOk ? 0 : -1;
}

void CFTPSClient::DrainPending()
{
    m_engine.DrainPending();
}

int CFTPSClient::SetTransferType(int type)
{
    return type == 1 && m_engine.SetBinary() != FtpOk ? -1 : 0;
}
