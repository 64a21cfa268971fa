// The remote-file client for SFTP, on libssh.
#include "FtpExplorer/client/SFTPClient.h"

#include "FtpExplorer/client/FtpPathUtils.h"
#include "FtpExplorer/client/HostKeyDecider.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/client/WrittenFileWatch.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "core/util/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileNameBytes.h"
#include "platform/PathStatus.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

namespace {

// 64 KiB a request, 16 reads in flight (OpenSSH serves up to 255 KiB a read).
constexpr size_t SftpBlockSize = 64 * 1024;
constexpr size_t SftpReadsInFlight = 16;
// How often a connect in progress looks at the abort flag.
constexpr int ConnectPollMs = 50;
// Rounds of keyboard-interactive questions before the login is given up: a server that asks for ever
// would hold the connect.
constexpr int MaxQuestionRounds = 8;

// True when the peer has closed the connection or it failed; waits for nothing and takes no byte. A peer
// that said goodbye before it closed (an SSH disconnect message) has closed it too, its bytes still unread.
bool PeerClosed(int fd)
{
    if (fd < 0)
        return false;
    pollfd wait{fd, POLLIN | POLLRDHUP, 0};
    if (poll(&wait, 1, 0) <= 0)
        return false;
    if (wait.revents & (POLLHUP | POLLERR | POLLRDHUP))
        return true;
    char byte = 0;
    const ssize_t got = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

QString Fingerprint(ssh_key key)
{
    unsigned char* hash = nullptr;
    size_t length = 0;
    if (!key || ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != 0)
        return QString();
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    const QString result = QString::fromLatin1(text);
    ssh_string_free_char(text);
    ssh_clean_pubkey_hash(&hash);
    return result;
}

} // namespace

CSFTPClient::CSFTPClient(std::shared_ptr<FtpSite> site) : CFTPClient(std::move(site)) {}

CSFTPClient::~CSFTPClient()
{
    Disconnect();
}

FileTime CSFTPClient::UnixTimeToFileTime(int64_t seconds)
{
    return FileTimeFromUnix(seconds);
}

const char* CSFTPClient::SshError() const
{
    return m_pSSHSession ? ssh_get_error(m_pSSHSession) : "";
}

const char* CSFTPClient::SftpError() const
{
    if (!m_pSFTPSession)
        return SshError();
    static thread_local QByteArray text;
    text = QByteArray(SshError()) + " (SFTP error " + QByteArray::number(sftp_get_error(m_pSFTPSession)) + ')';
    return text.constData();
}

int CSFTPClient::FailSftp()
{
    if (ConnectionLost()) {
        switch (m_watchdog.LastCut()) {
        case SshCallWatchdog::Cut::TimedOut:
            return FailUnanswered(QStringLiteral("The server did not answer for %1 s: the connection was closed.")
                                      .arg(m_timeout.count() / 1000));
        case SshCallWatchdog::Cut::Stopped: return FailUnanswered(QStringLiteral("Stopped: the connection was closed."));
        case SshCallWatchdog::Cut::None:
            // Cut under the request (a request never sent has no session to go on).
            unanswered.store(m_pSFTPSession != nullptr);
            break;
        }
    }
    if (aborted.load())
        return FailUnanswered(QStringLiteral("Stopped."));
    return FailOperation(m_pSFTPSession ? QString::fromUtf8(SftpError()) : QStringLiteral("The session is not connected."));
}

SshCallWatchdog::Watch CSFTPClient::Watched()
{
    return SshCallWatchdog::Watch(m_watchdog, Socket(), m_timeout);
}

int CSFTPClient::Socket() const
{
    const socket_t fd = m_pSSHSession ? ssh_get_fd(m_pSSHSession) : SSH_INVALID_SOCKET;
    return fd == SSH_INVALID_SOCKET ? -1 : static_cast<int>(fd);
}

bool CSFTPClient::ChannelOpen() const
{
    const ssh_channel channel = m_pSFTPSession ? m_pSFTPSession->channel : nullptr;
    return channel && ssh_channel_is_open(channel) && !ssh_channel_is_eof(channel);
}

bool CSFTPClient::ConnectionLost()
{
    if (m_watchdog.LastCut() == SshCallWatchdog::Cut::None && m_pSSHSession && ssh_is_connected(m_pSSHSession)
        && (!m_pSFTPSession || ChannelOpen()))
        return false;
    connected.store(false);
    return true;
}

CFTPClient::TemporaryFate CSFTPClient::DeleteTemporary(const QByteArray& temporary)
{
    const auto watch = Watched();
    if (m_pSFTPSession && sftp_unlink(m_pSFTPSession, temporary.constData()) == SSH_OK)
        return TemporaryFate::Gone;
    // No answer leaves it to the next connection.
    if (!m_pSFTPSession || ConnectionLost()) {
        RememberLeftover(temporary);
        return TemporaryFate::NextConnection;
    }
    // Refused: it was never made or is gone, or the account may not delete it.
    sftp_attributes still = sftp_lstat(m_pSFTPSession, temporary.constData());
    const bool stays = still != nullptr;
    sftp_attributes_free(still);
    return stays ? TemporaryFate::Stays : TemporaryFate::Gone;
}

int CSFTPClient::FailTransfer(const char* direction, const QString& remotePath)
{
    // The reason first: a time-out or a lost connection is told as such.
    const int failed = FailSftp();
    if (!aborted.load())
        return failed;
    // libssh has no error of its own for a stop ("SFTP error 0"): the file and its site are named.
    const bool closed = m_watchdog.LastCut() == SshCallWatchdog::Cut::Stopped;
    return FailOperation(QStringLiteral("The %1 of %2 on %3 was stopped%4.")
                             .arg(QString::fromLatin1(direction), remotePath, FtpSite::KeyOf(profile->Info()),
                                  closed ? QStringLiteral(": the connection was closed") : QString()));
}

int CSFTPClient::CheckConnection()
{
    if (!m_pSSHSession || !ssh_is_connected(m_pSSHSession) || m_watchdog.LastCut() != SshCallWatchdog::Cut::None)
        return -1;
    // A server that went away while the session was idle closed the connection, and the library has not
    // read that yet: the next task would fail on it rather than connect again.
    if (PeerClosed(Socket())) {
        LogA(3, "[FTP] The server closed the connection while it was idle");
        connected.store(false);
        return -1;
    }
    // The server may have ended the SFTP channel alone, the connection staying: what it sent meanwhile is
    // taken in (without waiting) before the channel is looked at.
    if (m_pSFTPSession && m_pSFTPSession->channel)
        (void)ssh_channel_poll_timeout(m_pSFTPSession->channel, 0, 0);
    if (!ssh_is_connected(m_pSSHSession) || !ChannelOpen()) {
        LogA(3, "[FTP] The server closed the SFTP channel while it was idle");
        connected.store(false);
        return -1;
    }
    return 0;
}

bool CSFTPClient::HasConnection() const
{
    // A server that went away while the session was idle has closed the connection, which the library
    // learns only at its next call.
    return connected.load() && m_pSSHSession && ssh_is_connected(m_pSSHSession) && ChannelOpen()
           && m_watchdog.LastCut() == SshCallWatchdog::Cut::None && !PeerClosed(Socket());
}

int CSFTPClient::Connect()
{
    Disconnect();
    ClearConnectFailure();
    m_renamesAllowed.reset();
    m_watchdog.Forget();
    if (FailConnectWhenSpent() != 0)
        return -1;
    const FTPSiteInfo& info = profile->Info();
    m_pSSHSession = ssh_new();
    if (!m_pSSHSession) {
        LogA(1, "[FTP] Failed to create ssh session!");
        return FailConnect(QStringLiteral("Could not make an SSH session."));
    }
    const QByteArray user = info.user.toUtf8();
    const QByteArray host = info.host.toUtf8();
    const int port = info.port;
    if (ssh_options_set(m_pSSHSession, SSH_OPTIONS_USER, user.constData()) != 0) {
        LogA(1, "[FTP] Failed to set user : %s [%s]", user.constData(), SshError());
        return FailConnect(QString::fromUtf8(SshError()));
    }
    if (ssh_options_set(m_pSSHSession, SSH_OPTIONS_HOST, host.constData()) != 0) {
        LogA(1, "[FTP] Failed to set host : %s [%s]", host.constData(), SshError());
        return FailConnect(QString::fromUtf8(SshError()));
    }
    if (ssh_options_set(m_pSSHSession, SSH_OPTIONS_PORT, &port) != 0) {
        LogA(1, "[FTP] Failed to set port : %d [%s]", port, SshError());
        return FailConnect(QString::fromUtf8(SshError()));
    }
    const long timeout = profile->timeoutSeconds > 0 ? profile->timeoutSeconds : 10;
    m_timeout = std::chrono::seconds(timeout);
    ssh_options_set(m_pSSHSession, SSH_OPTIONS_TIMEOUT, &timeout);
    const int noConfig = 0;
    ssh_options_set(m_pSSHSession, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
    // libssh's AES-GCM moves data at a quarter to a tenth of the speed of its other ciphers (200 MB: 14
    // to 32 s against 3 to 4 s for chacha20 or AES-CTR): it is taken only from a server that offers nothing else.
    const char* ciphers = "chacha20-poly1305@openssh.com,aes256-ctr,aes192-ctr,aes128-ctr,aes256-gcm@openssh.com,"
                          "aes128-gcm@openssh.com";
    ssh_options_set(m_pSSHSession, SSH_OPTIONS_CIPHERS_C_S, ciphers);
    ssh_options_set(m_pSSHSession, SSH_OPTIONS_CIPHERS_S_C, ciphers);
    // Without it each request waits on the peer's delayed acknowledgement.
    const int noDelay = 1;
    ssh_options_set(m_pSSHSession, SSH_OPTIONS_NODELAY, &noDelay);
    // The key check, the store and StoredFingerprint() all use the same file; a profile's own file
    // also replaces the system-wide one.
    const QByteArray knownHosts = FileNameToBytes(KnownHostsPath());
    ssh_options_set(m_pSSHSession, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    if (!info.knownHostsFile.isEmpty())
        ssh_options_set(m_pSSHSession, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, knownHosts.constData());
    const int connect = ConnectSession(deadline.Bound(static_cast<int>(timeout * 1000)));
    if (connect != SSH_OK) {
        LogA(1, "[FTP] Failed connect to host: %s [%s]", host.constData(), SshError());
        if (aborted.load())
            return FailConnect(QStringLiteral("The connection was cancelled."));
        return FailConnect(connect == SSH_AGAIN ? QStringLiteral("The connection timed out: the server did not answer within %1 s.").arg(timeout)
                                                : QStringLiteral("Could not reach the server: %1").arg(QString::fromUtf8(SshError())));
    }
    deadline.Answered();
    // No password leaves before the host key has passed.
    if (!VerifyHostKey() || Authenticate() != 0)
        return -1;
    {
        const auto watch = Watched();
        m_pSFTPSession = sftp_new(m_pSSHSession);
        if (!m_pSFTPSession) {
            LogA(1, "[FTP] Failed to create SFTP channel: [%s]", SshError());
            return FailConnect(ConnectCallFailure());
        }
        if (sftp_init(m_pSFTPSession) != SSH_OK) {
            LogA(1, "[FTP] Failed to initialize SFTP channel: [%s]", SftpError());
            return FailConnect(ConnectCallFailure(QString::fromUtf8(SftpError())));
        }
    }
    NoteConnected();
    m_watchdog.WatchIdle(Socket());
    for (const QByteArray& leftover : TakeLeftovers())
        DeleteTemporary(leftover);
    return 0;
}

QString CSFTPClient::ConnectCallFailure(const QString& detail) const
{
    if (aborted.load())
        return QStringLiteral("The connection was cancelled.");
    if (m_watchdog.LastCut() == SshCallWatchdog::Cut::TimedOut)
        return QStringLiteral("The server did not answer for %1 s.").arg(m_timeout.count() / 1000);
    return detail.isEmpty() ? QString::fromUtf8(SshError()) : detail;
}

int CSFTPClient::ConnectSession(long timeoutMs)
{
    // Without blocking, so that an abort ends the wait; the session blocks again afterwards.
    ssh_set_blocking(m_pSSHSession, 0);
    QElapsedTimer clock;
    clock.start();
    int rc = ssh_connect(m_pSSHSession);
    while (rc == SSH_AGAIN && !aborted.load() && clock.elapsed() < timeoutMs) {
        const socket_t fd = ssh_get_fd(m_pSSHSession);
        if (m_greetingWithinMs > 0 && clock.elapsed() >= m_greetingWithinMs
            && (fd == SSH_INVALID_SOCKET || !LinkMotion::HeardFrom(static_cast<int>(fd))))
            break;
        pollfd wait{fd, POLLIN, 0};
        if (fd == SSH_INVALID_SOCKET || poll(&wait, 1, ConnectPollMs) < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ConnectPollMs));
        rc = ssh_connect(m_pSSHSession);
    }
    ssh_set_blocking(m_pSSHSession, 1);
    return rc;
}

bool CSFTPClient::VerifyHostKey()
{
    const QByteArray host = profile->Info().host.toUtf8();
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(m_pSSHSession, &key) != SSH_OK) {
        LogA(1, "[FTP] Failed to get the host key of %s [%s]", host.constData(), SshError());
        FailConnect(QString::fromUtf8(SshError()));
        return false;
    }
    const QString offered = Fingerprint(key);
    const QString keyType = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key)));
    ssh_key_free(key);
    // The library reads and appends to the file itself: a FIFO there would hold the connection, a device
    // would be written to.
    if (const QString refused = DataFileRefusal(KnownHostsPath()); !refused.isEmpty()) {
        const QString reason = QStringLiteral("The known hosts file %1 cannot be used: %2")
                                   .arg(ShownFileName(KnownHostsPath()), refused);
        LogA(1, "[FTP] %s", reason.toUtf8().constData());
        FailConnect(reason);
        return false;
    }
    const ssh_known_hosts_e state = ssh_session_is_known_server(m_pSSHSession);
    switch (state) {
    case SSH_KNOWN_HOSTS_OK:
        return true;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER: {
        const QString stored = StoredFingerprint();
        const QString storedText = stored.isEmpty() ? QStringLiteral("(a key of another type)") : stored;
        LogA(1, "[FTP] The host key of %s has changed: stored %s, offered %s. Connection refused.", host.constData(),
             storedText.toLatin1().constData(), offered.toLatin1().constData());
        FailConnect(QStringLiteral("The host key of the server has changed: someone may be listening in, or the server "
                                   "was set up again.\nStored key: %1\nOffered key: %2\nIf the change is expected, "
                                   "remove the old key from %3.")
                        .arg(storedText, offered, KnownHostsPath()));
        return false;
    }
    case SSH_KNOWN_HOSTS_NOT_FOUND:
    case SSH_KNOWN_HOSTS_UNKNOWN:
        if (!AskAboutHostKey(profile->Info().label, profile->Info().host, profile->Info().port, keyType, offered)) {
            LogA(1, "[FTP] The host key of %s (%s) was not accepted.", host.constData(), offered.toLatin1().constData());
            FailConnect(QStringLiteral("The host key of the server was not accepted (%1).").arg(offered));
            return false;
        }
        deadline.Answered();   // the time the user took is not the server's
        if (ssh_session_update_known_hosts(m_pSSHSession) != SSH_OK)
            LogA(1, "[FTP] Failed to store the host key of %s [%s]", host.constData(), SshError());
        return true;
    case SSH_KNOWN_HOSTS_ERROR:
        break;
    }
    LogA(1, "[FTP] Failed to check the host key of %s [%s]", host.constData(), SshError());
    FailConnect(QStringLiteral("The host key could not be checked: %1").arg(QString::fromUtf8(SshError())));
    return false;
}

