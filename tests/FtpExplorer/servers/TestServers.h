// Real servers for the remote-file tests and benchmarks: started on 127.0.0.1 by the program and
// stopped by it.
#pragma once

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "tests/support/UiWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <pwd.h>
#include <signal.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TestServers {

inline QString ScriptPath(const QString& name)
{
#ifdef QUILLDEX_SOURCE_DIR
    const QString source = QStringLiteral(QUILLDEX_SOURCE_DIR);
#else
    const QString source = QDir::currentPath();   // the benchmarks run from the source tree
#endif
    return source + QStringLiteral("/tests/FtpExplorer/servers/") + name;
}

// The system's Python, which has the Debian server packages (a PATH python may not).
inline QString Python()
{
    return QStringLiteral("/usr/bin/python3");
}

// A server program that prints its port on its first output line.
class ServerProcess {
public:
    ServerProcess(const QString& program, const QStringList& arguments)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return;
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(200);
        m_port = m_process.readLine().trimmed().toInt();
        if (m_port == 0)
            m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
    }
    ~ServerProcess()
    {
        Signal(SIGCONT);
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return m_port; }
    const QString& Error() const { return m_error; }
    // The server's process id, for a signal sent from another thread.
    pid_t Pid() const { return static_cast<pid_t>(m_process.processId()); }
    // Sends a signal to the server: SIGSTOP makes a server that keeps its connections but never
    // answers, SIGCONT wakes it, SIGKILL makes one that has gone.
    void Signal(int signal)
    {
        if (m_process.processId() > 0)
            ::kill(static_cast<pid_t>(m_process.processId()), signal);
        if (signal == SIGKILL)
            m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// Runs a program to its end; true when it exited with 0.
inline bool Run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A CA with server certificates signed by it (localhost and 127.0.0.1; another host name; expired),
// and a self-signed one, made for this run with openssl.
struct Certificates {
    QTemporaryDir dir;
    bool ok = false;

    Certificates()
    {
        const QString d = dir.path();
        const QString openssl = QStringLiteral("openssl");
        ok = Run(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.crt", "-subj",
                           "/CN=QdxTestCA", "-days", "2"}, d)
             && Signed("srv", "localhost", "subjectAltName=DNS:localhost,IP:127.0.0.1", "2")
             && Signed("other", "other.test", "subjectAltName=DNS:other.test", "2")
             && Signed("expired", "localhost", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-1")
             && Run(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "self.key", "-out", "self.crt",
                              "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-days", "2"}, d);
    }

    bool Signed(const char* name, const char* cn, const char* san, const char* days)
    {
        const QString d = dir.path();
        const QString n = QString::fromLatin1(name);
        QFile ext(dir.filePath(n + QStringLiteral(".ext")));
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        ext.write(QByteArray(san) + '\n');
        ext.close();
        return Run(QStringLiteral("openssl"), {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", n + ".key", "-out",
                                               n + ".csr", "-subj", QStringLiteral("/CN=") + QString::fromLatin1(cn)}, d)
               && Run(QStringLiteral("openssl"), {"x509", "-req", "-in", n + ".csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                                                  "-CAcreateserial", "-days", QString::fromLatin1(days), "-extfile",
                                                  n + ".ext", "-out", n + ".crt"}, d);
    }

    QString File(const QString& name) const { return dir.filePath(name); }
};

// Collects the log lines written while alive.
class LogLines {
public:
    LogLines() : m_debug(DebugMode)
    {
        DebugMode = true;   // failures are logged below level 3
        SetLogLineSink([this](int, const QString& line) { m_lines.append(line); });
    }
    ~LogLines()
    {
        SetLogLineSink(nullptr);
        DebugMode = m_debug;
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    bool Contains(const QString& text) const
    {
        for (const QString& line : m_lines) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    const QStringList& Lines() const { return m_lines; }

private:
    bool m_debug;
    QStringList m_lines;
};

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The connections of this process to the port, in the kernel's state numbers (/proc/net/tcp: 1 established,
// 8 waiting for its own close after the peer's).
enum TcpState { Established = 1, CloseWait = 8 };
inline std::vector<int> ConnectionStatesTo(int port)
{
    std::vector<int> states;
    const QList<QByteArray> lines = ReadAll(QStringLiteral("/proc/net/tcp")).split('\n');
    for (const QByteArray& line : lines.mid(1)) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4)
            continue;
        bool ok = false;
        if (fields[2].mid(fields[2].indexOf(':') + 1).toInt(&ok, 16) == port && ok)
            states.push_back(fields[3].toInt(nullptr, 16));
    }
    return states;
}

