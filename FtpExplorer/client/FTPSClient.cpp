// The remote-file client for FTP, FTPES and FTPS.
#include "FtpExplorer/client/FTPSClient.h"

#include "FtpExplorer/client/FtpPathUtils.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/client/WrittenFileWatch.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <algorithm>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace {

// Links that lead out of their folder are looked up one by one, at most this many a listing; the
// others stay expandable until opened.
constexpr int MaxLinkLookups = 64;

// No reply, or a reply that is none: whether the server did it is not known.
bool IsUnanswered(int engineResult)
{
    return engineResult == FtpNoResponse || engineResult == FtpAborted || engineResult == FtpBadReply;
}

} // namespace

CFTPSClient::CFTPSClient(std::shared_ptr<FtpSite> site) : CFTPClient(std::move(site))
{
    const FTPSiteInfo& info = profile->Info();
    m_engine.SetFTPSMode(info.protocol);
    m_engine.SetPassive(info.connectionMode != 0);
    m_engine.SetTlsHooks(this);
    m_engine.SetAbortFlag(&aborted);
    m_engine.SetDeadline(&deadline);
    m_engine.SetReplyObserver(&CFTPSClient::LogReply);
    m_engine.SetSizeReader([this](const QByteArray& path, int withinMs) { return ReadWrittenSize(path, withinMs); });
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
    if (!caFile.isEmpty() && SSL_CTX_load_verify_locations(context, FileNameToBytes(caFile).constData(), nullptr) != 1) {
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
    // A server that ended the idle session (with a 421, or without a word, or a reset) has closed the
    // connection: the next action connects again rather than failing on it.
    if (!m_engine.DrainPending()) {
        LogA(3, "[FTP] The server closed the idle connection: %s", m_engine.ClosedBecause().toUtf8().constData());
        connected.store(false);
        return -1;
    }
    return m_engine.Noop() != FtpOk && !aborted.load() ? -1 : 0;
}

int CFTPSClient::Connect()
{
    ClearConnectFailure();
    m_renamesAllowed.reset();
    if (FailConnectWhenSpent() != 0)
        return -1;
    const FTPSiteInfo& info = profile->Info();
    // Asked only once the server's certificate has passed and it wants a password.
    const int rc = m_engine.FTPConnect(info.host.toUtf8(), info.port, info.user.toUtf8(),
                                       [this] {
                                           const QByteArray password = profile->GetPassword().toUtf8();
                                           deadline.Answered();   // the time the user took is not the server's
                                           return password;
                                       });
    if (rc != FtpOk) {
        LogA(1, "[FTP] Failed to connect to %s: %s", info.host.toUtf8().constData(),
             m_engine.LastErrorText().toUtf8().constData());
        return FailConnect(ConnectFailureText(rc));
    }
    NoteConnected();
    for (const QByteArray& leftover : TakeLeftovers())
        DeleteTemporary(leftover);
    return 0;
}

CFTPClient::TemporaryFate CFTPSClient::DeleteTemporary(const QByteArray& temporary)
{
    if (m_engine.IsConnected() && m_engine.Delete(temporary) == FtpOk)
        return TemporaryFate::Gone;
    // No answer leaves it to the next connection.
    if (!m_engine.IsConnected()) {
        RememberLeftover(temporary);
        return TemporaryFate::NextConnection;
    }
    // Refused: it was never made or is gone, or the account may not delete it. SIZE needs no data
    // connection, which a stopped upload no longer opens.
    return m_engine.Size(temporary) || m_engine.Entry(temporary) ? TemporaryFate::Stays : TemporaryFate::Gone;
}

QString CFTPSClient::ConnectFailureText(int engineError) const
{
    const QString& detail = m_engine.LastErrorText();
    if (aborted.load())
        return QStringLiteral("The connection was cancelled.");
    switch (engineError) {
    case FtpConnectFailed:
        // A time-out is said as the engine words it, with the site's time-out.
        return detail.startsWith(QStringLiteral("The connection timed out")) ? detail
                                                                             : QStringLiteral("Could not reach the server: %1").arg(detail);
    case FtpLoginFailed: return QStringLiteral("The server refused the login: %1").arg(detail);
    case FtpTlsRefused: return QStringLiteral("The server does not support TLS.");
    default: return detail;
    }
}

int CFTPSClient::Disconnect()
{
    m_engine.Quit();
    connected.store(false);
    return 0;
}

int CFTPSClient::ListDirectory(const QString& remoteDirectory, FileObjectList& out)
{
    const QByteArray directory = FileNameToBytes(remoteDirectory);
    int rc = m_engine.ChangeDirectory(directory);
    if (rc != FtpOk) {
        LogW(1, "Failed to change directory to: %ls [%ls]", qUtf16Printable(remoteDirectory),
             qUtf16Printable(m_engine.LastErrorText()));
        const QString why = m_engine.LastErrorText();
        const int noFolder = WhatIsNoFolder(directory);
        if (noFolder == -1)
            FailOperation(why);
        return noFolder;
    }
    std::vector<ListingEntry> entries;
    rc = m_engine.List(profile->Info().listParams.toUtf8(), entries);
    if (rc != FtpOk) {
        LogW(1, "Failed to list directory: %ls [%ls]", qUtf16Printable(remoteDirectory),
             qUtf16Printable(m_engine.LastErrorText()));
        return FailOperation(m_engine.LastErrorText());
    }
    if (const int unknown = m_engine.UnknownListingLines(); unknown > 0)
        LogA(3, "[FTP] %d line(s) of the listing of %s not understood, the first: %s", unknown, directory.constData(),
             m_engine.FirstUnknownListingLine().constData());
    const QString prefix = remoteDirectory.endsWith(u'/') ? remoteDirectory : remoteDirectory + u'/';
    int lookups = 0;
    for (const ListingEntry& entry : entries) {
        const QString name = FileNameFromBytes(entry.name);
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
        node->linkTarget = FileNameFromBytes(entry.target);
        node->SetType(entry.kind == ListingEntry::File        ? FileObject::File
                      : entry.kind == ListingEntry::Directory ? FileObject::Directory
                                                              : LinkType(entry, remoteDirectory, entries, lookups));
        out.push_back(std::move(node));
    }
    return static_cast<int>(out.size());
}

int CFTPSClient::LinkType(const ListingEntry& link, const QString& folder, const std::vector<ListingEntry>& entries,
                          int& lookups)
{
    QString target = FtpResolvePath(FileNameFromBytes(link.target), folder);
    // A listing without targets: what the link is shows when it is opened (WhatIsNoFolder).
    for (int hop = 0; !link.target.isEmpty() && hop < MaxLinkHops; ++hop) {
        const qsizetype slash = target.lastIndexOf(u'/');
        if (QDir::cleanPath(target.left(std::max<qsizetype>(slash, 1))) != QDir::cleanPath(folder))
            break;
        const QByteArray name = FileNameToBytes(target.mid(slash + 1));
        const auto listed = std::find_if(entries.begin(), entries.end(), [&](const ListingEntry& e) { return e.name == name; });
        if (listed == entries.end())
            return FileObject::File;
        if (listed->kind != ListingEntry::Link)
            return listed->kind == ListingEntry::Directory ? FileObject::LinkToDirectory : FileObject::LinkToFile;
        if (listed->target.isEmpty())
            break;
        target = FtpResolvePath(FileNameFromBytes(listed->target), folder);
    }
    if (link.target.isEmpty() || lookups >= MaxLinkLookups || !m_engine.IsConnected())
        return FileObject::LinkToDirectory;
    ++lookups;
    const QByteArray path = FileNameToBytes(target);
    if (m_engine.ChangeDirectory(path) == FtpOk)
        return FileObject::LinkToDirectory;
    // Servers refuse SIZE in ASCII mode; nothing else this client does depends on the type.
    if (!m_engine.IsBinary())
        (void)m_engine.SetBinary();
    return m_engine.Size(path) ? FileObject::LinkToFile : FileObject::File;
}

int CFTPSClient::WhatIsNoFolder(const QByteArray& path)
{
    if (!m_engine.IsConnected() || aborted.load())
        return -1;
    // Servers refuse SIZE in ASCII mode; nothing else this client does depends on the type.
    if (!m_engine.IsBinary())
        (void)m_engine.SetBinary();
    if (m_engine.Size(path))
        return ListedAFile;
    const std::optional<ListingEntry> entry = m_engine.Entry(path);
    return entry && entry->kind == ListingEntry::Link ? ListedNothing : -1;
}

std::optional<CFTPSClient::UploadTarget> CFTPSClient::ResolveUploadTarget(const QByteArray& remotePath)
{
    UploadTarget target{remotePath, std::nullopt};
    for (int hop = 0;; ++hop) {
        const std::optional<ListingEntry> entry = m_engine.Entry(target.path);
        target.exists = entry.has_value();
        if (entry && entry->kind == ListingEntry::File && entry->mode >= 0)
            target.mode = entry->mode & 0777;   // set-id bits do not carry over to new content
        if (entry && entry->kind == ListingEntry::Link) {
            if (entry->target.isEmpty() || hop == MaxLinkHops)
                break;
            // A link is written through: its target gets the new content and the link stays.
            const QString folder = FileNameFromBytes(target.path.left(std::max<qsizetype>(target.path.lastIndexOf('/'), 1)));
            target.path = FileNameToBytes(FtpResolvePath(FileNameFromBytes(entry->target), folder));
            continue;
        }
        if (hop == 0 || entry)
            return target;
        break;
    }
    // Never the link replaced by a file, nor a guess at where a target the server does not show lies. The
    // reason goes below what names the file (a box, a log line): it does not name the file again.
    LogA(3, "[FTP] %s is a link to %s, which the server does not show: not uploaded", remotePath.constData(),
         target.path.constData());
    FailOperation(QStringLiteral("it is a link to %1, which the server does not show").arg(ShownFileName(FileNameFromBytes(target.path))));
    return std::nullopt;
}

bool CFTPSClient::MayRename(const QByteArray& existing)
{
    if (!m_renamesAllowed) {
        const FtpReply from = m_engine.Command("RNFR " + existing);
        if (from.code >= 300 && from.code < 400) {
            (void)m_engine.Command("RNTO " + existing);
            m_renamesAllowed = true;
        } else if (from.code >= 500) {
            LogA(3, "[FTP] The account may not rename: files are written in place for the rest of the session");
            m_renamesAllowed = false;
        }
    }
    return m_renamesAllowed.value_or(true);
}

bool CFTPSClient::MayRenameNewFile(const QByteArray& target)
{
    if (m_renamesAllowed)
        return *m_renamesAllowed;
    // A file the listing did not show may still be there (a server that lists no single file): then it
    // is asked about itself, and its old content stays whole behind a temporary copy.
    if (!m_engine.IsBinary())
        (void)m_engine.SetBinary();
    if (m_engine.Size(target))
        return MayRename(target);
    // The folder renamed onto itself says yes where the server allows it. Its refusal says nothing for sure
    // (many servers never rename an account's login folder): then a file of the folder is asked, and a
    // folder with none is answered by the upload's own temporary copy, whose refused rename writes the
    // file in place.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(std::max<qsizetype>(slash, 1));
    const std::optional<bool> folderAnswer = RenameOntoItself(folder);
    if (folderAnswer.value_or(false))
        return true;
    std::vector<ListingEntry> entries;
    if (!m_engine.IsConnected() || m_engine.List(folder, entries) != FtpOk)
        return true;
    const QByteArray prefix = slash > 0 ? folder + '/' : QByteArray("/");
    for (const ListingEntry& entry : entries) {
        if (entry.kind != ListingEntry::File || !IsSafeListingName(FileNameFromBytes(entry.name)))
            continue;
        const std::optional<bool> answer = RenameOntoItself(prefix + entry.name);
        // Refused, the account may not rename, as when a file's own rename is refused: no temporary copy
        // that might never go again.
        if (answer && !*answer) {
            LogA(3, "[FTP] The server refused to rename %s: the account may not rename, files are written in place for "
                    "the rest of the session", (prefix + entry.name).constData());
            m_renamesAllowed = false;
        }
        return answer.value_or(true);
    }
    return true;
}

std::optional<bool> CFTPSClient::RenameOntoItself(const QByteArray& path)
{
    const FtpReply from = m_engine.Command("RNFR " + path);
    if (from.code >= 300 && from.code < 400) {
        (void)m_engine.Command("RNTO " + path);
        m_renamesAllowed = true;
        return true;
    }
    if (from.code >= 500)
        return false;
    return std::nullopt;
}

int CFTPSClient::UploadFile(const QString& localPath, const QString& remotePath)
{
    FailOperation(QString());
    m_writingInPlace = false;
    // Opened by the name's bytes: a cache copy of a remote file whose name is not UTF-8 is read too.
    QFile file(localPath);
    if (QString reason; !OpenRegularFile(file, reason)) {
        LogA(1, "[FTP] Failed to open local file: %s [%s]", localPath.toUtf8().constData(), reason.toUtf8().constData());
        return FailOperation(QStringLiteral("Cannot read %1: %2").arg(ShownFileName(localPath), reason));
    }
    ReportTransferTotal(static_cast<uint64_t>(file.size()));
    const std::optional<UploadTarget> resolved = ResolveUploadTarget(FileNameToBytes(remotePath));
    if (!resolved)
        return -1;
    const UploadTarget& target = *resolved;
    if (target.path != FileNameToBytes(remotePath))
        LogA(3, "[FTP] %s is a link: the upload goes to %s", remotePath.toUtf8().constData(), target.path.constData());
    const auto progress = [this](uint64_t done) { return OnSendFileProgress(done); };
    // Asked before anything is written, for a new file too: a temporary copy on an account that may
    // neither rename nor delete would stay for good.
    if (target.exists ? !MayRename(target.path) : !MayRenameNewFile(target.path)) {
        // No temporary copy that could neither be renamed nor deleted: the file is written where it is,
        // unless the server refuses the write before a byte is sent.
        const int rc = SendOutcome(m_engine.SendFile(file, target.path, progress), target.path, file.size());
        m_writingInPlace = rc != FtpCommandRefused && m_engine.TransferCommandSent();
        return Outcome(rc);
    }
    const QByteArray temporary = FileNameToBytes(UploadTemporaryPath(FileNameFromBytes(target.path)));
    int rc = SendOutcome(m_engine.SendFile(file, temporary, progress), temporary, file.size());
    // A copy whose STOR never reached the server was never made: there is none to delete or to tell of.
    const bool temporaryMayExist = rc == FtpOk || m_engine.TransferCommandSent();
    // The new file keeps the mode of the one it replaces, not the server's default for new files.
    if (rc == FtpOk && target.mode && m_engine.ChangeMode(temporary, *target.mode) != FtpOk && m_engine.IsConnected())
        LogA(3, "[FTP] The server did not set mode %o on %s: %s", static_cast<unsigned>(*target.mode),
             target.path.constData(), m_engine.LastErrorText().toUtf8().constData());
    bool temporaryDone = false;
    if (rc == FtpOk)
        rc = ReplaceWith(temporary, target.path, file, temporaryDone);
    if (rc != FtpOk) {
        LogA(1, "[FTP] Failed to upload %s: %s", remotePath.toUtf8().constData(),
             m_engine.LastErrorText().toUtf8().constData());
        const QString why = m_engine.LastErrorText();
        if (!temporaryDone && temporaryMayExist)
            NoteTemporary(temporary, DeleteTemporary(temporary));
        return FailOperation(why);
    }
    return 0;
}

int CFTPSClient::Outcome(int engineResult)
{
    if (engineResult == FtpOk)
        return 0;
    if (IsUnanswered(engineResult))
        return FailUnanswered(m_engine.LastErrorText());
    return FailOperation(m_engine.LastErrorText());
}

int CFTPSClient::ReplaceWith(const QByteArray& temporary, const QByteArray& target, QFile& local, bool& temporaryDone)
{
    const int renamed = m_engine.Rename(temporary, target);
    if (renamed == FtpOk)
        return FtpOk;
    // The server may have carried out a rename it did not answer.
    replaceUnanswered.store(IsUnanswered(renamed));
    if (!m_engine.IsConnected() || aborted.load())
        return FtpCommandRefused;
    // A server that will not rename over a file: the old one moved aside first.
    const QByteArray aside = FileNameToBytes(UploadTemporaryPath(FileNameFromBytes(target)));
    if (m_engine.Rename(target, aside) == FtpOk) {
        const int replaced = m_engine.Rename(temporary, target);
        if (replaced == FtpOk) {
            NoteTemporary(aside, DeleteTemporary(aside));
            return FtpOk;
        }
        replaceUnanswered.store(IsUnanswered(replaced));
        (void)m_engine.Rename(aside, target);
        return FtpCommandRefused;
    }
    // No renames at all (upload-only accounts): the target is written directly, but only once the copy
    // on the server is known whole.
    const std::optional<int64_t> stored = m_engine.IsBinary() ? m_engine.Size(temporary) : std::nullopt;
    if (!stored || *stored != local.size() || !local.seek(0)) {
        LogA(3, "[FTP] The server refused to rename %s over %s", temporary.constData(), target.constData());
        return FtpCommandRefused;
    }
    LogA(3, "[FTP] The server refused to rename %s over %s: it is written directly", temporary.constData(),
         target.constData());
    m_renamesAllowed = false;
    // The copy has done its part (the local file holds the same): it goes while the connection surely
    // stands, before the write, so a write cut off or stopped leaves no second file behind.
    temporaryDone = true;
    NoteTemporary(temporary, DeleteTemporary(temporary));
    if (!m_engine.IsConnected())
        return FtpNoResponse;
    const int rc = SendOutcome(m_engine.SendFile(local, target, [this](uint64_t done) { return OnSendFileProgress(done); }),
                               target, local.size());
    m_writingInPlace = rc != FtpCommandRefused && m_engine.TransferCommandSent();
    return rc;
}

std::optional<int64_t> CFTPSClient::FileSizeOn(FtpEngine& engine, const QByteArray& remotePath)
{
    if (const std::optional<int64_t> size = engine.Size(remotePath))
        return size;
    return ListedFileSize(engine, remotePath);
}

FtpEngine::SideSize CFTPSClient::ReadWrittenSize(const QByteArray& remotePath, int withinMs)
{
    if (!m_sizeEngine) {
        const FTPSiteInfo& info = profile->Info();
        m_sizeEngine = std::make_unique<FtpEngine>();
        m_sizeEngine->SetFTPSMode(info.protocol);
        m_sizeEngine->SetPassive(info.connectionMode != 0);
        m_sizeEngine->SetTlsHooks(this);
        m_sizeEngine->SetAbortFlag(&aborted);
        m_sizeEngine->SetDeadline(&m_sizeDeadline);
        m_sizeReadRefused = false;
        m_sizeByListing = false;
    }
    // Every wait of the read within the time given, renewed by each answer.
    m_sizeDeadline.Start(std::max(withinMs, 1));
    m_sizeEngine->SetTimeouts(std::max(withinMs, 1), std::max(withinMs, 1));
    std::optional<int64_t> size;
    if (!m_sizeEngine->IsConnected()) {
        const FTPSiteInfo& info = profile->Info();
        const int rc = m_sizeEngine->FTPConnect(info.host.toUtf8(), info.port, info.user.toUtf8(),
                                                [this] { return profile->GetPassword().toUtf8(); });
        if (rc == FtpOk)
            (void)m_sizeEngine->SetBinary();
        else
            m_sizeReadRefused = rc != FtpNoResponse && rc != FtpConnectFailed && rc != FtpTlsFailed && rc != FtpAborted;
    }
    if (m_sizeEngine->IsConnected()) {
        // A server that refused SIZE once is asked by listing from then on.
        size = m_sizeByListing ? std::nullopt : m_sizeEngine->Size(remotePath);
        if (!size && m_sizeEngine->IsConnected()) {
            m_sizeByListing = true;
            size = ListedFileSize(*m_sizeEngine, remotePath);
        }
        m_sizeReadRefused = !size && m_sizeEngine->IsConnected();
    }
    m_sizeDeadline.Stop();
    LogA(3, "[FTP] %s holds %lld bytes on the server", remotePath.constData(), static_cast<long long>(size.value_or(-1)));
    return {size, m_sizeReadRefused};
}

void CFTPSClient::EndWrittenSizeReads()
{
    if (!m_sizeEngine)
        return;
    // A server still answering is told goodbye; a silent one is left at once.
    if (m_sizeEngine->IsConnected() && !m_sizeReadRefused && m_engine.LastWrittenSize())
        m_sizeEngine->Quit();
    m_sizeEngine.reset();
}

int CFTPSClient::SendOutcome(int engineResult, const QByteArray& remotePath, qint64 size)
{
    const std::optional<int64_t> written = m_engine.LastWrittenSize();
    const bool read = m_engine.WrittenSizeAsked();
    const bool refused = m_sizeReadRefused;
    EndWrittenSizeReads();
    if (engineResult == FtpOk || !m_engine.SentWholeUnanswered() || aborted.load())
        return engineResult;
    const QString why = m_engine.LastErrorText();
    // The reads while the reply was awaited tell what the server holds: its file did not come whole
    // while the server was silent on both connections for a time-out, or its answer there did not
    // either; a server that answered status requests on the control connection went silent there. Only a
    // server that told nothing is asked again on a new connection.
    if (m_engine.StatusAnswered() || (read && !refused && written != size)) {
        LogA(3, "[FTP] The server did not answer for the upload of %s, nor write the whole of it", remotePath.constData());
        return engineResult;
    }
    // The check is a step of its own: the server's system answered to the end.
    deadline.Answered();
    const std::optional<bool> renames = m_renamesAllowed;
    bool whole = false;
    m_engine.SetGreetingWithin(CheckGreetingMs(deadline.TimeoutMs() > 0 ? deadline.TimeoutMs() : 30000));
    const bool reconnected = Connect() == 0;
    m_engine.SetGreetingWithin(0);
    if (reconnected) {
        m_renamesAllowed = renames;
        (void)m_engine.SetBinary();
        if (written == size) {
            whole = true;
        } else {
            LogA(3, "[FTP] The server acknowledged every byte of %s but did not answer: its size is read on a new connection",
                 remotePath.constData());
            // A server still writing what it received grows the file: only a time-out in which it does
            // not ends the check.
            whole = WrittenFileWatch::UntilWhole(
                size, deadline.TimeoutMs() > 0 ? deadline.TimeoutMs() : 30000, [&] { return FileSizeOn(m_engine, remotePath); },
                [&] { return !aborted.load() && m_engine.IsConnected(); }, [&] { deadline.Answered(); });
        }
    }
    if (whole) {
        LogA(3, "[FTP] The server holds the whole of %s", remotePath.constData());
        return FtpOk;
    }
    // What the check met is not why the upload failed.
    ClearConnectFailure();
    m_engine.KeepErrorText(why);
    return engineResult;
}

std::optional<int64_t> CFTPSClient::ListedFileSize(FtpEngine& engine, const QByteArray& remotePath)
{
    const std::optional<ListingEntry> entry = engine.IsConnected() ? engine.Entry(remotePath) : std::nullopt;
    return entry && entry->kind == ListingEntry::File ? std::optional<int64_t>(entry->size) : std::nullopt;
}

int CFTPSClient::DownloadFile(const QString& localPath, const QString& remotePath)
{
    FailOperation(QString());
    Platform::AtomicFile file(localPath);
    if (!OpenDownloadTarget(file, localPath))
        return -1;
    const QByteArray remote = FileNameToBytes(remotePath);
    const std::optional<int64_t> size = m_engine.Size(remote);
    ReportTransferTotal(static_cast<uint64_t>(size.value_or(0)));
    // A download that ends short is no copy of the file. In ASCII mode line ends change on the way, so
    // only a binary transfer must come to the byte.
    const std::optional<int64_t> announced = !m_engine.IsBinary() ? std::nullopt : size ? size : ListedFileSize(m_engine, remote);
    uint64_t received = 0;
    const int rc = m_engine.ReceiveFile(remote, file.Device(), [this, &received](uint64_t done) {
        received = done;
        return OnReceiveFileProgress(done);
    });
    if (rc != FtpOk) {
        file.Cancel();
        return Outcome(rc);
    }
    if (announced && received != static_cast<uint64_t>(*announced)) {
        file.Cancel();
        return FailOperation(QStringLiteral("the download ended after %1 of %2 bytes: the local copy is kept.")
                                 .arg(received).arg(*announced));
    }
    return CommitDownload(file, localPath);
}

int CFTPSClient::DeleteFile(const QString& remotePath)
{
    return Outcome(m_engine.Delete(FileNameToBytes(remotePath)));
}

int CFTPSClient::MakeDirectory(const QString& remotePath)
{
    return Outcome(m_engine.MakeDirectory(FileNameToBytes(remotePath)));
}

int CFTPSClient::RemoveDirectory(const QString& remotePath)
{
    return Outcome(m_engine.RemoveDirectory(FileNameToBytes(remotePath)));
}

int CFTPSClient::Rename(const QString& oldPath, const QString& newPath)
{
    return Outcome(m_engine.Rename(FileNameToBytes(oldPath), FileNameToBytes(newPath)));
}

int CFTPSClient::ChangeDirectory(const QString& remoteDirectory)
{
    return Outcome(m_engine.ChangeDirectory(FileNameToBytes(remoteDirectory)));
}

void CFTPSClient::DrainPending()
{
    (void)m_engine.DrainPending();
}

int CFTPSClient::SetTransferType(int type)
{
    return type == 1 && m_engine.SetBinary() != FtpOk ? -1 : 0;
}