QString CSFTPClient::KnownHostsPath() const
{
    const QString& configured = profile->Info().knownHostsFile;
    return configured.isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh/known_hosts") : configured;
}

QString CSFTPClient::StoredFingerprint() const
{
    const FTPSiteInfo& info = profile->Info();
    const QByteArray host = info.port == 22 ? info.host.toUtf8()
                                            : "[" + info.host.toUtf8() + "]:" + QByteArray::number(info.port);
    QFile file(KnownHostsPath());
    if (QString reason; !OpenRegularFile(file, reason))
        return QString();
    QStringList found;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        ssh_knownhosts_entry* entry = nullptr;
        if (ssh_known_hosts_parse_line(host.constData(), line.constData(), &entry) == SSH_OK && entry) {
            found.append(Fingerprint(entry->publickey));
            ssh_knownhosts_entry_free(entry);
        }
    }
    return found.join(QStringLiteral(", "));
}

int CSFTPClient::Authenticate()
{
    m_authFailure.clear();
    int result = Watching([this] { return ssh_userauth_none(m_pSSHSession, nullptr); });
    if (result == SSH_AUTH_ERROR) {
        LogA(3, "[FTP] Failed to authenticate [%s]", SshError());
        return FailConnect(ConnectCallFailure(QStringLiteral("The login failed: %1").arg(QString::fromUtf8(SshError()))));
    }
    if (result == SSH_AUTH_SUCCESS) {
        LogA(3, "[FTP] No Authentication needed");
        return 0;
    }
    const int listed = ssh_userauth_list(m_pSSHSession, nullptr);
    const unsigned methods = static_cast<unsigned>(listed);
    if (listed < 0) {
        LogA(1, "[FTP] Failed to get authentication methods from server [%s]", SshError());
        return FailConnect(ConnectCallFailure(QStringLiteral("The login failed: %1").arg(QString::fromUtf8(SshError()))));
    }
    if (methods == 0) {
        LogA(1, "[FTP] Unknown authentication method [%s]", SshError());
        return FailConnect(QStringLiteral("The server offers no login method this program knows."));
    }
    const auto unfinished = [&result] {
        return result == SSH_AUTH_DENIED || result == SSH_AUTH_PARTIAL || result == SSH_AUTH_ERROR;
    };
    if (unfinished() && (methods & SSH_AUTH_METHOD_PUBLICKEY) && !profile->Info().keyFile.isEmpty())
        result = AuthenticatePublicKey();
    if (unfinished() && (methods & SSH_AUTH_METHOD_PASSWORD))
        result = AuthenticatePassword();
    if (unfinished() && (methods & SSH_AUTH_METHOD_INTERACTIVE) && !aborted.load())
        result = AuthenticateKeyboardInteractive();
    if (result == SSH_AUTH_SUCCESS) {
        LogA(3, "[FTP] Authenticated successfully!");
        return 0;
    }
    if (aborted.load() || m_watchdog.LastCut() != SshCallWatchdog::Cut::None)
        return FailConnect(ConnectCallFailure());
    // The reason a method gave locally comes first: libssh's text may be left from an earlier step.
    if (result == SSH_AUTH_ERROR) {
        LogA(3, "[FTP] Failed to authenticate [%s]", SshError());
        return FailConnect(m_authFailure.isEmpty() ? QStringLiteral("The login failed: %1").arg(QString::fromUtf8(SshError()))
                                                   : m_authFailure);
    }
    LogA(1, "[FTP] Failed to authenticate [%s]", SshError());
    return FailConnect(m_authFailure.isEmpty() ? QStringLiteral("The server refused the login.")
                                               : QStringLiteral("The server refused the login. %1").arg(m_authFailure));
}