inline QByteArray AllByteValues()
{
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data.append(static_cast<char>(i));
    return data + "\r\n\n\r" + data;
}

// Uploads the file and aborts the client from another thread once the first progress shows; the
// upload's result.
inline int UploadAbortedMidway(CFTPClient& client, const QString& localPath, const QString& remotePath)
{
    TransferProgress progress;
    m_pActiveTransTask = &progress;
    std::thread aborter([&] {
        while (progress.percent.load() == 0)
            std::this_thread::yield();
        client.Abort();
    });
    const int result = client.UploadFile(localPath, remotePath);
    aborter.join();
    m_pActiveTransTask = nullptr;
    return result;
}

inline int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// True once something accepts connections on the port of 127.0.0.1; false when the server ended or the
// generous bound ran out first.
inline bool WaitForListener(const QProcess& process, int port)
{
    bool listening = false;
    UiWait::PollUntil([&] {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        listening = probe.waitForConnected(1000);
        return listening || process.state() != QProcess::Running;
    }, 60000);
    return listening;
}

// The local user that vsftpd and sshd log in, and its password. Runs side by side on one machine share
// the password, so that none changes it under another's logins: the first one places a fresh password in a
// file only root reads, in /run, which goes at the next boot; the account that outlives the runs keeps a
// password nobody else knows. Without that folder each run has its own.
inline const char* const TestUser = "qdxtest";

inline const QString& TestPassword()
{
    static const QString password = [] {
        const QString shared = QStringLiteral("/run/quilldex-test-user.password");
        const QByteArray fresh = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
        // Written whole under a name of its own, then linked to the shared name: readers never see a part.
        const QString draft = shared + u'.' + QString::number(QCoreApplication::applicationPid());
        QFile file(draft);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
            const bool written = file.write(fresh) == fresh.size();
            file.close();
            if (written)
                (void)::link(QFile::encodeName(draft).constData(), QFile::encodeName(shared).constData());
            QFile::remove(draft);
        }
        QFile kept(shared);
        const QByteArray known = kept.open(QIODevice::ReadOnly) ? kept.readAll().trimmed() : QByteArray();
        return QString::fromLatin1(known.isEmpty() ? fresh : known);
    }();
    return password;
}

// Makes the local user when missing and sets its password (root only). Programs that may run at the
// same time as the tests name a user of their own.
inline bool EnsureTestUser(const char* user = TestUser)
{
    if (!getpwnam(user) && !Run(QStringLiteral("useradd"), {"-m", "-s", "/bin/sh", user}, QStringLiteral("/")))
        return false;
    QProcess chpasswd;
    chpasswd.start(QStringLiteral("chpasswd"), {});
    chpasswd.write(QByteArray(user) + ":" + TestPassword().toLatin1() + "\n");
    chpasswd.closeWriteChannel();
    return chpasswd.waitForFinished(10000) && chpasswd.exitCode() == 0;
}

inline QString TestUserHome(const char* user = TestUser)
{
    const passwd* entry = getpwnam(user);
    return entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

// A daemon run in the foreground on a port of 127.0.0.1, in a process group of its own so that
// stopping it also ends the sessions it forked.
class Daemon {
public:
    Daemon() : m_port(FreePort()) {}
    ~Daemon() { Stop(); }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    // Kills the daemon and every session it forked, at once: its process group, and the descendants
    // that left it.
    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning || m_process.processId() <= 0)
            return;
        Kill(static_cast<pid_t>(m_process.processId()));
        m_process.waitForFinished(3000);
    }
    // The daemon's process id, 0 when it is not running.
    pid_t Pid() const { return m_process.state() == QProcess::NotRunning ? 0 : static_cast<pid_t>(m_process.processId()); }
    // Kills a daemon and its sessions from any thread; Stop() then reaps it.
    static void Kill(pid_t server)
    {
        const std::vector<pid_t> sessions = Descendants(server);
        ::kill(-server, SIGKILL);
        for (const pid_t pid : sessions)
            ::kill(pid, SIGKILL);
    }

    bool Ready() const { return m_ready; }
    QString Output() { return QString::fromLocal8Bit(m_process.readAll()); }
    int Port() const { return m_port; }

