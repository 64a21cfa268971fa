// The remote-file client for SFTP, on libssh.
#pragma once

#include "FtpExplorer/client/FTPClient.h"

#include "FtpExplorer/client/HostKeyDecider.h"
#include "FtpExplorer/client/SshCallWatchdog.h"

#include <optional>

class QFile;
typedef struct ssh_session_struct* ssh_session;
typedef struct sftp_session_struct* sftp_session;

class CSFTPClient : public CFTPClient {
public:
    explicit CSFTPClient(std::shared_ptr<FtpSite> profile);
    ~CSFTPClient() override;

    int CheckConnection() override;
    bool HasConnection() const override;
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
    void ObserveServerClose(std::function<void()> observer) override { m_watchdog.SetClosedObserver(std::move(observer)); }

    // Seconds since 1970 to a file time.
    static FileTime UnixTimeToFileTime(int64_t seconds);

private:
    // ssh_connect within the time, ended early by an abort: SSH_OK, SSH_AGAIN when the time ran out, or
    // SSH_ERROR.
    int ConnectSession(long timeoutMs);
    bool VerifyHostKey();
    // The profile's known-hosts file, or the user's ~/.ssh/known_hosts.
    QString KnownHostsPath() const;
    // The fingerprints the known-hosts store holds for the profile's host and port.
    QString StoredFingerprint() const;
    int Authenticate();
    int AuthenticatePublicKey();
    // libssh's passphrase callback: the session's passphrase of the key, asked for when needed.
    struct PassphraseRequest {
        FtpSite* site;
        bool asked;
        bool given;
    };
    static int ProvidePassphrase(const char* prompt, char* buffer, size_t length, int echo, int verify, void* userdata);
    int AuthenticatePassword();
    int AuthenticateKeyboardInteractive();
    // Watches the remote calls made while it lives: a silent server or a stop cuts the connection.
    SshCallWatchdog::Watch Watched();
    template <class Call>
    auto Watching(Call&& call)
    {
        const auto watch = Watched();
        return call();
    }
    // Why a step of the connect failed: the time-out or the stop that cut it, else the detail (by
    // default the library's text).
    QString ConnectCallFailure(const QString& detail = QString()) const;
    // The socket, or -1 before the connection is made.
    int Socket() const;
    // The SFTP channel is there and the server has not ended it.
    bool ChannelOpen() const;
    // After a remote call failed: true (and the session marked as lost) when the connection or its SFTP
    // channel is gone.
    bool ConnectionLost();
    // Deletes an upload's temporary copy; one the connection could not delete is left to the next one.
    TemporaryFate DeleteTemporary(const QByteArray& temporary);
    const char* SshError() const;
    const char* SftpError() const;
    // Keeps the SFTP error (or that there is no session) as the reason of the failed operation; -1.
    int FailSftp();
    // A transfer stopped by the user says so, naming the file and its site; else as FailSftp. -1.
    int FailTransfer(const char* direction, const QString& remotePath);
    // Runs one call on a remote path and logs its failure as "[FTP] Failed <what>".
    int PathCall(const QString& remotePath, const char* what, int (*call)(sftp_session, const char*));
    // The file an upload to the path writes: links followed to their target; nullopt (logged) for a
    // link whose target cannot be found.
    std::optional<QByteArray> ResolveLinks(const QByteArray& remotePath);
    // Creates or truncates the remote file and writes the local file from where it stands, with progress.
    // opened: the server took the file for writing (whatever came of the write after).
    bool WriteRemoteFile(const QByteArray& remotePath, QFile& local, bool* opened = nullptr);
    // After a write the time-out cut off while the server had acknowledged every byte of the whole file:
    // true when the file on the server, read on a new connection for as long as it grows, holds the local
    // file's size; the new connection then carries the rest of the upload. False leaves the cut as it was.
    bool WrittenWholeAfterCut(const QByteArray& remotePath, qint64 size);
    // Puts the uploaded temporary file in the target's place: renamed over it, else with the old file
    // moved aside first, else (no renames allowed) by writing the target again once the temporary copy
    // is known whole, that copy deleted first; temporaryDone is set once that copy's delete was tried.
    bool ReplaceWith(const QByteArray& temporary, const QByteArray& target, QFile& local, bool& temporaryDone);
    // Whether the account may rename: asked once a session, by renaming a name that is not there beside
    // the file, which moves nothing.
    bool MayRename(const QByteArray& existing);

    // Why a login method failed, in words for the user; libssh's error text may be an earlier step's.
    QString m_authFailure;
    // Learnt once a session: an account that may not rename has its files written in place.
    std::optional<bool> m_renamesAllowed;
    // The last upload wrote into the file itself (an account that may not rename), and the server took the write.
    bool m_writingInPlace = false;
    // The last write handed every block of the local file to the connection.
    bool m_handedWhole = false;
    ssh_session m_pSSHSession = nullptr;
    sftp_session m_pSFTPSession = nullptr;
    // The site's time-out: how long a remote call may wait for an answer.
    std::chrono::milliseconds m_timeout{10000};
    // While above 0 (the check after a time-out), a connection on which the server sends nothing in this
    // time is given up: a stopped server's system accepts it, but no greeting comes.
    int m_greetingWithinMs = 0;
    SshCallWatchdog m_watchdog{aborted, deadline};
};