int CSFTPClient::AuthenticatePublicKey()
{
    const QString keyFile = profile->Info().keyFile;
    if (!ReadPathDetails(keyFile).isFile) {
        LogW(1, "[FTP] Failed to load private key file: %ls", qUtf16Printable(keyFile));
        m_authFailure = QStringLiteral("The private key file %1 does not exist.").arg(ShownFileName(keyFile));
        return SSH_AUTH_ERROR;
    }
    const QByteArray path = FileNameToBytes(keyFile);
    // libssh asks for the passphrase only when the key has one; the password never serves as one.
    PassphraseRequest request{profile.get(), false, false};
    ssh_key privateKey = nullptr;
    if (ssh_pki_import_privkey_file(path.constData(), nullptr, &CSFTPClient::ProvidePassphrase, &request, &privateKey)
        != SSH_OK) {
        LogA(1, "[FTP] Failed to get private key from file: %s [%s]", path.constData(), SshError());
        m_authFailure = !request.asked ? QStringLiteral("The private key %1 could not be read.").arg(ShownFileName(keyFile))
                        : request.given ? QStringLiteral("The private key %1 could not be read: wrong passphrase?").arg(ShownFileName(keyFile))
                                        : QStringLiteral("No passphrase was given for the private key %1.").arg(ShownFileName(keyFile));
        if (request.asked)
            profile->ForgetPassphrase();
        return SSH_AUTH_ERROR;
    }
    ssh_key publicKey = nullptr;
    int result = SSH_AUTH_ERROR;
    if (ssh_pki_export_privkey_to_pubkey(privateKey, &publicKey) == SSH_OK) {
        const auto watch = Watched();
        result = ssh_userauth_try_publickey(m_pSSHSession, nullptr, publicKey);
        if (result == SSH_AUTH_SUCCESS)
            result = ssh_userauth_publickey(m_pSSHSession, nullptr, privateKey);
        ssh_key_free(publicKey);
    }
    ssh_key_free(privateKey);
    if (result == SSH_AUTH_DENIED)
        LogA(1, "[FTP] Failed to authenticate via private key file: %s [%s]", path.constData(), SshError());
    return result;
}

