// The remote-file client interface.
#include "FtpExplorer/client/FTPClient.h"

#include "FtpExplorer/client/FtpPathUtils.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "core/util/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileNameBytes.h"

#include <QRandomGenerator>
#include <map>

// Shared bookkeeping for the remote clients: why a connect or operation failed, how much of the
// task's time is left, and which temporary uploads still sit on a server. A task begins with
// BeginTask, or BeginRetry for a second run, and the derived client then reports through the Fail
// and Note methods, whose texts the getters copy out under one lock. Leftover temporaries live
// outside the object, in a process-wide map with its own lock, so another session can pick them
// up.
CFTPClient::CFTPClient(std::shared_ptr<FtpSite> site) : profile(std::move(site)) {}

CFTPClient::~CFTPClient() = default;

QString CFTPClient::ConnectFailure() const
{
    // The lock covers the copy made for the caller, so a reader on another thread cannot meet
    // FailConnect halfway through its assignment.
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

int CFTPClient::FailConnectWhenSpent()
{
    // With no time-out running, Spent is false, so this never blocks a connect of a client whose
    // deadline was stopped or started with 0.
    if (!deadline.Spent())
        return 0;
    return FailConnect(QStringLiteral("The connection timed out: the server did not answer within %1 s.")
                           .arg(deadline.TimeoutMs() / 1000.0));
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

void CFTPClient::NoteConnected()
{
    // The flag is set before the observer runs, so an observer that asks IsConnected already gets
    // true.
    connected.store(true);
    if (m_connectedObserver)
        m_connectedObserver();
}

void CFTPClient::BeginTask()
{
    ClearAborted();
    BeginRetry();
}

void CFTPClient::BeginRetry()
{
    // A site value of 30 starts 30000 ms; a missing profile or a value of 0 or less passes 0,
    // which leaves the deadline not running.
    deadline.Start(profile && profile->timeoutSeconds > 0 ? profile->timeoutSeconds * 1000 : 0);
    unanswered.store(false);
    replaceUnanswered.store(false);
    std::lock_guard<std::mutex> lock(m_failureLock);
    m_operationFailure.clear();
    // m_leftTemporaryGoesLater is not reset here, so its value means something only while
    // LeftTemporary is not empty.
    m_leftTemporary.clear();
}

QString CFTPClient::LeftTemporary() const
{
    std::lock_guard<std::mutex> lock(m_failureLock);
    return m_leftTemporary;
}

bool CFTPClient::LeftTemporaryGoesWithNextConnection() const
{
    std::lock_guard<std::mutex> lock(m_failureLock);
    return m_leftTemporaryGoesLater;
}

void CFTPClient::NoteTemporary(const QByteArray& remotePath, TemporaryFate fate)
{
    if (fate == TemporaryFate::Gone)
        return;
    LogA(1, "[FTP] The upload's temporary copy %s is left on the server%s", remotePath.constData(),
         fate == TemporaryFate::Stays ? ": the server would not delete it" : " until the next connection");
    std::lock_guard<std::mutex> lock(m_failureLock);
    m_leftTemporary = FileNameFromBytes(remotePath);
    m_leftTemporaryGoesLater = fate == TemporaryFate::NextConnection;
}

int CFTPClient::FailOperation(const QString& reason)
{
    if (!reason.isEmpty())
        LogW(3, "[FTP] %ls", qUtf16Printable(reason));
    std::lock_guard<std::mutex> lock(m_failureLock);
    // The unanswered flag is left alone: once FailUnanswered has set it, it holds until the next
    // BeginRetry.
    m_operationFailure = reason;
    return -1;
}

int CFTPClient::FailUnanswered(const QString& reason)
{
    unanswered.store(true);
    return FailOperation(reason);
}

namespace {

std::mutex leftoversLock;
// By account: the sessions of every profile that reaches the same server account share them.
std::map<QString, QList<QByteArray>>& Leftovers()
{
    // Callers must hold leftoversLock for as long as they use the returned reference.
    static std::map<QString, QList<QByteArray>> leftovers;
    return leftovers;
}

} // namespace

void CFTPClient::RememberLeftover(const QByteArray& remotePath)
{
    LogA(3, "[FTP] %s is deleted at the next connection", remotePath.constData());
    std::lock_guard<std::mutex> lock(leftoversLock);
    QList<QByteArray>& paths = Leftovers()[profile->Info().Account()];
    if (!paths.contains(remotePath))
        paths.append(remotePath);
}

QList<QByteArray> CFTPClient::TakeLeftovers()
{
    std::lock_guard<std::mutex> lock(leftoversLock);
    const auto it = Leftovers().find(profile->Info().Account());
    if (it == Leftovers().end())
        return {};
    // The list is moved out and its entry erased under one lock, so two sessions connecting at
    // once cannot both get the same paths. The lock is free again on return, which lets the caller
    // pass a path back to RememberLeftover while it walks the list.
    QList<QByteArray> paths = std::move(it->second);
    Leftovers().erase(it);
    return paths;
}

// For "/a/b.txt" the result looks like "/a/.b.txt.0012ab34.part"; without a slash the folder part
// is empty. The name may keep 255 - 15 = 240 bytes of UTF-8, so 100 characters of three bytes each
// are cut to 80. A surrogate pair is removed as two units, never split.
QString UploadTemporaryPath(const QString& remotePath)
{
    const qsizetype slash = remotePath.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : remotePath.left(slash + 1);
    QString name = remotePath.mid(slash + 1);
    // Within the longest name a server takes: a long name is cut at a character's end, and the random
    // part alone keeps the temporary apart from the file and from any other upload's.
    while (name.toUtf8().size() > MaxNameBytes - UploadTemporaryExtraBytes)
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    const QString temp = QStringLiteral(".%1.%2.part").arg(name).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
    return folder + temp;
}

bool CFTPClient::OpenDownloadTarget(Platform::AtomicFile& file, const QString& localPath)
{
    // The folder has to exist before Open, because the temporary file is created beside the
    // target.
    if (FtpCreateParentDirectory(localPath) != 0) {
        FailOperation(QStringLiteral("Cannot make the folder of %1.").arg(ShownFileName(localPath)));
        return false;
    }
    QString reason;
    if (file.Open(reason))
        return true;
    LogA(1, "[FTP] Failed to create local file: %s, error: %s", localPath.toUtf8().constData(), reason.toUtf8().constData());
    FailOperation(QStringLiteral("Cannot write %1: %2").arg(ShownFileName(localPath), reason));
    return false;
}

int CFTPClient::CommitDownload(Platform::AtomicFile& file, const QString& localPath)
{
    QString reason;
    if (file.Commit(reason))
        return 0;
    return FailOperation(QStringLiteral("Cannot write %1: %2").arg(ShownFileName(localPath), reason));
}
