// The remote-file client interface.
#include "FtpExplorer/client/FTPClient.h"

#include "FtpExplorer/client/FtpPathUtils.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"

#include <QRandomGenerator>
#include <QSaveFile>

CFTPClient::CFTPClient(std::shared_ptr<FtpSite> site) : profile(std::move(site)) {}

CFTPClient::~CFTPClient() = default;

QString CFTPClient::ConnectFailure() const
{
    std::lock_guard<std::mutex> lock(m_failureLock);
    return m_connectFailure;
}

int CFTPClient::FailConnect(const QString& reason)
{
    LogW(3, "[FTP] Could not connect to server: %ls", qUtf16Printable(reason));
    std::lock_guard<std::mutex> lock(m_failureLock);
    m_connectFailure = reason;
    return -1;
}

void CFTPClient::ClearConnectFailure()
{
    std::lock_guard<std::mutex> lock(m_failureLock);
    m_connectFailure.clear();
}

QString CFTPClient::OperationFailure() const
{
    std::lock_guard<std::mutex> lock(m_failureLock);
    return m_operationFailure;
}

void CFTPClient::BeginTask()
{
    ClearAborted();
    std::lock_guard<std::mutex> lock(m_failureLock);
    m_operationFailure.clear();
}

int CFTPClient::FailOperation(const QString& reason)
{
    if (!reason.isEmpty())
        LogW(3, "[FTP] %ls", qUtf16Printable(reason));
    std::lock_guard<std::mutex> lock(m_failureLock);
    m_operationFailure = reason;
    return -1;
}

QString UploadTemporaryPath(const QString& remotePath)
{
    const qsizetype slash = remotePath.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : remotePath.left(slash + 1);
    const QString name = remotePath.mid(slash + 1);
    const QString temp = QStringLiteral(".%1.%2.part").arg(name).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
    return folder + temp;
}

bool CFTPClient::OpenDownloadTarget(QSaveFile& file, const QString& localPath)
{
    if (FtpCreateParentDirectory(localPath) != 0) {
        FailOperation(QStringLiteral("Cannot make the folder of %1.").arg(ShownFileName(localPath)));
        return false;
    }
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly))
        return true;
    LogA(1, "[FTP] Failed to create local file: %s, error: %s", localPath.toUtf8().constData(),
         file.errorString().toUtf8().constData());
    FailOperation(QStringLiteral("Cannot write %1: %2").arg(ShownFileName(localPath), file.errorString()));
    return false;
}