int CSFTPClient::ProvidePassphrase(const char*, char* buffer, size_t length, int, int, void* userdata)
{
    auto* request = static_cast<PassphraseRequest*>(userdata);
    request->asked = true;
    const std::optional<QString> passphrase = request->site->GetPassphrase();
    if (!passphrase || length == 0)
        return -1;
    request->given = true;
    const QByteArray bytes = passphrase->toUtf8();
    if (static_cast<size_t>(bytes.size()) >= length)
        return -1;
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    return 0;
}

int CSFTPClient::AuthenticatePassword()
{
    const QByteArray password = profile->GetPassword().toUtf8();
    deadline.Answered();   // the time the user took is not the server's
    const int result = Watching([&] { return ssh_userauth_password(m_pSSHSession, nullptr, password.constData()); });
    if (result == SSH_AUTH_DENIED)
        LogA(1, "[FTP] Failed to authenticate via password [%s]", SshError());
    return result;
}

int CSFTPClient::AuthenticateKeyboardInteractive()
{
    QSet<QByteArray> logged;
    QByteArray lastQuestion;
    // The calls are watched, the user's answers are not: a question may wait as long as the user does.
    const auto exchange = [this] { return Watching([this] { return ssh_userauth_kbdint(m_pSSHSession, nullptr, nullptr); }); };
    int result = exchange();
    for (int round = 0; result == SSH_AUTH_INFO; ++round) {
        if (aborted.load())
            return SSH_AUTH_DENIED;
        if (round == MaxQuestionRounds) {
            m_authFailure = QStringLiteral("The server kept asking after %1 rounds of questions (the last: \"%2\").")
                                .arg(MaxQuestionRounds)
                                .arg(QString::fromUtf8(lastQuestion).trimmed());
            return SSH_AUTH_DENIED;
        }
        const int prompts = ssh_userauth_kbdint_getnprompts(m_pSSHSession);
        for (int i = 0; i < prompts; ++i) {
            char echo = 0;
            const char* text = ssh_userauth_kbdint_getprompt(m_pSSHSession, static_cast<unsigned>(i), &echo);
            const QByteArray prompt(text ? text : "");
            lastQuestion = prompt;
            if (!logged.contains(prompt)) {
                logged.insert(prompt);
                LogA(3, "[FTP] Got prompt string from server: \"%s\"", prompt.constData());
            }
            // The password goes only where it is asked for; any other question is the user's to answer.
            std::optional<QString> answer;
            if (prompt.toLower().contains("password")) {
                const QString password = profile->GetPassword();
                if (!password.isEmpty())
                    answer = password;
            } else {
                answer = profile->AskServerQuestion(QString::fromUtf8(prompt).trimmed(), echo != 0);
            }
            if (!answer) {
                m_authFailure = QStringLiteral("No answer was given to the server's question \"%1\".")
                                    .arg(QString::fromUtf8(prompt).trimmed());
                return SSH_AUTH_DENIED;
            }
            ssh_userauth_kbdint_setanswer(m_pSSHSession, static_cast<unsigned>(i), answer->toUtf8().constData());
        }
        deadline.Answered();   // the time the user took is not the server's
        result = exchange();
    }
    if (result == SSH_AUTH_DENIED)
        LogA(3, "[FTP] Keyboard interactive authentication denied.");
    return result;
}

