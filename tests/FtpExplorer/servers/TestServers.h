// Real servers for the remote-file tests: started on 127.0.0.1 by the test and stopped by it.
#pragma once

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace TestServers {

inline QString ScriptPath(const QString& name)
{
    return QStringLiteral(QUILLDEX_SOURCE_DIR "/tests/FtpExplorer/servers/") + name;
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

} // namespace TestServers