protected:
    void Start(const QString& program, const QStringList& arguments)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setChildProcessModifier([] { setsid(); });
        m_process.start(program, arguments);
        m_process.waitForStarted(30000);
        m_ready = WaitForListener(m_process, m_port);
    }

private:
    // Every process below the given one, from /proc.
    static std::vector<pid_t> Descendants(pid_t root)
    {
        std::vector<std::pair<pid_t, pid_t>> parents;  // pid, parent
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            if (!number)
                continue;
            const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
            const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1)
                parents.emplace_back(pid, fields[1].toInt());
        }
        std::vector<pid_t> found{root};
        for (size_t i = 0; i < found.size(); ++i)
            for (const auto& [pid, parent] : parents)
                if (parent == found[i])
                    found.push_back(pid);
        found.erase(found.begin());
        return found;
    }

    QProcess m_process;
    int m_port;
    bool m_ready = false;
};

// vsftpd logging in local users: plain FTP, or TLS required (explicit or implicit) with data
// connections that must resume the control connection's session. An empty folder keeps the user's home;
// bytesPerSecond above 0 slows every transfer down to that rate.
class Vsftpd : public Daemon {
public:
    enum Mode { Plain, ExplicitTls, ImplicitTls };

    Vsftpd(const QTemporaryDir& dir, const QString& name, const Certificates& certs, Mode mode,
           const QString& folder = QString(), int bytesPerSecond = 0)
    {
        QDir().mkpath(QStringLiteral("/var/run/vsftpd/empty"));
        const QString conf = dir.filePath(name + QStringLiteral(".conf"));
        QByteArray text = "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nbackground=NO\n"
                          "anonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\n"
                          "pasv_address=127.0.0.1\nport_enable=YES\nconnect_from_port_20=NO\n"
                          "secure_chroot_dir=/var/run/vsftpd/empty\nseccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                          "pam_service_name=vsftpd\n";
        if (mode != Plain) {
            text += "ssl_enable=YES\nforce_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
                    "require_ssl_reuse=YES\nssl_ciphers=HIGH\n";
            text += "rsa_cert_file=" + certs.File(QStringLiteral("srv.crt")).toUtf8() + '\n';
            text += "rsa_private_key_file=" + certs.File(QStringLiteral("srv.key")).toUtf8() + '\n';
        }
        if (mode == ImplicitTls)
            text += "implicit_ssl=YES\n";
        if (!folder.isEmpty())
            text += "local_root=" + folder.toUtf8() + '\n';
        if (bytesPerSecond > 0)
            text += "local_max_rate=" + QByteArray::number(bytesPerSecond) + '\n';
        text += "listen_port=" + QByteArray::number(Port()) + '\n';
        text += "vsftpd_log_file=" + dir.filePath(name + QStringLiteral(".log")).toUtf8() + "\nlog_ftp_protocol=YES\n";
        WriteFile(conf, text);
        Start(QStringLiteral("vsftpd"), {conf});
    }
};

// OpenSSH's sshd serving SFTP to local users with password login, with a host key made for the run;
// Fingerprint() is its "SHA256:..." text.
class Sshd : public Daemon {
public:
    explicit Sshd(const QTemporaryDir& dir)
    {
        QDir().mkpath(QStringLiteral("/run/sshd"));
        const QString key = dir.filePath(QStringLiteral("sshd_hostkey"));
        if (!Run(QStringLiteral("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f", key}, dir.path()))
            return;
        QProcess keygen;
        keygen.start(QStringLiteral("ssh-keygen"), {"-l", "-f", key + QStringLiteral(".pub")});
        keygen.waitForFinished(10000);
        m_fingerprint = QString::fromLatin1(keygen.readAllStandardOutput()).section(u' ', 1, 1);
        const QString conf = dir.filePath(QStringLiteral("sshd_config"));
        WriteFile(conf, "ListenAddress 127.0.0.1\nPort " + QByteArray::number(Port()) + "\nHostKey " + key.toUtf8()
                            + "\nPidFile " + dir.filePath(QStringLiteral("sshd.pid")).toUtf8()
                            + "\nSubsystem sftp internal-sftp\nStrictModes no\nUsePAM yes\nPasswordAuthentication yes\n"
                              "KbdInteractiveAuthentication no\n");
        Start(QStringLiteral("/usr/sbin/sshd"), {"-D", "-e", "-f", conf});
    }

    const QString& Fingerprint() const { return m_fingerprint; }

private:
    QString m_fingerprint;
};

} // namespace TestServers