int CSFTPClient::Disconnect()
{
    // Before the library closes the socket: no other file may be taken for it.
    m_watchdog.WatchIdle(-1);
    // A stopped session, or one whose connection is lost, says no goodbye: nothing waits on the server.
    if (const int fd = Socket(); fd >= 0 && (aborted.load() || m_watchdog.LastCut() != SshCallWatchdog::Cut::None))
        shutdown(fd, SHUT_RDWR);
    {
        const auto watch = Watched();
        if (m_pSFTPSession) {
            sftp_free(m_pSFTPSession);
            m_pSFTPSession = nullptr;
        }
        if (m_pSSHSession)
            ssh_disconnect(m_pSSHSession);
    }
    if (m_pSSHSession) {
        ssh_free(m_pSSHSession);
        m_pSSHSession = nullptr;
    }
    connected.store(false);
    return 0;
}

int CSFTPClient::ListDirectory(const QString& remoteDirectory, FileObjectList& out)
{
    if (!m_pSFTPSession)
        return FailSftp();
    const auto watch = Watched();
    const QByteArray directory = FileNameToBytes(remoteDirectory);
    sftp_dir dir = sftp_opendir(m_pSFTPSession, directory.constData());
    if (!dir) {
        LogA(1, "[FTP] Failed to opened directory: %s [%s]", directory.constData(), SftpError());
        return FailSftp();
    }
    const QString prefix = remoteDirectory.endsWith(u'/') ? remoteDirectory : remoteDirectory + u'/';
    while (!aborted.load()) {
        sftp_attributes entry = sftp_readdir(m_pSFTPSession, dir);
        if (!entry)
            break;
        m_watchdog.Answered();
        const QString name = FileNameFromBytes(QByteArray(entry->name ? entry->name : ""));
        if (name != u"." && name != u"..") {
            if (!IsSafeListingName(name)) {
                LogA(1, "[FTP] Dropped a listing entry with an unusable name: %s", entry->name ? entry->name : "");
            } else {
                auto node = std::make_unique<FileObject>(QStringLiteral("/"));
                node->name = name;
                node->path = prefix + name;
                node->size = static_cast<int64_t>(std::min<uint64_t>(entry->size, INT64_MAX));
                const int64_t mtime = entry->mtime64 ? static_cast<int64_t>(entry->mtime64) : entry->mtime;
                const int64_t atime = entry->atime64 ? static_cast<int64_t>(entry->atime64) : entry->atime;
                node->lastWriteTime = UnixTimeToFileTime(mtime);
                node->lastAccessTime = UnixTimeToFileTime(atime);
                node->creationTime = entry->createtime ? UnixTimeToFileTime(static_cast<int64_t>(entry->createtime))
                                                       : node->lastAccessTime;
                if (entry->type == SSH_FILEXFER_TYPE_REGULAR) {
                    node->SetType(FileObject::File);
                } else if (entry->type == SSH_FILEXFER_TYPE_DIRECTORY) {
                    node->SetType(FileObject::Directory);
                } else if (entry->type == SSH_FILEXFER_TYPE_SYMLINK) {
                    const QByteArray linkPath = FileNameToBytes(node->path);
                    sftp_attributes target = sftp_stat(m_pSFTPSession, linkPath.constData());
                    m_watchdog.Answered();
                    if (target) {
                        if (target->type == SSH_FILEXFER_TYPE_REGULAR)
                            node->SetType(FileObject::LinkToFile);
                        else if (target->type == SSH_FILEXFER_TYPE_DIRECTORY)
                            node->SetType(FileObject::LinkToDirectory);
                        sftp_attributes_free(target);
                    }
                }
                out.push_back(std::move(node));
            }
        }
        sftp_attributes_free(entry);
    }
    // A listing that ended early is no listing: the folder would show with entries missing.
    const bool whole = sftp_dir_eof(dir) != 0;
    if (!whole)
        LogA(1, "[FTP] Failed to list directory: %s [%s]", directory.constData(), SftpError());
    if (sftp_closedir(dir) != SSH_NO_ERROR)
        LogA(1, "[FTP] Failed to close directory: %s [%s]", directory.constData(), SftpError());
    if (!whole && (aborted.load() || ConnectionLost())) {
        out.clear();
        return FailSftp();
    }
    return static_cast<int>(out.size());
}

