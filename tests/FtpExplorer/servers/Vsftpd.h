// vsftpd for the tests: FTP over TLS on 127.0.0.1, logging in a local test user, in a process group of
// its own so that stopping it also ends the sessions it forked.
#pragma once

#include "tests/FtpExplorer/servers/TestServers.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUuid>
#include <pwd.h>
#include <vector>
#include <signal.h>
#include <unistd.h>

namespace TestServers {

inline const char* const TestUser = "qdxtest";

// A fresh password each run: the account outlives the test, its password is known to nobody after it.
inline const QString& TestPassword()
{
    static const QString password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return password;
}

inline int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The local user vsftpd logs in; made when missing (root only).
inline bool EnsureTestUser()
{
    if (!getpwnam(TestUser)
        && !Run(QStringLiteral("useradd"), {"-m", "-s", "/bin/sh", TestUser}, QStringLiteral("/")))
        return false;
    QProcess chpasswd;
    chpasswd.start(QStringLiteral("chpasswd"), {});
    chpasswd.write(QByteArray(TestUser) + ":" + TestPassword().toLatin1() + "\n");
    chpasswd.closeWriteChannel();
    return chpasswd.waitForFinished(10000) && chpasswd.exitCode() == 0;
}

inline QString TestUserHome()
{
    const passwd* entry = getpwnam(TestUser);
    return entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

class Vsftpd {
public:
    // bytesPerSecond above 0 slows every transfer down to that rate.
    Vsftpd(const QTemporaryDir& dir, const QString& name, const Certificates& certs, bool implicit, int bytesPerSecond = 0)
        : m_port(FreePort())
    {
        QDir().mkpath(QStringLiteral("/var/run/vsftpd/empty"));
        const QString conf = dir.filePath(name + QStringLiteral(".conf"));
        QByteArray text = "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nbackground=NO\n"
                          "anonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\n"
                          "pasv_address=127.0.0.1\nport_enable=YES\nconnect_from_port_20=NO\n"
                          "secure_chroot_dir=/var/run/vsftpd/empty\nseccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                          "pam_service_name=vsftpd\nssl_enable=YES\nforce_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
                          "require_ssl_reuse=YES\nssl_ciphers=HIGH\n";
        text += "listen_port=" + QByteArray::number(m_port) + '\n';
        text += "rsa_cert_file=" + certs.File(QStringLiteral("srv.crt")).toUtf8() + '\n';
        text += "rsa_private_key_file=" + certs.File(QStringLiteral("srv.key")).toUtf8() + '\n';
        text += "vsftpd_log_file=" + dir.filePath(name + QStringLiteral(".log")).toUtf8() + "\nlog_ftp_protocol=YES\n";
        if (implicit)
            text += "implicit_ssl=YES\n";
        if (bytesPerSecond > 0)
            text += "local_max_rate=" + QByteArray::number(bytesPerSecond) + '\n';
        WriteFile(conf, text);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setChildProcessModifier([] { setsid(); });
        m_process.start(QStringLiteral("vsftpd"), {conf});
        m_process.waitForStarted(5000);
        for (int i = 0; i < 50 && m_process.state() == QProcess::Running; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
            if (probe.waitForConnected(100)) {
                m_ready = true;
                break;
            }
            QThread::msleep(100);
        }
    }
    ~Vsftpd() { Stop(); }
    Vsftpd(const Vsftpd&) = delete;
    Vsftpd& operator=(const Vsftpd&) = delete;

    // Kills the server and every session it forked, at once: its own process group, and the
    // descendants that left it.
    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning || m_process.processId() <= 0)
            return;
        const pid_t server = static_cast<pid_t>(m_process.processId());
        const std::vector<pid_t> sessions = Descendants(server);
        ::kill(-server, SIGKILL);
        for (const pid_t pid : sessions)
            ::kill(pid, SIGKILL);
        m_process.waitForFinished(3000);
    }

    bool Ready() const { return m_ready; }
    QString Output() { return QString::fromLocal8Bit(m_process.readAll()); }
    int Port() const { return m_port; }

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

} // namespace TestServers