std::optional<QByteArray> CSFTPClient::ResolveLinks(const QByteArray& remotePath)
{
    QByteArray path = remotePath;
    for (int hop = 0;; ++hop) {
        sftp_attributes attributes = sftp_lstat(m_pSFTPSession, path.constData());
        const bool found = attributes != nullptr;
        const bool link = found && attributes->type == SSH_FILEXFER_TYPE_SYMLINK;
        sftp_attributes_free(attributes);
        if (!link && (found || hop == 0))
            return path;
        char* target = link && hop < MaxLinkHops ? sftp_readlink(m_pSFTPSession, path.constData()) : nullptr;
        if (!target)
            break;
        // A link is written through: its target gets the new content and the link stays.
        const QString folder = FileNameFromBytes(path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1)));
        path = FileNameToBytes(FtpResolvePath(FileNameFromBytes(QByteArray(target)), folder));
        ssh_string_free_char(target);
    }
    // Never the link replaced by a file, nor a guess at where a target the server does not show lies.
    LogA(3, "[FTP] %s is a link to %s, which the server does not show: not uploaded [%s]", remotePath.constData(),
         path.constData(), SftpError());
    return std::nullopt;
}

bool CSFTPClient::WriteRemoteFile(const QByteArray& remotePath, QFile& local, bool* opened)
{
    sftp_file remote = sftp_open(m_pSFTPSession, remotePath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0664);
    if (opened)
        *opened = remote != nullptr;
    if (!remote) {
        LogA(1, "[FTP] Failed to open server file: %s [%s]", remotePath.constData(), SftpError());
        return false;
    }
    std::vector<char> block(SftpBlockSize);
    uint64_t done = 0;
    uint64_t handed = 0;
    bool failed = false;
    m_handedWhole = false;
    while (!aborted.load()) {
        const qint64 got = local.read(block.data(), static_cast<qint64>(block.size()));
        if (got == 0)
            break;
        if (got < 0) {
            failed = true;
            break;
        }
        handed += static_cast<uint64_t>(got);
        m_handedWhole = handed == static_cast<uint64_t>(local.size());
        const ssize_t written = sftp_write(remote, block.data(), static_cast<size_t>(got));
        m_watchdog.Answered();
        if (written != got) {
            LogA(1, "[FTP] Failed to write data to server file: %s [%s]", remotePath.constData(), SftpError());
            failed = true;
            break;
        }
        done += static_cast<uint64_t>(got);
        ReportTransferDone(done);
    }
    const bool closed = sftp_close(remote) == SSH_NO_ERROR;
    return closed && !failed && !aborted.load();
}

bool CSFTPClient::WrittenWholeAfterCut(const QByteArray& remotePath, qint64 size)
{
    const SshCallWatchdog::Cut cut = m_watchdog.LastCut();
    if (!m_handedWhole || aborted.load() || cut != SshCallWatchdog::Cut::TimedOut || !m_watchdog.CutWithAllTaken())
        return false;
    LogA(3, "[FTP] The server acknowledged every byte of %s but did not answer: its size is read on a new connection",
         remotePath.constData());
    // The check is a step of its own: the server's system answered to the end.
    deadline.Answered();
    const std::optional<bool> renames = m_renamesAllowed;
    bool whole = false;
    m_greetingWithinMs = CheckGreetingMs(static_cast<int>(m_timeout.count()));
    const bool reconnected = Connect() == 0;
    m_greetingWithinMs = 0;
    // The upload's watch goes on with the new connection.
    m_watchdog.Follow(Socket());
    if (reconnected) {
        m_renamesAllowed = renames;
        const auto stored = [&]() -> std::optional<int64_t> {
            const auto watch = Watched();
            sftp_attributes attributes = m_pSFTPSession ? sftp_stat(m_pSFTPSession, remotePath.constData()) : nullptr;
            const std::optional<int64_t> found = attributes ? std::optional<int64_t>(static_cast<int64_t>(attributes->size))
                                                            : std::nullopt;
            sftp_attributes_free(attributes);
            return found;
        };
        // A server still writing what it received grows the file: only a time-out in which it does not
        // ends the check.
        whole = WrittenFileWatch::UntilWhole(size, static_cast<int>(m_timeout.count()), stored,
                                             [&] { return !aborted.load() && !ConnectionLost(); }, [&] { deadline.Answered(); });
    }
    if (whole) {
        LogA(3, "[FTP] The server holds the whole of %s", remotePath.constData());
        return true;
    }
    // What the check met is not why the upload failed: the session stays cut as the time-out left it.
    ClearConnectFailure();
    m_watchdog.Follow(-1);
    Disconnect();
    m_watchdog.Recall(cut);
    return false;
}

bool CSFTPClient::ReplaceWith(const QByteArray& temporary, const QByteArray& target, QFile& local, bool& temporaryDone)
{
    if (sftp_rename(m_pSFTPSession, temporary.constData(), target.constData()) == SSH_OK)
        return true;
    // Cut off before the answer: the server may have carried the rename out.
    replaceUnanswered.store(aborted.load() || ConnectionLost());
    // SFTP version 3 servers refuse to rename over an existing file: move the old one aside first.
    const QByteArray aside = FileNameToBytes(UploadTemporaryPath(FileNameFromBytes(target)));
    if (sftp_rename(m_pSFTPSession, target.constData(), aside.constData()) == SSH_OK) {
        if (sftp_rename(m_pSFTPSession, temporary.constData(), target.constData()) != SSH_OK) {
            replaceUnanswered.store(aborted.load() || ConnectionLost());
            sftp_rename(m_pSFTPSession, aside.constData(), target.constData());
            return false;
        }
        NoteTemporary(aside, DeleteTemporary(aside));
        return true;
    }
    // No renames at all: the target is written directly, but only once the copy on the server is known
    // whole.
    sftp_attributes stored = sftp_stat(m_pSFTPSession, temporary.constData());
    const bool whole = stored && stored->size == static_cast<uint64_t>(local.size());
    sftp_attributes_free(stored);
    if (!whole || aborted.load() || !local.seek(0)) {
        LogA(3, "[FTP] The server refused to rename %s over %s [%s]", temporary.constData(), target.constData(),
             SftpError());
        return false;
    }
    LogA(3, "[FTP] The server refused to rename %s over %s: it is written directly", temporary.constData(),
         target.constData());
    m_renamesAllowed = false;
    // The copy has done its part (the local file holds the same): it goes while the connection surely
    // stands, before the write, so a write cut off or stopped leaves no second file behind.
    temporaryDone = true;
    NoteTemporary(temporary, DeleteTemporary(temporary));
    return m_pSFTPSession && !ConnectionLost()
           && (WriteRemoteFile(target, local, &m_writingInPlace) || WrittenWholeAfterCut(target, local.size()));
}

bool CSFTPClient::MayRename(const QByteArray& existing)
{
    if (!m_renamesAllowed) {
        const QByteArray absent = FileNameToBytes(UploadTemporaryPath(FileNameFromBytes(existing)));
        // A server that may rename finds nothing to move; only a refusal of the right itself says no.
        m_renamesAllowed = sftp_rename(m_pSFTPSession, absent.constData(), absent.constData()) == SSH_OK
                           || sftp_get_error(m_pSFTPSession) != SSH_FX_PERMISSION_DENIED;
        if (!*m_renamesAllowed)
            LogA(3, "[FTP] The account may not rename: files are written in place for the rest of the session");
    }
    return *m_renamesAllowed;
}

int CSFTPClient::UploadFile(const QString& localPath, const QString& remotePath)
{
    FailOperation(QString());
    m_writingInPlace = false;
    if (!m_pSFTPSession)
        return FailSftp();
    // Opened by the name's bytes: a cache copy of a remote file whose name is not UTF-8 is read too.
    QFile file(localPath);
    if (QString reason; !OpenRegularFile(file, reason)) {
        LogA(1, "[FTP] Failed to open local file: %s [%s]", localPath.toUtf8().constData(), reason.toUtf8().constData());
        return FailOperation(QStringLiteral("Cannot read %1: %2").arg(ShownFileName(localPath), reason));
    }
    ReportTransferTotal(static_cast<uint64_t>(file.size()));
    const auto watch = Watched();
    // A link is written through: its target gets the new content and the link stays.
    const std::optional<QByteArray> resolved = ResolveLinks(FileNameToBytes(remotePath));
    if (!resolved) {
        if (aborted.load() || ConnectionLost())
            return FailSftp();
        return FailOperation(QStringLiteral("it is a link whose target the server does not show"));
    }
    const QByteArray& target = *resolved;
    if (target != FileNameToBytes(remotePath))
        LogA(3, "[FTP] %s is a link: the upload goes to %s", remotePath.toUtf8().constData(), target.constData());
    // The new file keeps the permission bits of the one it replaces, not the server's default for new
    // files; set-id bits do not carry over to new content, as a write drops them.
    std::optional<uint32_t> mode;
    if (sftp_attributes old = sftp_stat(m_pSFTPSession, target.constData())) {
        if (old->type == SSH_FILEXFER_TYPE_REGULAR && (old->flags & SSH_FILEXFER_ATTR_PERMISSIONS))
            mode = old->permissions & 0777;
        sftp_attributes_free(old);
    }
    m_watchdog.Answered();
    // Asked before the first upload of the session, a new file's too: a temporary copy on an account that
    // may neither rename nor delete would stay for good. Such an account has its files written in place.
    const bool mayRename = MayRename(target);
    if (aborted.load() || ConnectionLost())
        return FailTransfer("upload", remotePath);
    // Refused before it was opened, the file on the server is as it was.
    if (!mayRename) {
        return WriteRemoteFile(target, file, &m_writingInPlace) || WrittenWholeAfterCut(target, file.size())
                   ? 0
                   : FailTransfer("upload", remotePath);
    }
    const QByteArray temporary = FileNameToBytes(UploadTemporaryPath(FileNameFromBytes(target)));
    const bool written = WriteRemoteFile(temporary, file) || WrittenWholeAfterCut(temporary, file.size());
    if (written && mode && sftp_chmod(m_pSFTPSession, temporary.constData(), *mode) != SSH_OK)
        LogA(3, "[FTP] The server did not set mode %o on %s [%s]", *mode, target.constData(), SftpError());
    m_watchdog.Answered();
    bool temporaryDone = false;
    if (!written || aborted.load() || !ReplaceWith(temporary, target, file, temporaryDone)) {
        FailSftp();
        const QString why = OperationFailure();
        if (!temporaryDone)
            NoteTemporary(temporary, DeleteTemporary(temporary));
        return aborted.load() ? FailTransfer("upload", remotePath) : FailOperation(why);
    }
    return 0;
}

int CSFTPClient::DownloadFile(const QString& localPath, const QString& remotePath)
{
    FailOperation(QString());
    if (!m_pSFTPSession)
        return FailSftp();
    Platform::AtomicFile file(localPath);
    if (!OpenDownloadTarget(file, localPath))
        return -1;
    const QByteArray path = FileNameToBytes(remotePath);
    const auto watch = Watched();
    sftp_file remote = sftp_open(m_pSFTPSession, path.constData(), O_RDONLY, 0);
    if (!remote) {
        LogA(3, "[FTP] Failed to open server file: %s [%s]", path.constData(), SftpError());
        file.Cancel();
        return FailSftp();
    }
    QString why;   // of a failure in the loop
    std::optional<uint64_t> announced;
    if (sftp_attributes attributes = sftp_fstat(remote)) {
        ReportTransferTotal(attributes->size);
        if (attributes->flags & SSH_FILEXFER_ATTR_SIZE)
            announced = attributes->size;
        sftp_attributes_free(attributes);
    }
    std::vector<char> block(SftpBlockSize);
    std::deque<uint32_t> inFlight;
    // Takes the replies of the requests still in flight, so none is left queued in the session.
    const auto drain = [&] {
        for (const uint32_t id : inFlight)
            (void)sftp_async_read(remote, block.data(), static_cast<uint32_t>(block.size()), id);
        inFlight.clear();
    };
    uint64_t done = 0;
    bool failed = false;
    bool atEnd = false;
    for (;;) {
        if (aborted.load()) {
            failed = true;
            break;
        }
        // Several reads in flight: one round trip per block would bound the speed by the latency.
        while (!atEnd && inFlight.size() < SftpReadsInFlight) {
            const int id = sftp_async_read_begin(remote, static_cast<uint32_t>(block.size()));
            if (id < 0)
                break;
            inFlight.push_back(static_cast<uint32_t>(id));
        }
        if (inFlight.empty()) {
            failed = !atEnd;
            if (failed) {
                LogA(3, "[FTP] Failed to read data from server file: %s [%s]", path.constData(), SftpError());
                why = QString::fromUtf8(SftpError());
            }
            break;
        }
        const uint32_t id = inFlight.front();
        inFlight.pop_front();
        const int got = sftp_async_read(remote, block.data(), static_cast<uint32_t>(block.size()), id);
        m_watchdog.Answered();
        if (got == 0) {
            if (done == 0)
                LogA(3, "[FTP] Zero length server file: %s", path.constData());
            atEnd = true;
            drain();
            break;
        }
        if (got < 0) {
            LogA(3, "[FTP] Failed to read data from server file: %s [%s]", path.constData(), SftpError());
            why = QString::fromUtf8(SftpError());
            failed = true;
            break;
        }
        errno = 0;
        if (file.Device().write(block.data(), got) != got) {
            const QString reason = Platform::LastFailureOf(file.Device());
            LogA(1, "[FTP] Failed to write data to local file: %s, error: %s", localPath.toUtf8().constData(),
                 reason.toUtf8().constData());
            why = QStringLiteral("Cannot write %1: %2").arg(ShownFileName(localPath), reason);
            failed = true;
            break;
        }
        done += static_cast<uint64_t>(got);
        ReportTransferDone(done);
        if (static_cast<size_t>(got) < block.size()) {
            // A short block: the requests behind it asked for the wrong offsets; ask again from here.
            drain();
            sftp_seek64(remote, done);
        }
    }
    drain();
    sftp_close(remote);
    if (!failed && announced && done != *announced) {
        why = QStringLiteral("the download ended after %1 of %2 bytes: the local copy is kept.").arg(done).arg(*announced);
        failed = true;
    }
    if (failed) {
        file.Cancel();
        if (aborted.load())
            return FailTransfer("download", remotePath);
        return ConnectionLost() ? FailSftp() : FailOperation(why);
    }
    return CommitDownload(file, localPath);
}

int CSFTPClient::PathCall(const QString& remotePath, const char* what, int (*call)(sftp_session, const char*))
{
    const QByteArray path = FileNameToBytes(remotePath);
    const auto watch = Watched();
    if (!m_pSFTPSession || call(m_pSFTPSession, path.constData()) != SSH_OK) {
        LogA(1, "[FTP] Failed %s: %s [%s]", what, path.constData(), SftpError());
        return FailSftp();
    }
    return 0;
}

int CSFTPClient::DeleteFile(const QString& remotePath)
{
    return PathCall(remotePath, "delete file", sftp_unlink);
}

int CSFTPClient::MakeDirectory(const QString& remotePath)
{
    return PathCall(remotePath, "make directory",
                    [](sftp_session session, const char* path) { return sftp_mkdir(session, path, 0775); });
}

int CSFTPClient::RemoveDirectory(const QString& remotePath)
{
    return PathCall(remotePath, "remove directory", sftp_rmdir);
}

int CSFTPClient::Rename(const QString& oldPath, const QString& newPath)
{
    const QByteArray from = FileNameToBytes(oldPath);
    const QByteArray to = FileNameToBytes(newPath);
    const auto watch = Watched();
    if (!m_pSFTPSession || sftp_rename(m_pSFTPSession, from.constData(), to.constData()) != SSH_OK) {
        LogA(1, "[FTP] Failed rename from: %s to: %s [%s]", from.constData(), to.constData(), SftpError());
        return FailSftp();
    }
    return 0;
}

int CSFTPClient::ChangeDirectory(const QString& remoteDirectory)
{
    const QByteArray path = FileNameToBytes(remoteDirectory);
    const auto watch = Watched();
    sftp_dir dir = m_pSFTPSession ? sftp_opendir(m_pSFTPSession, path.constData()) : nullptr;
    if (!dir) {
        LogA(1, "[FTP] Failed change to directory: %s [%s]", path.constData(), SftpError());
        return FailSftp();
    }
    if (sftp_closedir(dir) != SSH_NO_ERROR)
        LogA(1, "[FTP] Failed to close directory: %s [%s]", path.constData(), SftpError());
    return 0;
}
